/*
 * Runs the race view and the connection banner in a real window against the fixture's HTTP double,
 * once for each window size. SetUp resets the shared singletons before the QML binds to them, then
 * loads both views in one host item. The test fails the first request, measures the banner, clicks
 * its retry button and answers the new request with a race, after which the banner must be gone.
 * QML warnings gathered on the way fail the test at the end.
 */
#include "support/CoreFixture.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "art/ArtLibrary.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "race/RaceBackground.h"
#include "race/Races.h"
#include "ui/common/ConnectionBanner.h"

using namespace qm;

// The race view whose first fetch failed, with the banner over it as the main scene stacks them.
class ConnectionBannerViewTest : public CoreFixture, public ::testing::WithParamInterface<QSize>
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Clock::setFixed(1'800'000'000'000LL);
        Tweens::instance().clear();
        RaceBackground::Reset();
        Races::instance()->ResetForTests();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        // The provider has to be in the engine before create(), because items may ask for their
        // images while they are being built.
        art::installArtImageProvider(view->engine());
        // Parented to the view, so the component lives as long as the content made from it and
        // goes in the same view.reset().
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                           "RaceView { anchors.fill: parent }\nConnectionBannerView {} }",
                           QUrl("qrc:/BannerHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        const QSize size = GetParam();
        view->resize(size);
        // The host rectangle declares no size, and by default a QQuickView follows its root
        // instead of stretching it, so the root is sized by hand.
        view->rootObject()->setSize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The view goes first, so no live binding reacts while the singletons beneath it are
        // reset.
        view.reset();
        Races::instance()->ResetForTests();
        Tweens::instance().clear();
        Clock::useSystem();
        CoreFixture::TearDown();
    }
    QQuickItem *find(const char *name) const { return view->rootObject()->findChild<QQuickItem *>(name); }
    // Scene coordinates let items with different parents be compared directly.
    static QRectF inScene(QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_P(ConnectionBannerViewTest, ShowsOverTheEmptyTrackAndRetryNowSendsAtOnce)
{
    Races::instance()->Init();
    ASSERT_TRUE(http().replyNetworkError(0));
    ASSERT_TRUE(ConnectionBanner::instance()->shown());
    QQuickItem *banner = find("connectionBanner");
    QQuickItem *text = find("connectionBannerText");
    QQuickItem *retry = find("connectionBannerRetry");
    ASSERT_TRUE(banner && text && retry);
    // Grabbing renders a frame, so pending layout is done before the positions below are read.
    const QImage img = view->grabWindow();
    img.save(QDir::temp().filePath(QStringLiteral("connection-banner-%1.png").arg(GetParam().width())));

    const QRectF window(QPointF(0, 0), QSizeF(GetParam()));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(window.contains(inScene(banner))) << "the banner is cut off";
    EXPECT_TRUE(inScene(banner).contains(inScene(retry)));
    EXPECT_TRUE(inScene(banner).contains(inScene(text)));
    EXPECT_EQ(text->property("text").toString(), "Can't reach the game server — retrying in 2 s");
    EXPECT_LT(inScene(banner).height(), window.height() / 4) << "a strip, not a wall";

    // The button is what a tap reaches.
    const int before = int(http().sent().size());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, inScene(retry).center().toPoint());
    // Exactly one more request: the click neither waits for the countdown nor sends twice.
    EXPECT_EQ(int(http().sent().size()), before + 1);
    EXPECT_TRUE(http().last().url.toString().contains("get-next-race.php"));

    // The server answers with a race: the banner goes.
    ASSERT_TRUE(http().replyNext(R"({"raceid":"900","sraceid":"900","trackname":"Willowmere Downs",)"
                                 R"("racelength":"1200","horses":"0","status":"2","timetorace":"100"})"));
    EXPECT_FALSE(ConnectionBanner::instance()->shown());
    EXPECT_TRUE(Races::instance()->isVisible());
    view->grabWindow();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ConnectionBannerViewTest, ::testing::Values(QSize(1280, 720), QSize(480, 854)));
