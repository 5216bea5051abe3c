#include <gtest/gtest.h>

#include <QQuickItem>

#include "platform/Clock.h"
#include "ui/Panel.h"

using namespace qm;

// A panel takes no click for a moment after it comes up under the pointer: when it opens, and
// when the panel above it closes and so uncovers it.
class PanelClickGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setFixed(1'800'000'000'000LL);
        for (Panel *p : {&lower, &upper, &elsewhere}) {
            auto *v = new QQuickItem(p == &elsewhere ? &otherLayer : &layer);
            p->setView(v);
        }
        lower.show();
        upper.show();
        elsewhere.show();
        Clock::advanceMs(1000); // none of them is fresh any more
    }
    void TearDown() override { Clock::useSystem(); }

    QQuickItem layer, otherLayer;
    Panel lower, upper, elsewhere; // upper's view is stacked above lower's
};

TEST_F(PanelClickGuardTest, FreshlyShownOrUncoveredPanelsWaitBeforeTakingAClick)
{
    EXPECT_FALSE(lower.justShown());
    EXPECT_FALSE(upper.justShown());

    upper.hide();
    Clock::advanceMs(Panel::clickGuardMs - 1);
    EXPECT_TRUE(lower.justShown()) << "uncovered under the pointer";
    EXPECT_FALSE(elsewhere.justShown()) << "another layer was not covered";
    Clock::advanceMs(1);
    EXPECT_FALSE(lower.justShown());

    upper.show();
    EXPECT_TRUE(upper.justShown());
    Clock::advanceMs(Panel::clickGuardMs);
    EXPECT_FALSE(upper.justShown());

    // A panel below closing uncovers nothing above it.
    lower.hide();
    EXPECT_FALSE(upper.justShown());
    EXPECT_FALSE(lower.justShown()) << "a hidden panel takes no click at all";
}
