#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "platform/Clock.h"
#include "world/MapPanel.h"
#include "world/MapPicture.h"
#include "support/QmlHost.h"

using namespace qm;

namespace {

// Local noon on a given day, so the month does not depend on the machine's zone.
int64_t localNoon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

double brightness(const QImage &img)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7, ++n)
            sum += qGray(img.pixel(x, y));
    return n ? sum / n : 0;
}

} // namespace

class MapViewTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        MapPanel::ResetForTests();
        Clock::setFixed(localNoon(2026, 6, 15));
    }
    void TearDown() override
    {
        view.reset();
        MapPanel::ResetForTests();
        Clock::useSystem();
        CoreFixture::TearDown();
    }

    // The map view inside a panel layer of the given size; QML warnings are collected.
    void load(QSize size)
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData(
            "import QtQuick\nimport Quellmare\nItem { MapView {} }", QUrl("qrc:/MapViewHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(size);
        view->rootObject()->setSize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Walks the visual tree: items made by a Repeater are not QObject children of the view.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return test::FindItem(item, name);
    }
    QQuickItem *find(const QString &name) { return findIn(view->rootObject(), name); }

    QImage grab(const QString &file)
    {
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(file));
        return img;
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(MapViewTest, DrawsTheTownInBothSeasons)
{
    // The fixture registered the game's panels: races, stables and the race list show open.
    load(QSize(1280, 720));
    MapPanel::instance()->Init();
    const QImage summer = grab("quellmare-map.png");
    ASSERT_FALSE(summer.isNull());
    QStringList all;
    for (const MapPicture::Place &p : MapPicture::Places())
        all << p.key;
    MapPicture::Render(false, all).save(QDir::temp().filePath("quellmare-map-full.png"));
    MapPicture::Render(true, all).save(QDir::temp().filePath("quellmare-map-full-december.png"));

    Clock::setFixed(localNoon(2026, 12, 24));
    MapPanel::instance()->Init();
    ASSERT_TRUE(MapPanel::instance()->xmas());
    const QImage winter = grab("quellmare-map-december.png");
    // Under snow the town is markedly lighter.
    EXPECT_GT(brightness(winter), brightness(summer) + 40);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(MapViewTest, CornerButtonsSitInsideTheVisiblePictureAndPlacesOpenByTap)
{
    NavRecorder panels;
    panels.add("Stables");
    Navigator::instance()->unregisterPanel("ShopPanel"); // a place not built yet
    QStringList soon;
    QObject guard;
    QObject::connect(Navigator::instance(), &Navigator::comingSoon, &guard, [&](const QString &n) { soon << n; });
    // Much wider than the town: bands left and right.
    load(QSize(1600, 600));
    MapPanel *map = MapPanel::instance();
    map->Init();
    const double shownW = map->pictureWidth() * map->pictureScale();
    ASSERT_GT(1600 - shownW, 100);

    QQuickItem *help = find("helpButton");
    QQuickItem *back = find("backButton");
    ASSERT_TRUE(help && back);
    const QPointF helpAt = help->mapToScene(QPointF(0, 0));
    const QPointF backAt = back->mapToScene(QPointF(back->width(), 0));
    EXPECT_DOUBLE_EQ(helpAt.x(), (1600 - shownW) / 2 + 30);
    EXPECT_DOUBLE_EQ(backAt.x(), 1600 - (1600 - shownW) / 2 - 30);
    EXPECT_DOUBLE_EQ(helpAt.y(), 30);

    // A tap on the stables building opens them; a place not built yet says it is coming soon.
    QQuickItem *stablesArea = find("place_Stables");
    QQuickItem *shopArea = find("place_Shop");
    ASSERT_TRUE(stablesArea && shopArea);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, stablesArea->mapToScene(QPointF(20, 20)).toPoint());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, shopArea->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_EQ(panels.count("Stables"), 1);
    EXPECT_EQ(soon, QStringList {"ShopPanel"});

    // Registered later, the shop opens from its building (the places are laid out anew).
    panels.add("ShopPanel");
    shopArea = find("place_Shop");
    ASSERT_TRUE(shopArea);
    // Away from the last tap, so the two do not make a double click.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, shopArea->mapToScene(QPointF(80, 60)).toPoint());
    EXPECT_EQ(panels.count("ShopPanel"), 1);
    grab("quellmare-map-wide.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
