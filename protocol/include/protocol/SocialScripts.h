#pragma once

// Scripts of the social area: the name the client sends is the name the server routes.
namespace qm::proto::social {

// Friends (the list panel) and player profiles.
inline constexpr const char *kGetHofFriends = "get-hof-friends.php";
inline constexpr const char *kGetFriendRequests = "get-friend-requests.php";
inline constexpr const char *kAcceptFriendRequest = "accept-friend-request.php";
inline constexpr const char *kRejectFriendRequest = "reject-friend-request.php";
inline constexpr const char *kSearchFriends = "search-friends.php";
inline constexpr const char *kGetFbFriends = "get-fb-friends.php";
inline constexpr const char *kGetUser = "get-user.php";
inline constexpr const char *kFriendUser = "friend-user.php";
inline constexpr const char *kUnfriendUser = "unfriend-user.php";
inline constexpr const char *kGetPastHorses = "get-past-horses.php";
inline constexpr const char *kGetPastHorsesEvo = "get-past-horses-evo.php";
// Racing teams (one script, the action in "a") and the golden haystack.
inline constexpr const char *kPlayerTeams = "player-teams.php";
inline constexpr const char *kSearchHaystack = "search-haystack.php";
// Rankings and achievements.
inline constexpr const char *kGetStats = "get-stats.php";
inline constexpr const char *kGetExtStats = "get-ext-stats.php";
inline constexpr const char *kGetHofScores = "get-hof-scores.php";
inline constexpr const char *kGetAch = "get-ach.php";

// The chat server's scripts, under the chat base address (the client's chat URL), not the
// application base.
inline constexpr const char *kGetChatExt = "getChatExt.php";
inline constexpr const char *kGetUserList = "getUserList.php";
inline constexpr const char *kSendChat = "sendChat.php";
inline constexpr const char *kChatScripts[] = {kGetChatExt, kGetUserList, kSendChat, nullptr};

// Actions of kPlayerTeams ("a").
namespace team {
inline constexpr const char *kGetTeam = "getTeam";
inline constexpr const char *kSendTeamMessage = "sendTeamMessage";
inline constexpr const char *kLeaveTeam = "leaveTeam";
inline constexpr const char *kDisbandTeam = "disbandTeam";
inline constexpr const char *kAcceptInvite = "acceptInvite";
inline constexpr const char *kDeclineInvite = "declineInvite";
inline constexpr const char *kKickTeamPlayer = "kickTeamPlayer";
inline constexpr const char *kGetInvites = "getInvites";
inline constexpr const char *kCreateTeam = "createTeam";
inline constexpr const char *kInvitePlayer = "invitePlayer";
} // namespace team

// Every script of this area the client can send under the application base (the route test walks it).
inline constexpr const char *kClientScripts[] = {
    kGetHofFriends, kGetFriendRequests, kAcceptFriendRequest, kRejectFriendRequest, kSearchFriends, kGetFbFriends,
    kGetUser, kFriendUser, kUnfriendUser, kGetPastHorses, kGetPastHorsesEvo, kPlayerTeams, kSearchHaystack,
    kGetStats, kGetExtStats, kGetHofScores, kGetAch,
    nullptr, // end marker
};

} // namespace qm::proto::social
