/*
 * Drives the chat, friend list, player profile and profile picture with prepared HTTP answers and
 * simulated time. A call on a panel sends a request, the test finds it by a part of its address
 * and answers it, and then the rows, texts and dialogs are read back. Tweens holds the timers, so
 * advancing it stands in for waiting in the chat poll, the send lock and the picture time limit.
 * The panels are singletons that outlive a test, so the shared fixture resets them before and
 * after each one. The three suite names are aliases of that fixture.
 */
#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include "core/GameSettings.h"
#include "model/PlayerData.h"
#include "platform/Tweens.h"
#include "social/ChatPanel.h"
#include "social/ChatRows.h"
#include "social/FriendList.h"
#include "social/PlayerProfile.h"
#include "social/ProfileImage.h"
#include "ui/common/GameMessage.h"
#include "util/Utils.h"

#include <QBuffer>
#include <QQuickItem>

#include <memory>

using namespace qm;

namespace {

class SocialFixture : public CoreFixture
{
protected:
    // Old timers, caches and messages are cleared before the panels are reset and the game starts.
    // The player values come last and show up in the expected addresses: country 5 gives the room
    // tarrow5, and id 10 is the player's own profile.
    void SetUp() override
    {
        CoreFixture::SetUp();
        Tweens::instance().clear();
        PlayerData::ResetCacheForTests();
        GameMessage::ResetForTests();
        dialogView = std::make_unique<QQuickItem>();
        // The inner item is a child of dialogView and is deleted with it.
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        ChatPanel::instance()->ResetForTests();
        FriendList::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        gm->Start();
        gm->player->id = 10;
        gm->player->countryID = 5;
    }
    // The panels and timers are reset while the core fixture is still up, since the singletons
    // would otherwise carry rows and running timers into the next test.
    void TearDown() override
    {
        ChatPanel::instance()->ResetForTests();
        FriendList::instance()->ResetForTests();
        PlayerProfile::instance()->ResetForTests();
        Tweens::instance().clear();
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    // Counts all requests sent so far in the test, answered or not. The const_cast is needed
    // because http() is not a const method.
    int sentTo(const QString &fragment) const
    {
        int n = 0;
        for (const HttpRequest &r : const_cast<SocialFixture *>(this)->http().sent())
            n += r.url.toString().contains(fragment);
        return n;
    }
    QString lastUrl() { return http().last().url.toString(); }
    // The message on screen; closing it shows the next.
    static QString shownMessage() { return GameMessage::instance()->isVisible() ? GameMessage::instance()->body().replace(QChar(0xA0), u' ') : QString(); }
    // Messages queue up, so after this shownMessage() gives the next one, or an empty text when
    // none is left.
    static void closeMessage() { GameMessage::instance()->Button1Click(); }
    // Destroyed only after TearDown, so GameMessage is reset before the view it was given goes
    // away.
    std::unique_ptr<QQuickItem> dialogView;
};

// Joins ready-made JSON objects into a chat answer. The users text is inserted as it stands, so a
// caller must pass a complete JSON value including its quotes; an empty one leaves the key out.
QByteArray chatAnswer(std::initializer_list<QByteArray> lines, const QByteArray &users = {})
{
    QByteArray out = "{\"success\":\"1\",\"chat\":[";
    bool first = true;
    for (const QByteArray &l : lines) {
        out += (first ? "" : ",") + l;
        first = false;
    }
    out += "]";
    if (!users.isEmpty())
        out += ",\"users\":" + users;
    return out + "}";
}

} // namespace

using ChatTest = SocialFixture;

TEST_F(ChatTest, LinesWithATypeOrMissingFieldsAreNotShownAndTheNewest60Stay)
{
    ChatPanel *chat = ChatPanel::instance();
    chat->Init();
    // The first fetch carries no "from", as no line has been read yet.
    ASSERT_TRUE(lastUrl().startsWith("http://game.test/chat/getChatExt.php?room=tarrow5&tok="));
    // Two of the five lines are shown. Cy's is dropped because "type" is present, even though it
    // is empty; the others dropped lack a body or an author id. The last one stays although its
    // name is an object rather than text.
    http().replyMatching("getChatExt.php", chatAnswer({
        R"({"id":"7","name":"Ann","time":"100","body":"hello <a href=\"event:ViewUser 123\">Bob</a>"})",
        R"({"id":"8","name":"Cy","time":"101","body":"special","type":""})",
        R"({"id":"9","time":"102"})",
        R"({"name":"Dee","time":"103","body":"no author id"})",
        R"({"id":"0","name":{"x":1},"time":"","body":"Welcome to the chat"})",
    }));
    ASSERT_EQ(chat->lineRows().size(), 2);
    auto *first = static_cast<ChatListItem *>(chat->lineRows()[0]);
    EXPECT_EQ(first->userID, 7); // the author wins over the link's id
    EXPECT_TRUE(first->chatBody().contains("<color=#dd0000>Ann</color> hello <color=#dd0000><link=\"event:ViewUser 123\">Bob</link></color>"))
        << first->chatBody().toStdString();
    EXPECT_TRUE(first->chatBody().startsWith("["));
    auto *second = static_cast<ChatListItem *>(chat->lineRows()[1]);
    EXPECT_EQ(second->chatBody(), "Welcome to the chat"); // no name, no time
    EXPECT_EQ(chat->chatHandler.lastMessage, ""); // the last readable line had no time

    // A link without an author id gives the linked player.
    ChatListItem linked;
    // The literal leaves a backslash before each quote, so the link must also be found in a body
    // whose quotes are still escaped. Author id 0 counts as none, and the link's 123 is used.
    ChatMessage m {"0", "", "", "<a href=\\\"event:ViewUser 123\\\">Bob</a>", std::nullopt, {}, {}, {}};
    linked.Init(m);
    EXPECT_EQ(linked.userID, 123);

    // 70 more lines: the newest 60 remain.
    QList<QByteArray> many;
    QByteArray body = "{\"success\":\"1\",\"chat\":[";
    for (int i = 0; i < 70; ++i)
        body += (i ? "," : "") + QByteArray("{\"id\":\"7\",\"time\":\"") + QByteArray::number(200 + i) + "\",\"body\":\"line " + QByteArray::number(i) + "\"}";
    body += "]}";
    // Handed straight to the handler, so no request has to be pending for it.
    chat->chatHandler.GotMessages(Json::parse(body.toStdString()));
    ASSERT_EQ(chat->lineRows().size(), 60);
    EXPECT_TRUE(static_cast<ChatListItem *>(chat->lineRows()[0])->chatBody().endsWith("line 10"));
    EXPECT_EQ(chat->chatHandler.lastMessage, "269");
}

TEST_F(ChatTest, PollRunsEverySevenSecondsOnlyWhileShown)
{
    ChatPanel *chat = ChatPanel::instance();
    chat->Init();
    http().replyMatching("getChatExt.php", chatAnswer({R"({"id":"7","time":"300","body":"hi"})"}));
    EXPECT_TRUE(Tweens::instance().isRunning(ChatPanel::kTimerKey));
    // 6.9 seconds is just short of the interval; the further 0.2 makes 7.1 and sets off the second
    // fetch.
    Tweens::instance().advance(6.9);
    EXPECT_EQ(sentTo("getChatExt.php"), 1);
    Tweens::instance().advance(0.2);
    ASSERT_EQ(sentTo("getChatExt.php"), 2);
    // "from" carries the time of the last line read, 300 here.
    EXPECT_TRUE(lastUrl().contains("getChatExt.php?room=tarrow5&from=300&")) << lastUrl().toStdString();
    // An answer without new lines must still start the timer again, or a quiet room would end the
    // poll.
    http().replyMatching("getChatExt.php", chatAnswer({}));
    EXPECT_TRUE(Tweens::instance().isRunning(ChatPanel::kTimerKey));

    chat->Close();
    EXPECT_FALSE(Tweens::instance().isRunning(ChatPanel::kTimerKey));
    // Thirty seconds would cover four intervals, so a timer that survived Close would show up in
    // the count.
    Tweens::instance().advance(30);
    EXPECT_EQ(sentTo("getChatExt.php"), 2);

    // A failed fetch stops the poll until the chat is opened again.
    chat->Init();
    ASSERT_EQ(sentTo("getChatExt.php"), 3);
    // Errors are given by request index, and the last index is the fetch that Init has just sent.
    http().replyNetworkError(http().sent().size() - 1);
    EXPECT_FALSE(Tweens::instance().isRunning(ChatPanel::kTimerKey));
}

TEST_F(ChatTest, UserListIsUnescapedParsedAndUpdatedOnlyWhenItChanges)
{
    ChatPanel *chat = ChatPanel::instance();
    chat->Init();
    // The list as escaped text inside the JSON string.
    const QByteArray users = R"("[[\\\"7\\\",\\\"Ann\\\",\\\"avatar\\\/7.png\\\",\\\"1500000\\\",\\\"2500\\\",\\\"0\\\",\\\"1\\\",\\\"1\\\"],[\\\"8\\\",\\\"\\\",\\\"\\\",\\\"5\\\",\\\"0\\\",\\\"1\\\",\\\"0\\\",\\\"0\\\"]]")";
    // Decoding the JSON string once still leaves a backslash before each quote, so the list needs
    // a second unescaping before it can be read as an array.
    http().replyMatching("getChatExt.php", chatAnswer({}, users));
    ASSERT_EQ(chat->userRows().size(), 2);
    auto *ann = static_cast<ChatUserListItem *>(chat->userRows()[0]);
    EXPECT_EQ(ann->playerID, 7);
    EXPECT_EQ(ann->picURL, "avatar/7.png");
    EXPECT_TRUE(ann->hcFlames());
    EXPECT_FALSE(ann->backgroundGrey());
    // The fourth and fifth entries are cash and prize money, shortened for display: 1500000
    // becomes $1.5M and 2500 becomes $2.5K.
    EXPECT_EQ(ann->detail(), "<color=#d0da09>Ann</color>\nCash: $1.5M\nPrize Money: $2.5K") << ann->detail().toStdString();
    auto *unnamed = static_cast<ChatUserListItem *>(chat->userRows()[1]);
    // An empty name is replaced by "Player" and the id.
    EXPECT_EQ(unnamed->playerName, "Player8");
    EXPECT_TRUE(unnamed->backgroundGrey());
    EXPECT_EQ(chat->playerCount(), "Players in country 2");

    // The same text again leaves the rows alone; a shorter list drops the extra row.
    QObject *kept = chat->userRows()[0];
    chat->chatHandler.GotMessages(Json::parse(chatAnswer({}, users).toStdString()));
    EXPECT_EQ(chat->userRows()[0], kept);
    // This list is escaped only once and is plain JSON after decoding, so both forms have to be
    // understood.
    chat->chatHandler.GotMessages(Json::parse(chatAnswer({}, R"("[[\"9\",\"Zed\",\"\",\"1\",\"1\",\"0\",\"0\",\"0\"]]")").toStdString()));
    ASSERT_EQ(chat->userRows().size(), 1);
    // The row object is reused and filled with the new player rather than replaced, so its pointer
    // stays valid while its playerID changes from 7 to 9.
    EXPECT_EQ(chat->userRows()[0], kept);
    EXPECT_EQ(static_cast<ChatUserListItem *>(kept)->playerID, 9);
    // Garbage is an empty list, not a crash.
    EXPECT_EQ(ChatPanel::ParseUsers("[[not json").size(), 0u);
}

TEST_F(ChatTest, AgeRestrictedPlayersGetThePlayerListOnly)
{
    // Set before Init, which chooses between the chat script and the list-only script.
    gm->player->ageRestricted = 1;
    ChatPanel *chat = ChatPanel::instance();
    chat->Init();
    EXPECT_FALSE(chat->lineAreaShown());
    EXPECT_FALSE(chat->directionShown());
    EXPECT_TRUE(lastUrl().contains("chat/getUserList.php?room=tarrow5&")) << lastUrl().toStdString();
    http().replyMatching("getUserList.php", R"({"success":"1","users":"[[\"7\",\"Ann\",\"\",\"1\",\"1\",\"0\",\"0\",\"0\"]]"})");
    EXPECT_EQ(chat->userRows().size(), 1);
    EXPECT_FALSE(chat->lineAreaShown());
    // The poll fetches nothing while the line area is hidden.
    Tweens::instance().advance(8);
    // Eight seconds is past the poll interval, so a fetch would be pending here if the poll had
    // sent one.
    EXPECT_EQ(http().pendingCount(), 0);

    gm->player->ageRestricted = 0;
    // The restriction is read again on each Init, so lifting it takes effect when the chat is next
    // opened.
    chat->Init();
    EXPECT_TRUE(chat->lineAreaShown());
    EXPECT_TRUE(lastUrl().contains("getChatExt.php"));
}

TEST_F(ChatTest, SendingTrimsLocksTheEntryAndHandlesRefusals)
{
    ChatPanel *chat = ChatPanel::instance();
    chat->Init();
    http().replyMatching("getChatExt.php", chatAnswer({R"({"id":"7","time":"300","body":"hi"})"}));
    // Taken after the first fetch, so the comparisons below count only what sending adds.
    const size_t before = http().sent().size();
    // Nothing is left of this text after trimming, so no request goes out.
    chat->setInputText("    ");
    chat->ClickSendChat();
    EXPECT_EQ(http().sent().size(), before);

    chat->setInputText(QString(70, 'x'));
    // The entry cuts the text to 60 characters as it is set, not when it is sent.
    EXPECT_EQ(chat->inputText().size(), 60);
    chat->setInputText("  hello all ");
    chat->ClickSendChat();
    ASSERT_EQ(http().sent().size(), before + 1);
    // Sending also fetches new lines, hence getChat and "from". Here the room name and the country
    // number are separate parameters, unlike the joined tarrow5 of the poll.
    EXPECT_TRUE(lastUrl().contains("chat/sendChat.php?getChat=1&room=tarrow&roomId=5&from=300&")) << lastUrl().toStdString();
    EXPECT_EQ(http().last().body, "message=hello%20all");
    EXPECT_FALSE(chat->entryEnabled());
    // The lock ends by time alone: the answer to sendChat.php has not arrived yet at this point.
    Tweens::instance().advance(3.6);
    EXPECT_TRUE(chat->entryEnabled());
    http().replyMatching("sendChat.php", chatAnswer({R"({"id":"10","time":"301","body":"hello all"})"}));
    EXPECT_EQ(chat->inputText(), "");
    // The line fetched at the start and the one brought back by the send answer.
    EXPECT_EQ(chat->lineRows().size(), 2);

    // Too fast: the server's words are shown; 100 is silent; 101 closes with the guest notice.
    chat->MessageSent(Json::parse(R"({"error":103,"errorMsg":"Slow down a little."})"));
    chat->MessageSent(Json::parse(R"({"error":100})"));
    // Two errors were handled, but closing this one message leaves nothing, so error 100 put none
    // in the queue.
    EXPECT_EQ(shownMessage(), "Slow down a little.");
    closeMessage();
    EXPECT_EQ(shownMessage(), "");
    chat->MessageSent(Json::parse(R"({"error":101})"));
    // Error 101 closes the whole panel as well as showing a notice.
    EXPECT_FALSE(chat->isVisible());
    EXPECT_TRUE(shownMessage().startsWith("Guest players must create a game account"));
}

TEST_F(ChatTest, TravelClearsTheChatAndAnswersFromTheOldRoomAreDropped)
{
    ChatPanel *chat = ChatPanel::instance();
    chat->Init();
    http().replyMatching("getChatExt.php", chatAnswer({R"({"id":"7","time":"300","body":"hi"})"}));
    Tweens::instance().advance(7.1); // a poll in flight for room 5
    gm->SetCountryID(6);
    EXPECT_TRUE(chat->lineRows().isEmpty());
    // The new room is fetched at once and without "from", since the last time read belongs to the
    // old room.
    EXPECT_TRUE(lastUrl().contains("getChatExt.php?room=tarrow6&tok=")) << lastUrl().toStdString();
    // The late answer's time of 400 is newer than anything read so far, so it has to be dropped
    // for its room, not for its time.
    http().replyMatching("room=tarrow5", chatAnswer({R"({"id":"7","time":"400","body":"old room"})"}));
    EXPECT_TRUE(chat->lineRows().isEmpty());
    // Time 50 is below the 300 seen in the old room, yet the line is accepted: each room starts
    // its own count.
    http().replyMatching("room=tarrow6", chatAnswer({R"({"id":"8","time":"50","body":"new room"})"}));
    EXPECT_EQ(chat->lineRows().size(), 1);

    // Country 0 means being in no country, so there is no chat room to show.
    gm->SetCountryID(0);
    EXPECT_TRUE(chat->noCountryShown());
}

TEST_F(ChatTest, ReversingIsSavedAndTeamLinesLinkTheirAuthor)
{
    ChatPanel *chat = ChatPanel::instance();
    // The tall layout is chosen before Init; it shows no close button.
    chat->setTall(true);
    chat->Init();
    EXPECT_FALSE(chat->closeShown());
    EXPECT_TRUE(chat->directionShown());
    EXPECT_TRUE(chat->reversed());
    // The click changes both the panel and the stored setting.
    chat->ClickReverse();
    EXPECT_FALSE(chat->reversed());
    EXPECT_FALSE(gm->gameSettings->isChatReversed);

    TeamChatListItem team;
    // The time is in seconds: 300 seconds before now is shown as 5m.
    team.Init({42, Utils::GetTime() - 300, "ready?", "Ann"});
    EXPECT_EQ(team.userID, 42);
    EXPECT_EQ(team.chatBody(), "(5m ago) <color=#BB0000><link \"event:ViewUser 42\">Ann</link></color> ready?")
        << team.chatBody().toStdString();
}

using FriendListTest = SocialFixture;

TEST_F(FriendListTest, InactivePlayersAreHiddenUntilAskedAndRowsAreColouredByRecency)
{
    FriendList *list = FriendList::instance();
    // Opens on the friends tab, which fetches its list straight away.
    list->Init(0);
    ASSERT_TRUE(lastUrl().contains("get-hof-friends.php"));
    http().replyMatching("get-hof-friends.php",
                         R"({"fid0":"99","friend0":"Zero","fid1":"7","friend1":"Ann","factive1":"30",)"
                         R"("fid2":"8","friend2":"Bo","factive2":"4320","fid3":"9","friend3":"Cy","factive3":"8640"})");
    ASSERT_EQ(list->friendList.size(), 3u); // numbered from 1: entry 0 is not read
    // The list keeps all three friends and only the rows are filtered. Activity is counted in
    // minutes: 4320 is 3 days and still shown, 8640 is 6 days and hidden.
    ASSERT_EQ(list->rows().size(), 2);
    auto *ann = static_cast<FriendListItem *>(list->rows()[0]);
    EXPECT_EQ(ann->background(), "#84A7A7");
    EXPECT_TRUE(ann->text().startsWith("Ann (Active ")) << ann->text().toStdString();
    EXPECT_EQ(static_cast<FriendListItem *>(list->rows()[1])->background(), "#729572"); // 3 days
    EXPECT_EQ(list->inactiveLabel(), "Show Inactive");

    // Shows the hidden friend from the list already held and turns the label round.
    list->SwitchInactiveButton();
    ASSERT_EQ(list->rows().size(), 3);
    EXPECT_EQ(static_cast<FriendListItem *>(list->rows()[2])->background(), "#A08484");
    EXPECT_EQ(list->inactiveLabel(), "Show Active");

    // The same tab again does nothing; the search sends only more than three letters.
    const size_t sent = http().sent().size();
    list->ChangeTabs("Friends");
    list->ChangeTabs("Search");
    list->setSearchText("  ann  ");
    list->DoSearch();
    // Spaces are trimmed before counting, so "  ann  " has three letters and is not sent, while "
    // anne " has four. Neither tab change sends anything either.
    EXPECT_EQ(http().sent().size(), sent);
    list->setSearchText(" anne ");
    list->DoSearch();
    EXPECT_TRUE(lastUrl().contains("search-friends.php?un=anne&"));
}

TEST_F(FriendListTest, AcceptingARequestRemovesExactlyThatPlayerAndVisitingOpensTheStables)
{
    NavRecorder nav;
    // Names the screens whose opening is recorded here instead of being carried out by the real
    // panels.
    nav.add({"Stables", "PlayerProfile"});
    FriendList *list = FriendList::instance();
    list->Init(0);
    http().replyMatching("get-hof-friends.php", R"({"fid1":"7","friend1":"Ann","factive1":"30"})");
    static_cast<FriendListItem *>(list->rows()[0])->ClickButton1();
    ASSERT_EQ(nav.count("Stables"), 1);
    EXPECT_EQ(nav.last("Stables")->args.id, 7);
    // Tells the stables which screen to return to.
    EXPECT_EQ(nav.last("Stables")->args.extra.value("back").toString(), "FriendsList");
    EXPECT_FALSE(list->isVisible());
    // Visiting hid the list, so it is shown again before the next click.
    list->ShowList();
    static_cast<FriendListItem *>(list->rows()[0])->ClickButton2();
    EXPECT_EQ(nav.last("PlayerProfile")->args.id, 7);

    list->ChangeTabs("Requests");
    http().replyMatching("get-friend-requests.php",
                         R"({"fid1":"20","friend1":"Old","factive1":"10000","fid2":"21","friend2":"Kit","factive2":"5",)"
                         R"("fid3":"22","friend3":"Lu","factive3":"6"})");
    ASSERT_EQ(list->rows().size(), 2); // the inactive request is hidden
    // On this tab the first button accepts the request instead of visiting. Lu is row 1 but entry
    // 2 of requestsList, because the hidden Old takes entry 0. Removal must therefore go by
    // player: removing by row number would drop Kit.
    static_cast<FriendListItem *>(list->rows()[1])->ClickButton1();
    EXPECT_TRUE(lastUrl().contains("accept-friend-request.php?u=22&"));
    // The hidden request stays in the list; only the accepted one is gone.
    ASSERT_EQ(list->requestsList.size(), 2u);
    EXPECT_EQ(list->requestsList[0]->id, 20);
    EXPECT_EQ(list->requestsList[1]->id, 21);
    ASSERT_EQ(list->rows().size(), 1);
    EXPECT_EQ(static_cast<FriendListItem *>(list->rows()[0])->friend_->id, 21);

    // An empty answer is a notice.
    list->GetRequestsReturn(Json::parse("{}"));
    EXPECT_EQ(shownMessage(), "No requests found!");
}

using ProfileTest = SocialFixture;

TEST_F(ProfileTest, OwnAndOtherProfilesShowTheRightControlsAndTexts)
{
    PlayerProfile *profile = PlayerProfile::instance();
    // An id of 0 means the player's own profile, so the request asks for user 10.
    profile->Init(0);
    ASSERT_TRUE(lastUrl().contains("get-user.php?u=10&"));
    http().replyMatching("get-user.php", R"({"uid":"10","uname":"Me","ucash":"1200","vipend":"0","uhardc":"0",)"
                                         R"("a0message":"first 100","a1message":"won <a href=\"event:ViewHorse 5\">Star</a> 200"})");
    EXPECT_TRUE(profile->isVisible());
    EXPECT_FALSE(profile->friendButtonShown());
    EXPECT_FALSE(profile->viewStablesShown());
    EXPECT_EQ(profile->vipEnd(), "No current vip");
    EXPECT_FALSE(profile->evoTabShown());
    EXPECT_EQ(profile->teamText(), "No team");
    // Activities are shown newest first, so a1message becomes row 0.
    ASSERT_EQ(profile->rows().size(), 2);
    auto *newest = static_cast<ActivityListItem *>(profile->rows()[0]);
    // The number at the end of the message is its time. It is cut off the text and shown
    // separately as an age.
    EXPECT_EQ(newest->activityInfo(), "won <color=#AA0000><link=\"event:ViewHorse 5\">Star</link></color>");
    // Only the frame is checked, as the age itself depends on the current time.
    EXPECT_TRUE(newest->activityTime().startsWith("(") && newest->activityTime().endsWith(" ago)"));

    // Another player, seen by a team leader.
    gm->player->teamAdmin = 3;
    profile->Init(7);
    http().replyMatching("get-user.php", R"({"uid":"7","uname":"Ann","vipend":"12","uhardc":"1","ufriend":"0"})");
    EXPECT_TRUE(profile->friendButtonShown());
    // "ufriend" is 0, so the button offers to add this player.
    EXPECT_EQ(profile->friendButtonText(), "+");
    EXPECT_TRUE(profile->viewStablesShown());
    EXPECT_EQ(profile->vipEnd(), "12 days");
    EXPECT_TRUE(profile->evoTabShown());
    // Inviting is possible because the viewer leads a team; the team's id, 3, is handed on to the
    // invite screen below.
    EXPECT_TRUE(profile->inviteShown());

    NavRecorder nav;
    nav.add({"TeamInvite", "Stables"});
    profile->ClickInvite();
    ASSERT_EQ(nav.count("TeamInvite"), 1);
    EXPECT_EQ(nav.last("TeamInvite")->args.id, 7);
    EXPECT_EQ(nav.last("TeamInvite")->args.extra.value("team").toInt(), 3);
    profile->FriendUser();
    EXPECT_TRUE(lastUrl().contains("friend-user.php?u=7&"));
    // The button goes as soon as the request is sent, without waiting for an answer, so a second
    // click cannot repeat it.
    EXPECT_FALSE(profile->friendButtonShown());
    profile->ClickVisitStables();
    EXPECT_EQ(nav.last("Stables")->args.id, 7);
    EXPECT_FALSE(profile->isVisible());
}

TEST_F(ProfileTest, AFailedOrOversizedPictureLeavesTheDefault)
{
    ProfileImage img;
    // A relative path gets the game's base address, a full http address is turned into https, and
    // an empty one stays empty.
    EXPECT_EQ(ProfileImage::ResolveURL("avatar/7-big.png", true, ""), "http://game.test/avatar/7-big.png");
    EXPECT_EQ(ProfileImage::ResolveURL("http://pics.example/a.png", true, "0"), "https://pics.example/a.png");
    EXPECT_EQ(ProfileImage::ResolveURL("", true, ""), "");

    img.Init("avatar/7.png", false, "", true);
    // The placeholder only covers the wait. It goes when an answer arrives, even a useless one.
    EXPECT_TRUE(img.placeholderShown());
    http().replyMatching("avatar/7.png", "not a picture");
    EXPECT_FALSE(img.loaded());
    EXPECT_FALSE(img.placeholderShown());

    // The same address is requested again after a failure, so each case below has a new request to
    // answer.
    img.Init("avatar/7.png", false, "", true);
    // One byte over the limit, the smallest size that is too large.
    http().replyMatching("avatar/7.png", QByteArray(ProfileImage::kMaxBytes + 1, 'x'));
    EXPECT_FALSE(img.loaded());

    img.Init("avatar/7.png", false, "", true);
    http().replyMatching("avatar/7.png", "", 404);
    EXPECT_FALSE(img.loaded());

    // No answer within the time limit: the default, and a late answer changes nothing.
    QImage good(4, 4, QImage::Format_ARGB32);
    good.fill(Qt::red);
    QByteArray png;
    // The buffer writes into png, which is declared first and so outlives it.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    good.save(&buf, "PNG");
    img.Init("avatar/7.png", false, "", true);
    Tweens::instance().advance(ProfileImage::kTimeoutSeconds + 0.1);
    EXPECT_FALSE(img.placeholderShown());
    // These bytes are a valid picture, so only their lateness can keep them from being loaded.
    http().replyMatching("avatar/7.png", png);
    EXPECT_FALSE(img.loaded());

    img.Init("avatar/7.png", false, "", true);
    // The same bytes load when they arrive in time, which shows that the case above failed because
    // of the time limit alone.
    http().replyMatching("avatar/7.png", png);
    EXPECT_TRUE(img.loaded());
}
