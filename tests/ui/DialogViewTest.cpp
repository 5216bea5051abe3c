/*
 * Shows queued game messages in a real MessageDialog and checks layout, buttons, keyboard default
 * and scrolling. Each test calls load() to build a window of its chosen size, queues messages
 * through GameMessage, then finds items by object name and clicks or measures them. QML engine
 * warnings and the application's own log messages land in one list, which the tests expect to be
 * empty at the end. Parameterised tests cover three screens, while the plain ones pick their own
 * size and must not call GetParam().
 */
#include "support/CoreFixture.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "model/PlayerData.h"
#include "ui/common/GameMessage.h"
#include "ui/common/PriceSlider.h"

#if __has_include("art/ArtLibrary.h")
#include "art/ArtLibrary.h"
#include "support/QmlHost.h"
// Set when the art library's header is available; without it the file still builds and load()
// ignores its art flag.
#define QM_DIALOG_TEST_ART 1
#endif

using namespace qm;

namespace {

// A Qt message handler is a plain function without a context argument, so the running fixture's
// list is reached through this pointer. It is null between tests.
QStringList *g_uiWarnings = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// Warnings of the dialog's own code count as failures, like QML warnings.
void collectUiWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    // A message may carry no category, hence the null check before the prefix is compared.
    if (g_uiWarnings && type >= QtWarningMsg && ctx.category && QByteArray(ctx.category).startsWith("qm."))
        *g_uiWarnings << msg;
    // Passing the message on keeps it in the normal log output as well.
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

// Mixes the markup the body has to cope with: colours, bold, a link nested in a colour, and
// sprites given by number, by bare name and by quoted name.
const char *kLongBody =
    "Move the slider below to choose a stud price for <color=#990000>Midnight Comet</color>.  "
    "The stud farm will take a 5 % cut of the sale. Breeders who visit the farm see the fee next to "
    "your stallion, his pedigree<sprite=1> and his ratings <sprite name=star><sprite name=star>"
    "<sprite name=star>. A fair price brings more mares; <b>a low one</b> brings more foals to "
    "<color=#AA0000><link=\"event:ViewUser 42\">your rivals</link></color>. You can change it any "
    "time from the stables. Current balance <sprite name=\"gamecash\">1,250,000.";

} // namespace

struct Screen
{
    QSize size;
    bool art;
    // Becomes part of the test name and of the screenshot file names, so it must be unique and
    // made of letters, digits or underscores.
    const char *name;
};

// GoogleTest finds this overload by argument type; without it a failing parameter would be printed
// as raw bytes.
void PrintTo(const Screen &s, std::ostream *os)
{
    *os << s.name;
}

class DialogViewTest : public CoreFixture, public ::testing::WithParamInterface<Screen>
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        auto player = std::make_shared<PlayerData>();
        player->cash = 1'250'000;
        gm->player = player;
        PlayerData::SetSignedIn(gm->player);
        // The list is set before the handler goes in, and TearDown takes the handler out before
        // clearing it.
        g_uiWarnings = &warnings;
        g_previousHandler = qInstallMessageHandler(collectUiWarnings);
    }
    void TearDown() override
    {
        // Destroyed while the handler and its list are still in place, and before GameMessage is
        // reset under the dialog.
        view.reset();
        qInstallMessageHandler(g_previousHandler);
        g_uiWarnings = nullptr;
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }

    static constexpr const char *kHost =
        "import QtQuick\nimport Quellmare\n"
        "Item { Rectangle { anchors.fill: parent; color: Theme.sky } MessageDialog {} }";

    // Kept apart from SetUp so that a test can choose its size and, through host, a different QML
    // scene around the dialog.
    void load(QSize size, bool art, const char *host = kHost)
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
#ifdef QM_DIALOG_TEST_ART
        if (art)
            art::installArtImageProvider(view->engine());
#else
        Q_UNUSED(art);
#endif
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData(host, QUrl("qrc:/DialogHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(size);
        view->rootObject()->setSize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // By the visual tree: content added to the dialog has no QObject parent there.
    QQuickItem *find(const QString &name) { return findIn(view->rootObject(), name); }
    // Searching from a given item matters where names repeat: both buttons contain a
    // "defaultRing".
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return test::FindItem(item, name);
    }

    QImage grab(const QString &file)
    {
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(file));
        return img;
    }

    void click(QQuickItem *item)
    {
        ASSERT_NE(item, nullptr);
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.toPoint());
    }

    // A missing, hidden or zero-sized item counts as off screen, and so does one that is partly
    // cut off by the window edge.
    static bool onScreen(QQuickItem *item, QSize size)
    {
        if (!item || !item->isVisible())
            return false;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.width() > 0 && r.height() > 0 && QRectF(QPointF(0, 0), QSizeF(size)).contains(r);
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_P(DialogViewTest, LongQuestionWithSliderBalanceAndTwoButtons)
{
    const QSize size = GetParam().size;
    const QString name = GetParam().name;
    load(size, GetParam().art);
    ASSERT_TRUE(GameMessage::DialogExists());

    // Neither 0 nor a value in the slider's range, so a callback that never ran can be told from
    // one that read a price.
    int64_t fee = -1;
    bool declined = false;
    GameMessage::AddConfirmMessage(
        kLongBody, "Stud Price", {}, [&] { fee = GameMessage::instance()->sliderValue; }, [&] { declined = true; },
        [] {
            GameMessage::AddSlider(250'000, 5'000'000, "$");
            GameMessage::ShowCashDisplay(0);
            GameMessage::ShowCloseButton();
        });
    // Waits behind the question: the checks up to the first click still concern the question and
    // its slider.
    GameMessage::AddMessage("Your stallion is now at stud.", "Stud Farm");
    QCoreApplication::processEvents(); // the body's size is settled once the content is in

    PriceSlider *slider = GameMessage::instance()->FindSlider();
    ASSERT_NE(slider, nullptr);
    // The slider has not been moved, so it stands at its lower bound: 250'000 is shown as "$250K",
    // and the same amount reaches fee on confirming.
    EXPECT_EQ(slider->priceText(), "$250K");
    QQuickItem *content = find("messageContent");
    ASSERT_NE(content, nullptr);
    // The slider is one of the three; the count drops to two once the plain message replaces the
    // question.
    EXPECT_EQ(content->childItems().size(), 3);
    for (const char *name : {"messageHeader", "messageBody", "button1", "button2", "messageBalance",
                             "messageClose", "priceSlider"})
        EXPECT_TRUE(onScreen(find(name), size)) << name;

    const QImage shot = grab("dialog-long-" + name + ".png");
    ASSERT_FALSE(shot.isNull());

    // The confirm callback reads sliderValue itself, so the value must still be there when the
    // callback runs, although the slider is removed for the next message.
    click(find("button1"));
    EXPECT_EQ(fee, 250'000);
    EXPECT_FALSE(declined);
    // The next message follows at once, without the slider.
    EXPECT_TRUE(GameMessage::instance()->isVisible());
    EXPECT_EQ(content->childItems().size(), 2);
    EXPECT_EQ(find("priceSlider"), nullptr);
    EXPECT_FALSE(find("messageBalance")->isVisible());
    grab("dialog-short-" + name + ".png");

    // The queue is now empty, so this click hides the dialog's content instead of replacing it.
    click(find("button1"));
    EXPECT_FALSE(content->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A long notice is shrunk until the whole of it fits the card: nothing scrolls, nothing leaves the
// window, a word too long for a line wraps inside it.
TEST_P(DialogViewTest, LongTextShrinksToFitTheCard)
{
    const QSize size = GetParam().size;
    load(size, GetParam().art);
    QString body = "Your stable hand left a note: https://quellmare.test/stables/notes/feeding-schedule-for-the-winter-season. ";
    while (body.size() < 1000)
        body += "Your horse <color=#005500>Quiet Thunder</color> finished the course and rests now in the paddock. ";
    GameMessage::AddMessage(body, "A Note From Your Stable Hand About Winter Feeding");
    QCoreApplication::processEvents();
    EXPECT_FALSE(find("messageHeader")->property("truncated").toBool()); // a long title shrinks instead

    QQuickItem *text = find("messageBody");
    ASSERT_NE(text, nullptr);
    // The scrolling item is two levels up, since the text's direct parent is the content that
    // would be scrolled.
    QQuickItem *viewport = text->parentItem()->parentItem();
    // Half a pixel of slack absorbs fractional text metrics.
    EXPECT_LE(text->implicitHeight(), viewport->height() + 0.5);
    EXPECT_FALSE(viewport->property("interactive").toBool());
    // The long address has no spaces; if it did not wrap, contentWidth would exceed the item's
    // width.
    EXPECT_LE(text->property("contentWidth").toDouble(), text->width() + 0.5);
    const double px = text->property("font").value<QFont>().pixelSize();
    EXPECT_GE(px, 13);
    // The bound is the unshrunk size on this screen. With a fontSize of 28, 800 x 500 gives
    // min(0.8, 0.556) x 28, about 15.6, so the pixel size must be 13, 14 or 15; 1280 x 720 gives
    // 0.8 x 28 = 22.4.
    EXPECT_LT(px, GameMessage::instance()->fontSize() * std::min(size.width() / 1000.0, size.height() / 900.0));
    for (const char *name : {"messageHeader", "messageBody", "button1"})
        EXPECT_TRUE(onScreen(find(name), size)) << name;
    grab("dialog-fit-" + QString(GetParam().name) + ".png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A question that cannot be undone rings NO as the default: Enter answers no.
TEST_F(DialogViewTest, IrreversibleQuestionDefaultsToNo)
{
    load(QSize(1280, 720), false);
    bool yes = false, no = false;
    GameMessage::AddIrreversibleConfirmMessage("Really set Comet free? This cannot be undone.", {}, [&] { yes = true; });
    // The call above takes just the yes callback, so the no side is hooked onto the message
    // already being shown.
    GameMessage::instance()->currentMsg.button2Func = [&] { no = true; };
    QCoreApplication::processEvents();
    QQuickItem *b1 = find("button1"), *b2 = find("button2");
    ASSERT_TRUE(b1 && b2);
    EXPECT_FALSE(findIn(b1, "defaultRing")->isVisible());
    EXPECT_TRUE(findIn(b2, "defaultRing")->isVisible());
    grab("dialog-set-free.png");
    // Sent to the window and not to a button, so the dialog's own key handling decides which
    // answer is given.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_FALSE(yes);
    EXPECT_TRUE(no);
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A scene that shows the next queued message when it completes (as the main scene does) must
// find its own dialog already registered, or the messages carried over from sign-in are lost.
TEST_F(DialogViewTest, SceneCompletionAlreadySeesItsDialog)
{
    // QML leaves the order of onCompleted handlers undefined, so the dialog must be registered
    // before the root's handler runs, even when nested two items deep as here.
    load(QSize(800, 600), false,
         "import QtQuick\nimport Quellmare\n"
         "Item { property bool dialogReady: false\n"
         "  Component.onCompleted: dialogReady = GameMessage.view !== null\n"
         "  Item { Item { MessageDialog {} } } }");
    EXPECT_TRUE(view->rootObject()->property("dialogReady").toBool());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A notice far longer than the screen scrolls inside the card; header and button stay reachable.
TEST_F(DialogViewTest, VeryLongNoticeScrollsInsideTheCard)
{
    const QSize size(800, 500);
    load(size, false);
    QString body;
    while (body.size() < 2500)
        body += "Your horse <color=#005500>Quiet Thunder</color> finished the course and rests now. ";
    GameMessage::AddMessage(body, "Race Report");
    for (const char *name : {"messageHeader", "button1"})
        EXPECT_TRUE(onScreen(find(name), size)) << name;
    QQuickItem *text = find("messageBody");
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->height(), text->parentItem()->parentItem()->height()); // taller than its viewport
    // The message's own size stays at 28 however long the text is; fitting to the card does not
    // write back to it.
    EXPECT_EQ(GameMessage::instance()->fontSize(), 28);
    grab("dialog-very-long.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The window's usual size with the art library's icons, its smallest size with text glyphs, and
// a tall phone-like screen.
INSTANTIATE_TEST_SUITE_P(Screens, DialogViewTest,
                         ::testing::Values(Screen{{1280, 720}, true, "wide"}, Screen{{800, 500}, false, "small"},
                                           Screen{{720, 1280}, true, "tall"}),
                         [](const auto &info) { return std::string(info.param.name); });
