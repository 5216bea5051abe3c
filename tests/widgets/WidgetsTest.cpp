/*
 * Checks the layout and press helpers on bare items, with no window or QML engine. Pure rules such
 * as Arrange and ScaleToFit are called with numbers, while the item classes get real children
 * whose positions, visibility or depth are then read. The sound player and the screen-split object
 * are shared, and the test of the split resets it at the end.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include "ui/common/SoundEffectPlayer.h"
#include "ui/widgets/WebLayoutResizer.h"
#include "ui/widgets/Widgets.h"

using namespace qm;

TEST(Widgets, ColumnGridStepsRowsByTheTallestChildSoFar)
{
    // 5 children, 2 columns in 210 wide with a gap of 10 and 5 on each side: columns of 95.
    const QList<double> heights{40, 60, 20, 20, 30};
    const QList<QRectF> r = ColumnLayout::Arrange(heights, 210, 2, 10, 4, 5, 5, 8);
    ASSERT_EQ(r.size(), 5);
    const double xs[] = {5, 110, 5, 110, 5};
    // 8 + 60 + 4 = 72, then 72 + 60 + 4 = 136. The second row is only 20 high, but the step keeps
    // using the tallest child met so far.
    const double ys[] = {8, 8, 72, 72, 136}; // rows of 2, 2, 1; the short second row still steps by 60
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(r[i].x(), xs[i]) << i;
        EXPECT_DOUBLE_EQ(r[i].y(), ys[i]) << i;
        EXPECT_DOUBLE_EQ(r[i].width(), 95) << i;
        EXPECT_DOUBLE_EQ(r[i].height(), heights[i]) << i;
    }
}

TEST(Widgets, ColumnGridItemLaysOutItsChildren)
{
    ColumnLayout grid;
    grid.setWidth(200);
    // The QML engine would normally make this call; here it is made by hand so that the grid
    // counts as complete before children arrive.
    grid.componentComplete();
    QList<QQuickItem *> kids;
    for (int i = 0; i < 3; ++i) {
        auto *c = new QQuickItem(&grid);
        c->setHeight(10 * (i + 1));
        c->setParentItem(&grid);
        kids << c;
    }
    // Nothing asks for a layout after the children are added, so the grid must place them itself:
    // two columns of 200 / 2 = 100, with the third child below the taller of the first two.
    EXPECT_DOUBLE_EQ(kids[1]->x(), 100);
    EXPECT_DOUBLE_EQ(kids[2]->y(), 20);
    EXPECT_DOUBLE_EQ(kids[2]->width(), 100);
}

// Contain takes the smaller of the width and height ratios and cover the larger; vertical looks at
// height alone. For 100 x 50 in 300 x 300 the ratios are 3 and 6.
TEST(Widgets, ScaleToFitRules)
{
    struct Case
    {
        QSizeF parent, element;
        double scale, contain, cover, vertical;
    };
    const Case cases[] = {
        {{200, 100}, {100, 100}, 1, 1, 2, 1},         // wide parent
        {{100, 200}, {100, 100}, 1, 1, 2, 2},         // tall parent
        {{300, 300}, {100, 50}, 1, 3, 6, 6},          // wide element
        {{100, 100}, {100, 100}, 0.5, 1, 1, 1},       // scaled down: grows back
    };
    for (const Case &c : cases) {
        // The first two rules get the size as it is on screen and multiply the ratio by the
        // current scale. In the last row the element measures 50, so 100 / 50 x 0.5 = 1. The
        // vertical rule gets the unscaled size instead.
        const QSizeF scaled = c.element * c.scale;
        EXPECT_DOUBLE_EQ(ScaleRules::ScaleToFit(c.parent, scaled, c.scale), c.contain) << c.parent.width();
        EXPECT_DOUBLE_EQ(ScaleRules::ScaleToFitCover(c.parent, scaled, c.scale), c.cover) << c.parent.width();
        EXPECT_DOUBLE_EQ(ScaleRules::ScaleToFitVertical(c.parent, c.element, c.scale), c.vertical) << c.parent.width();
    }
    // Super cover: the element less its margins fits, the margins overflow.
    EXPECT_DOUBLE_EQ(ScaleRules::ScaleToFitSuperCover({200, 100}, {120, 70}, 20, 20), 2);
    // The margins come off first: 120 - 20 = 100 and 70 - 20 = 50. The ratios are 100 / 100 = 1
    // and 400 / 50 = 8, and the smaller wins.
    EXPECT_DOUBLE_EQ(ScaleRules::ScaleToFitSuperCover({100, 400}, {120, 70}, 20, 20), 1);
    EXPECT_DOUBLE_EQ(ScaleRules::ScaleToFitSuperCover({100, 100}, {20, 20}, 20, 0), 1); // nothing left: unchanged
}

TEST(Widgets, InterpolateSpacesInnerChildrenAndLeavesTwoAlone)
{
    // With two children there is nothing between the ends, so neither may move.
    QQuickItem two;
    auto *a = new QQuickItem(&two), *b = new QQuickItem(&two);
    a->setParentItem(&two);
    b->setParentItem(&two);
    a->setPosition({3, 4});
    b->setPosition({50, 70});
    InterpolateChildrenPositions::Interpolate(&two);
    EXPECT_EQ(a->position(), QPointF(3, 4));
    EXPECT_EQ(b->position(), QPointF(50, 70));

    QQuickItem four;
    QList<QQuickItem *> k;
    for (int i = 0; i < 4; ++i) {
        k << new QQuickItem(&four);
        k.back()->setParentItem(&four);
        // A depth other than 0 shows which children are touched: the inner ones go back to 0 and
        // the last keeps its 5.
        k.back()->setZ(5);
    }
    // The first child stays at the origin, so the inner two land at one and two thirds of the way:
    // 30, 10 and 60, 20.
    k.last()->setPosition({90, 30});
    InterpolateChildrenPositions::Interpolate(&four);
    EXPECT_EQ(k[1]->position(), QPointF(30, 10));
    EXPECT_EQ(k[2]->position(), QPointF(60, 20));
    EXPECT_EQ(k[1]->z(), 0);
    EXPECT_EQ(k[3]->z(), 5);
}

TEST(Widgets, ButtonPressSinksChildrenOnlyWhileInteractable)
{
    SoundEffectPlayer *sound = SoundEffectPlayer::instance();
    // Silent mode still emits started and still reports what is playing, which the checks below
    // rely on.
    sound->silent = true;
    QQuickItem face;
    face.setHeight(80);
    auto *child = new QQuickItem(&face);
    child->setParentItem(&face);
    int played = 0;
    // Serves as the connection's context. It is destroyed before `played`, which cuts the
    // connection, so the shared player can't call a lambda whose counter is gone.
    QObject guard;
    QObject::connect(sound, &SoundEffectPlayer::started, &guard, [&] { ++played; });

    ButtonPress press;
    press.buttonPress = QStringLiteral("tap");
    press.setTarget(&face);
    press.interactable = false;
    press.OnPointerDown();
    EXPECT_FALSE(press.down());
    EXPECT_EQ(child->y(), 0);
    EXPECT_EQ(played, 0);

    press.interactable = true;
    press.OnPointerDown();
    EXPECT_TRUE(press.down());
    EXPECT_DOUBLE_EQ(child->y(), 5); // 80 x 0.0625
    EXPECT_EQ(played, 1);
    // Releasing must bring the child back to exactly 0, or the pro press on the same face would
    // start from a shifted position.
    press.OnPointerUp();
    EXPECT_DOUBLE_EQ(child->y(), 0);

    // The pro press ignores interactable and plays the shared tap.
    ButtonPressPro pro;
    pro.setTarget(&face);
    pro.interactable = false;
    pro.OnPointerDown();
    EXPECT_DOUBLE_EQ(child->y(), 5);
    EXPECT_EQ(sound->playing(), "tap");
    pro.OnPointerUp();
    EXPECT_DOUBLE_EQ(child->y(), 0);
}

TEST(Widgets, WakeReversibleListAndSortingOrder)
{
    QQuickItem parent;
    auto *asleep = new QQuickItem(&parent), *marked = new QQuickItem(&parent), *inner = new QQuickItem(&parent);
    for (QQuickItem *c : {asleep, marked, inner}) {
        c->setParentItem(&parent);
        c->setVisible(false);
    }
    marked->setProperty("dontWakeFromScript", true);
    auto *deep = new QQuickItem(inner);
    deep->setParentItem(inner);
    // The mark sits on the grandchild, yet it keeps its parent `inner` hidden too, although
    // `inner` itself carries no mark.
    deep->setProperty("dontWakeFromScript", true);
    WakeAsleepChildren::Wake(&parent);
    EXPECT_TRUE(asleep->isVisible());
    EXPECT_FALSE(marked->isVisible());
    EXPECT_FALSE(inner->isVisible());

    ReversibleVerticalLayoutGroup list;
    list.spacing = 2;
    list.componentComplete();
    QList<QQuickItem *> rows;
    for (int i = 0; i < 3; ++i) {
        rows << new QQuickItem(&list);
        rows.back()->setHeight(10);
        rows.back()->setParentItem(&list);
    }
    // Two rows of 10 and two gaps of 2 lie above the third: 2 x (10 + 2) = 24. Reversing swaps the
    // ends, so the first row gets that offset.
    EXPECT_EQ(rows[2]->y(), 24);
    list.isReversed = true;
    list.Layout();
    EXPECT_EQ(rows[2]->y(), 0);
    EXPECT_EQ(rows[0]->y(), 24);

    EXPECT_EQ(ExposeSortingLayer::Z(QStringLiteral("Default"), 3), 3);
    // Layers outrank orders: the lowest order in Foreground still lies above order 999 in Default.
    // A layer name that isn't known adds nothing to the order.
    EXPECT_GT(ExposeSortingLayer::Z(QStringLiteral("Foreground"), 0), ExposeSortingLayer::Z(QStringLiteral("Default"), 999));
    EXPECT_EQ(ExposeSortingLayer::Z(QStringLiteral("Nope"), 1), 1);
}

TEST(Widgets, TallScreenSplit)
{
    WebLayoutResizer *r = WebLayoutResizer::instance();
    // The limit itself counts as wide; one more pixel of height makes the screen tall.
    EXPECT_FALSE(WebLayoutResizer::IsTall(1024, 768)); // exactly 4:3
    EXPECT_TRUE(WebLayoutResizer::IsTall(1024, 769));
    EXPECT_FALSE(WebLayoutResizer::IsTall(1280, 720));
    int turned = 0;
    QObject guard;
    QObject::connect(r, &WebLayoutResizer::tallChanged, &guard, [&] { ++turned; });
    r->SizeWindows(720, 1280);
    EXPECT_TRUE(WebLayoutResizer::isTall);
    EXPECT_DOUBLE_EQ(WebLayoutResizer::midpoint, 1 - 0.5625 * 720 / 1280.0); // 405 px band of 1280
    r->SizeWindows(720, 1000); // resized live, still tall: the band follows
    EXPECT_DOUBLE_EQ(WebLayoutResizer::midpoint, 1 - 0.5625 * 720 / 1000.0);
    r->SizeWindows(1280, 720);
    EXPECT_FALSE(WebLayoutResizer::isTall);
    // A wide screen has no band, so the split point goes back to 0.
    EXPECT_EQ(WebLayoutResizer::midpoint, 0);
    // Only a switch between wide and tall is signalled. The resize from 1280 to 1000 high moved
    // the band without one.
    EXPECT_EQ(turned, 2);
    WebLayoutResizer::ResetForTests();
}
