/*
 * Turns a runner's record into the plain structs the drawing code takes, with colours passing
 * through one filter and state flags such as mare, gone and boosted worked out on the way.
 */
#include "art/RunnerLookData.h"

#include "model/RunnerData.h"

namespace qm::art {

namespace {

void take(QColor &slot, const QColor &c)
{
    // The colour is rebuilt from red, green and blue alone, so a translucent colour comes out
    // fully opaque.
    if (c.isValid())
        slot = QColor(c.red(), c.green(), c.blue());
}

} // namespace

RunnerLook lookOf(const RunnerData &runner, int number, int fxID)
{
    RunnerLook l;
    take(l.col1, runner.col1);
    take(l.col2, runner.col2);
    take(l.col3, runner.col3);
    take(l.col4, runner.col4);
    take(l.col5, runner.col5);
    l.saddle = runner.saddle;
    l.number = number;
    l.fxID = fxID;
    l.special = specialForFx(fxID);
    l.boosters = runner.boosters;
    return l;
}

PortraitLook portraitLookOf(const RunnerData &runner)
{
    PortraitLook l;
    take(l.col1, runner.col1);
    take(l.col2, runner.col2);
    l.mare = runner.gender == 1;
    l.group = runner.group;
    l.gone = runner.alive == 0 || runner.alive == 2;
    l.boosted = runner.boosters > 0;
    return l;
}

} // namespace qm::art
