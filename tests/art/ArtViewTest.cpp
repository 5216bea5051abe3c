/*
 * Builds a small QML page with two portraits, a standing horse and an icon from the image
 * provider, shows it in a real window and judges the grabbed picture by counting bright pixels.
 * The provider and the import path go into the engine before the page is parsed, since the page
 * needs both. QML warnings are gathered all the way through and must come to none.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "art/ArtLibrary.h"
#include "art/HorseStanding.h"
#include "art/RunnerPortrait.h"
#include "platform/Tweens.h"

using namespace qm;

// The items and the image provider as QML uses them, drawn by the software renderer.
TEST(ArtView, PortraitStandingHorseAndIconsDrawInQml)
{
    auto view = std::make_unique<QQuickView>();
    art::installArtImageProvider(view->engine());
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    QStringList warnings;
    view->engine()->setOutputWarningsToStandardError(false);
    QObject::connect(view->engine(), &QQmlEngine::warnings, [&](const QList<QQmlError> &ws) {
        for (const QQmlError &w : ws)
            warnings << w.toString();
    });
    // The view is the component's parent, so the component is freed with the view and must not be
    // deleted here.
    auto *component = new QQmlComponent(view->engine(), view.get());
    component->setData(R"(import QtQuick
import Quellmare
Rectangle {
    width: 480; height: 200; color: "#000000"
    RunnerPortrait { objectName: "portrait"; x: 0; y: 0; width: 128; height: 128; col1: "#c08040"; gender: 1; group: 2 }
    RunnerPortrait { objectName: "birthday"; x: 0; y: 130; width: 60; height: 60; runnerId: 42; birthday: true }
    HorseStanding { objectName: "horse"; x: 140; y: 0; width: 256; height: 192; col1: "#f0f0f0"; saddle: 3; number: 5 }
    Image { x: 400; y: 0; width: 64; height: 64; source: "image://art/icon/gamecash" }
})",
        QUrl(QStringLiteral("qrc:/ArtViewHost.qml")));
    ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(component->create());
    ASSERT_NE(root, nullptr);
    // The view was given no source of its own; the root made by hand goes in directly, after which
    // the view shows it.
    view->setContent(component->url(), component, root);
    auto *portrait = root->findChild<RunnerPortrait *>(QStringLiteral("portrait"));
    auto *horse = root->findChild<HorseStanding *>(QStringLiteral("horse"));
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(horse, nullptr);
    // Made in QML, both start as their users start them; the birthday hat goes on by itself.
    EXPECT_EQ(portrait->hatName(), QStringLiteral("hat_0"));
    auto *birthday = root->findChild<RunnerPortrait *>(QStringLiteral("birthday"));
    ASSERT_NE(birthday, nullptr);
    // The expected hat comes from the same seed as the page's runnerId, 42.
    EXPECT_EQ(birthday->hatName(), QStringLiteral("birthday%1").arg(art::birthdayHat(42).hat));
    birthday->setProperty("birthday", false);
    EXPECT_TRUE(birthday->hatName().isEmpty());
    view->resize(480, 200);
    view->show();
    // An assertion, not an expectation: a grab from a window that was never exposed would make the
    // pixel counts below meaningless.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QImage shot = view->grabWindow();
    shot.save(QDir::temp().filePath(QStringLiteral("quellmare-art-view.png")));
    // Each area shows something other than the black page.
    auto lit = [&](QRect r) {
        int n = 0;
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=:
        // QRect(10, 10, 100, 100) runs from 10 to 109.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(shot.pixel(x, y)) > 40;
        return n;
    };
    // The limits are shares of each area: 5000 of 10000 pixels here, 8000 of 27000 for the horse
    // with its empty surroundings, 1500 of 2916 for the coin.
    EXPECT_GT(lit(QRect(10, 10, 100, 100)), 5000); // the green-backed portrait
    EXPECT_GT(lit(QRect(180, 20, 180, 150)), 8000); // the grey horse
    EXPECT_GT(lit(QRect(405, 5, 54, 54)), 1500); // the coin
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    Tweens::instance().clear();
}
