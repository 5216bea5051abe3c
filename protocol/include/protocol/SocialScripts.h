#pragma once

#include <array>

// Scripts of the social area: the name the client sends is the name the server routes.
namespace qm::proto::social {

// Friends (the list panel) and player profiles.
inline constexpr char GetHofFriends[] = "get-hof-friends.php";
inline constexpr char GetFriendRequests[] = "get-friend-requests.php";
inline constexpr char AcceptFriendRequest[] = "accept-friend-request.php";
inline constexpr char RejectFriendRequest[] = "reject-friend-request.php";
inline constexpr char SearchFriends[] = "search-friends.php";
inline constexpr char GetFbFriends[] = "get-fb-friends.php";
inline constexpr char GetUser[] = "get-user.php";
inline constexpr char FriendUser[] = "friend-user.php";
inline constexpr char UnfriendUser[] = "unfriend-user.php";
inline constexpr char GetPastHorses[] = "get-past-horses.php";
inline constexpr char GetPastHorsesEvo[] = "get-past-horses-evo.php";
// Racing teams (one script, the action in "a") and the golden haystack.
inline constexpr char PlayerTeams[] = "player-teams.php";
inline constexpr char SearchHaystack[] = "search-haystack.php";
// Rankings and achievements.
inline constexpr char GetStats[] = "get-stats.php";
inline constexpr char GetExtStats[] = "get-ext-stats.php";
inline constexpr char GetHofScores[] = "get-hof-scores.php";
inline constexpr char GetAch[] = "get-ach.php";

// The chat server's scripts, under the chat base address (the client's chat URL), not the
// application base.
inline constexpr char GetChatExt[] = "getChatExt.php";
inline constexpr char GetUserList[] = "getUserList.php";
inline constexpr char SendChat[] = "sendChat.php";
inline constexpr std::array kChatScripts{GetChatExt, GetUserList, SendChat};

// Actions of PlayerTeams ("a").
namespace team {
inline constexpr char GetTeam[] = "getTeam";
inline constexpr char SendTeamMessage[] = "sendTeamMessage";
inline constexpr char LeaveTeam[] = "leaveTeam";
inline constexpr char DisbandTeam[] = "disbandTeam";
inline constexpr char AcceptInvite[] = "acceptInvite";
inline constexpr char DeclineInvite[] = "declineInvite";
inline constexpr char KickTeamPlayer[] = "kickTeamPlayer";
inline constexpr char GetInvites[] = "getInvites";
inline constexpr char CreateTeam[] = "createTeam";
inline constexpr char InvitePlayer[] = "invitePlayer";
} // namespace team

// Every script of this area the client can send under the application base (the route test walks it).
inline constexpr std::array kClientScripts{
    GetHofFriends, GetFriendRequests, AcceptFriendRequest, RejectFriendRequest, SearchFriends, GetFbFriends,
    GetUser, FriendUser, UnfriendUser, GetPastHorses, GetPastHorsesEvo, PlayerTeams, SearchHaystack,
    GetStats, GetExtStats, GetHofScores, GetAch,
};

} // namespace qm::proto::social
