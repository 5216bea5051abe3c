/*
 * Checks the request layer: how an address is built, what is posted, how answers are parsed and
 * which callback runs. Each test sends through RequestAPI or calls BuildRequestURL, then feeds
 * replies in by hand, which lets it choose their order, status and content. JSON and query text
 * both end as a Json object for the success callback, while error statuses, network errors and
 * unreadable text count as failures. The loading indicator and the message dialog are shared, so
 * tests that use them set them up and release them.
 */
#include "support/CoreFixture.h"

#include "core/Loading.h"
#include "ui/common/GameMessage.h"

#include <QQuickItem>
#include <QRegularExpression>

using namespace qm;

namespace {
// Returns what follows the first occurrence of after, which must be present in the url.
QString tail(const QString &url, const QString &after)
{
    return url.mid(url.indexOf(after) + after.size());
}
} // namespace

class RequestTest : public CoreFixture
{
};

TEST_F(RequestTest, EnvelopeAndJoiner)
{
    struct Case
    {
        QString in;
        QString prefix; // expected text before "tok="
    };
    // A bare script name is joined with "?", and one that already holds a parameter with "&";
    // "something=12" shows that an equals sign is enough for that. Addresses starting with a
    // scheme or "//" are kept, others get the server's base in front.
    const Case cases[] = {
        {"get-races.php", "http://game.test/tarrow/get-races.php?"},
        {"get-horse.php?h=12", "http://game.test/tarrow/get-horse.php?h=12&"},
        {"http://chat.test/getChatExt.php", "http://chat.test/getChatExt.php?"},
        {"stud.php?h=3&p=12", "http://game.test/tarrow/stud.php?h=3&p=12&"},
        {"something=12", "http://game.test/tarrow/something=12&"},
        {"//cdn.test/x.php", "//cdn.test/x.php?"},
    };
    for (const Case &c : cases) {
        const QString url = GameManager::BuildRequestURL(c.in, "TOK");
        EXPECT_TRUE(url.startsWith(c.prefix + "tok=TOK&ver=5.01&pfrm=1&chc=")) << url.toStdString();
        // The last parameter changes between calls, so just its form is checked: digits up to the
        // end of the address.
        EXPECT_TRUE(QRegularExpression("^\\d+$").match(tail(url, "&chc=")).hasMatch()) << url.toStdString();
    }
}

TEST_F(RequestTest, LogLineLeavesTokenOut)
{
    QString log;
    // The log text comes back through the pointer with the token's value left out but its key
    // kept.
    const QString url = GameManager::BuildRequestURL("get-races.php", "SECRET", &log);
    EXPECT_TRUE(url.contains("tok=SECRET"));
    EXPECT_FALSE(log.contains("SECRET"));
    EXPECT_TRUE(log.contains("tok=&ver=5.01"));
}

TEST_F(RequestTest, PostWithAndWithoutForm)
{
    gm->RequestAPI("login.php", {}, {}, false, {{"un", "a b&c"}, {"pw", "p=1"}});
    gm->RequestAPI("get-races.php");
    ASSERT_EQ(http().sent().size(), 2u);
    const HttpRequest &withForm = http().sent()[0];
    EXPECT_EQ(withForm.method, "POST");
    EXPECT_EQ(withForm.contentType, "application/x-www-form-urlencoded");
    // Keys and values are escaped separately, so "&" and "=" inside a value cannot split the form;
    // a space becomes %20.
    EXPECT_EQ(withForm.body, "un=a%20b%26c&pw=p%3D1");
    EXPECT_FALSE(withForm.url.toString().contains("un="));
    const HttpRequest &bare = http().sent()[1];
    // A request without a form is still a POST, with no body and no content type.
    EXPECT_EQ(bare.method, "POST");
    EXPECT_TRUE(bare.contentType.isEmpty());
    EXPECT_TRUE(bare.body.isEmpty());
}

TEST_F(RequestTest, AnswerPaths)
{
    // These counters run on through the whole test, so each step expects the earlier total plus
    // its own effect.
    int ok = 0, failed = 0;
    Json got;
    auto success = [&](const Json &j) { ++ok; got = j; };
    auto failure = [&] { ++failed; };

    gm->RequestAPI("a.php", success, failure);
    http().replyNext(R"({"x":"1"})");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(got.str("x"), "1");

    gm->RequestAPI("b.php", success, failure);
    http().replyNext("cash=5&message=one&message=two&msgtype=&msgtype=");
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(got.str("cash"), "5");
    // A key that appears twice turns into an array, while cash, which appears once, stays a plain
    // value.
    ASSERT_TRUE(got["message"].isArray());
    EXPECT_EQ(got["message"].size(), 2u);
    EXPECT_EQ(got["message"].at(1).str(), "two");
    EXPECT_EQ(got["msgtype"].size(), 2u);

    // "[" and " {" are query-style text.
    gm->RequestAPI("d.php", success, failure);
    // JSON is recognised by "{" as the very first character; with a space before it the text is
    // read as query text and has no key "a".
    http().replyNext(" {\"a\":1}");
    EXPECT_EQ(ok, 3);
    EXPECT_FALSE(got.has("a"));

    gm->RequestAPI("e.php", success, failure);
    http().replyNext("");
    // An empty body with status 200 is a success with no fields, not a failure.
    EXPECT_EQ(ok, 4);
    EXPECT_EQ(got.size(), 0u);

    gm->RequestAPI("f.php", success, failure);
    // The status outranks the content: this body is valid JSON, but 500 makes it a failure.
    http().replyNext("{\"x\":\"1\"}", 500);
    EXPECT_EQ(ok, 4);
    EXPECT_EQ(failed, 1);

    gm->RequestAPI("g.php", success, failure);
    http().replyNetworkError(http().sent().size() - 1);
    EXPECT_EQ(failed, 2);

    // No callbacks at all is fine on every path.
    gm->RequestAPI("h.php");
    http().replyNetworkError(http().sent().size() - 1);
}

// An answer that cannot be read is a failure, never an empty answer a panel would misread
// ("There are no races currently in this country").
TEST_F(RequestTest, UnreadableAnswersFailAndSaySo)
{
    int ok = 0, failed = 0;
    // The last literal is split in two because a hex escape takes in all hex digits that follow,
    // and the 5 would become part of \xfe.
    const QByteArray unreadable[] = {"{broken", "\x01\x02<html>not an answer", "<html><body>Bad gateway</body></html>",
                                     "cash=\xff\xfe" "5"};
    for (const QByteArray &body : unreadable) {
        gm->RequestAPI("a.php", [&](const Json &) { ++ok; }, [&] { ++failed; });
        http().replyNext(body);
    }
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, int(std::size(unreadable)));
    // A caller with its own failure callback is expected to tell the player, so no dialog appears.
    EXPECT_TRUE(GameMessage::messageQueue.empty() && !GameMessage::instance()->isVisible());

    // With no failure callback the player is told, once for a run of them.
    QQuickItem view, content;
    GameMessage::instance()->Register(&view, &content, nullptr);
    gm->RequestAPI("get-races.php", [&](const Json &) { ++ok; });
    http().replyNext("\x01\x02garbage");
    gm->RequestAPI("get-races.php", [&](const Json &) { ++ok; });
    // The second unreadable answer arrives while the first notice is open and adds nothing to the
    // queue.
    http().replyNext("{\"r0raceid\"");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(GameMessage::instance()->body().replace(QChar(0x00A0), ' '), GameManager::unreadableAnswerText);
    EXPECT_TRUE(GameMessage::messageQueue.empty());
    // Multi-line query text is still an answer.
    gm->RequestAPI("b.php", [&](const Json &) { ++ok; });
    http().replyNext("message=line one\nline two&cash=5");
    EXPECT_EQ(ok, 1);
    // Resets the dialog while the local view and content it was registered with still exist.
    GameMessage::ResetForTests();
}

TEST_F(RequestTest, EveryRequestCarriesTheTimeLimit)
{
    gm->RequestAPI("a.php");
    EXPECT_EQ(http().last().timeoutMs, 15000);
}

TEST_F(RequestTest, AnswersHandledInArrivalOrder)
{
    QStringList order;
    gm->RequestAPI("first.php", [&](const Json &) { order << "first"; });
    gm->RequestAPI("second.php", [&](const Json &) { order << "second"; });
    // Answers the second request first; its callback must run at once instead of waiting for the
    // earlier one.
    http().reply(1, 200, "{}");
    http().reply(0, 200, "{}");
    EXPECT_EQ(order, QStringList({"second", "first"}));
}

TEST_F(RequestTest, LoadingCountsModalRequests)
{
    QQuickItem view;
    Loading::instance()->setView(&view);
    Loading::loadCount = 0;
    // The fourth argument makes a request count towards the indicator, so two are now pending.
    gm->RequestAPI("a.php", {}, {}, true);
    gm->RequestAPI("b.php", {}, {}, true);
    EXPECT_TRUE(Loading::instance()->showing());
    // Starts true so that the check below also fails if the callback does not run.
    bool shownAtCallback = true;
    http().reply(0, 200, "{}");
    EXPECT_TRUE(Loading::instance()->showing());
    gm->RequestAPI("c.php", [&](const Json &) { shownAtCallback = Loading::instance()->showing(); });
    // A failed request must give up its count too: the first reply took it from 2 to 1, and this
    // one brings it to 0 and hides the indicator.
    http().replyNetworkError(1);
    EXPECT_FALSE(Loading::instance()->showing());
    EXPECT_EQ(Loading::loadCount, 0);
    http().reply(2, 200, "{}");
    EXPECT_FALSE(shownAtCallback);
    // An extra Hide at zero must not push the count to -1, or the next Show would bring it to 0
    // and display nothing.
    Loading::Hide();
    EXPECT_EQ(Loading::loadCount, 0);

    // Without an indicator in the scene nothing is counted.
    Loading::instance()->setView(nullptr);
    Loading::Show();
    EXPECT_EQ(Loading::loadCount, 0);
}
