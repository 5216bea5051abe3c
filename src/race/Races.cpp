/*
 * Runs the race view as a cycle: fetch the next race, wait or count down, run it, show the finish,
 * fetch again. GotRace sorts each answer; an open race goes to a timed poll, a decided one to
 * RaceStartCountdown and StartRace. From there StepClock moves the runners along one race clock,
 * with photo pauses, until AllRunnersCrossed, while onTick does the camera and animation after it
 * in the frame. A replay borrows the same track and clock and keeps the live poll pending behind
 * it. The runners vector owns the runners; processRunners and runnerOrder only point into it, so
 * the clock must stop before the runners go.
 */
#include "race/Races.h"

#include <algorithm>
#include <cmath>

#include <QMetaMethod>

#include "art/ArtLibrary.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/WebLinks.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Tweens.h"
#include "platform/UrlOpener.h"
#include "race/CameraModes.h"
#include "race/RaceUIPanel.h"
#include "race/WeatherController.h"
#include "ui/common/ConnectionBanner.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "ui/common/Tutorial.h"
#include "util/Utils.h"
#include "protocol/RaceScripts.h"
#include "protocol/ServicesScripts.h"

namespace qm {

Races::Races()
{
    // The tweens move the runners first in each frame; the camera step comes after.
    // The race clock steps with the tweens (so the start countdown hands over within the frame).
    connect(&Tweens::instance(), &Tweens::advanced, this, &Races::StepClock);
    connect(&FrameTicker::instance(), &FrameTicker::tick, this, &Races::onTick);
    m_countdown.setObjectName(QStringLiteral("raceStartCountdown"));
    // Each poll arms the timer anew, so one deadline leads to one request.
    m_pollTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &Races::PollIfDue);
    hide();
}

void Races::setInfoPanel(RaceUIPanel *panel)
{
    m_info = panel;
}

QString Races::phaseName() const
{
    // Indexed by the value of the phase, so the texts must keep the order of the enum and cover
    // all of it.
    static const char *names[] = {"Closed", "Fetching", "Waiting", "Counting down", "Racing", "Photo pause", "Finished"};
    return QString::fromLatin1(names[int(phase)]);
}

void Races::setPhase(Phase p)
{
    if (phase == p)
        return;
    // Set before the signal, because listeners such as the cash display read the phase back while
    // handling it.
    phase = p;
    emit phaseChanged();
}

float Races::trackLength() const
{
    return race ? float(race->raceLength) * Config::raceLengthScale : 0.0f;
}

int Races::followMode() const
{
    return CameraModes::instance()->followMode;
}

void Races::setScreenAspect(float aspect)
{
    // Written as a negated comparison so that NaN is refused too; the second test catches
    // infinity. A bad aspect keeps the last good width.
    if (!(aspect > 0.1f) || !std::isfinite(aspect))
        return;
    camWidth = camHeight * aspect;
    WeatherController::screenAspect = aspect;
}

// ---- opening ------------------------------------------------------------------------------

void Races::Init()
{
    // Must come before GetNextRace, which leaves the phase alone while a replay is on.
    EndReplay();
    Navigator::instance()->close(QStringLiteral("Stables"));
    Navigator::instance()->close(QStringLiteral("MapPanel"));
    // The wait after a finished race would otherwise end later and ask for the next race a second
    // time.
    Tweens::instance().cancel(resultsWaitKey);
    camHeight = 2 * orthographicSize;
    PositionCamera(0);
    // Opened again over a race in progress: the old runners go with their timers, and the
    // answer sets the race up afresh (the timeline must never step runners that are gone).
    ClearCurrentRace();
    // With no race set, GotRace treats the answer as new and builds everything, even if the server
    // names the same race again.
    race = nullptr;
    GetNextRace();
}

// Same preparation as Init, but the race answer is already at hand, so it goes straight to GotRace
// without a request.
void Races::InitWithRace(const Json &j)
{
    EndReplay();
    Navigator::instance()->close(QStringLiteral("Stables"));
    Navigator::instance()->close(QStringLiteral("MapPanel"));
    Tweens::instance().cancel(resultsWaitKey);
    camHeight = 2 * orthographicSize;
    PositionCamera(0);
    ClearCurrentRace();
    race = nullptr;
    GotRace(j);
}

void Races::GetNextRace()
{
    ConnectionBanner::instance()->CancelWaiting(); // this is the try
    // During a replay the phase describes the replay, so a live request in the background must not
    // change it.
    if (!m_replaying)
        setPhase(Phase::Fetching);
    GameManager::instance()->RequestAPI(
        QString(proto::race::GetNextRace), [this](const Json &j) { GotRace(j); }, [this] { NextRaceFailed(); },
        race == nullptr, {}, true);
}

void Races::NextRaceFailed()
{
    // The cycle has no other trigger: without a new try the view would stay empty for good.
    if (phase != Phase::Fetching)
        return; // closed (or set up otherwise) meanwhile
    // The banner gets the retry as a callback, which leads back through GetNextRace and its
    // cancelling of the wait.
    ConnectionBanner::instance()->Failed([this] { GetNextRace(); });
}

void Races::GotRace(const Json &j)
{
    // Any of these keys means there is no race to show for this player: the view closes and
    // AirportNew opens in its place.
    if (j.has("sesslost") || j.has("nocountry") || j.has("gamestatus")) {
        Close();
        Navigator::instance()->open(QStringLiteral("AirportNew"));
        return;
    }
    RacePtr r = RaceData::Create(QString(), j);
    if (!r) {
        // Nothing usable in the answer: stay where we are, like a failed request.
        qCWarning(lcRace) << "next race answer without a race; trying again";
        NextRaceFailed();
        return;
    }
    // Races are compared as objects here and below, not by id. A live race with status below 3 is
    // still open, so the replay may go on.
    if (m_replaying && r != race && r->status < 3) {
        LiveAnswerDuringReplay(r);
        return;
    }
    if (m_replaying && r != race)
        EndReplay(); // the live race is about to run: it takes the track
    // Main navigation is hidden for an instant race and shown for the others.
    if (m_info) {
        if (r->raceType != QLatin1String("instant"))
            m_info->ShowMainNaveButtons();
        else
            m_info->HideMainNaveButtons();
    }

    GameManager *gm = GameManager::instance();
    // A different race, or none on the track, means a full setup. The remaining branches handle a
    // fresh answer about the race already shown and keep its runners if the field is the same.
    if (r != gm->currentRace || !race) {
        ClearCurrentRace();
        gm->currentRace = r;
        race = r;
        SetupRace();
        // Comes after SetupRace, which calls the panel's Init; the card is then filled on a reset
        // panel.
        if (m_info)
            m_info->UpdateRaceInfo();
    } else if (r->status == 3) {
        // A race first seen while still open for entries came without its field: build the
        // runners now that the card has them, or the race would run with nobody on the track.
        if (!SameField())
            SetupRaceElements();
        RaceStartCountdown(float(r->timeToRace));
    } else {
        // Still open: the field may have changed since the last answer, the countdown takes the
        // new time, and another poll follows.
        if (!SameField())
            SetupRaceElements();
        startVisibleCountdown(r->timeToRace);
        SchedulePoll();
    }
    showCountdown(true);
    Tutorial::instance()->CheckForStep();
}

bool Races::SameField() const
{
    // Compares both size and order, since barrier and start position come from a runner's place in
    // the list. A changed order therefore counts as a new field.
    if (!race || runners.size() != race->horses.size())
        return false;
    for (size_t i = 0; i < runners.size(); ++i)
        if (runners[i]->runnerData != race->horses[i])
            return false;
    return true;
}

// The phase is set here and not in SchedulePollFor, so that a poll armed behind a replay leaves
// the replay's phase alone.
void Races::SchedulePoll()
{
    SchedulePollFor(race);
    setPhase(Phase::Waiting);
}

void Races::SchedulePollFor(const RacePtr &r)
{
    // Aims at a little before the start, with a random part that spreads the requests of many
    // players. With 60 seconds to go and a draw of 5 this gives 60 - 25 + 5 = 40 seconds.
    int delay = r ? r->timeToRace - 25 + randomInt(5, 9) : 0;
    // A race still taking bets is decided only when betting closes: ask just after that rather
    // than on every frame until then.
    if (r && r->status == 2 && delay < 1)
        delay = std::max(1, r->timeToRace - int(std::floor(r->BettingClosesBefore())) + 1);
    // The deadline is kept as clock time and widened to 64 bits before multiplying. The timer is
    // capped at one hour; PollIfDue arms it again for whatever remains.
    m_pollDueMs = Clock::nowMs() + qint64(delay) * 1000;
    m_pollTimer.start(int(std::clamp<qint64>(m_pollDueMs - Clock::nowMs(), 0, 3600'000)));
    qCDebug(lcRace) << "next poll in" << delay << "s";
}

void Races::CancelPoll()
{
    // A negative deadline means no poll is pending; PollIfDue and onTick both test for it.
    m_pollDueMs = -1;
    m_pollTimer.stop();
}

// Reached from the timer and from onTick. Whichever comes first clears the deadline, so the other
// finds nothing to do.
void Races::PollIfDue()
{
    if (m_pollDueMs < 0)
        return;
    if (Clock::nowMs() < m_pollDueMs) { // the clock moved otherwise than the timer
        m_pollTimer.start(int(std::clamp<qint64>(m_pollDueMs - Clock::nowMs(), 0, 3600'000)));
        return;
    }
    CancelPoll();
    GetNextRace();
}

void Races::SetupRace()
{
    // Has to come first: it cancels the start countdown and the poll, one of which is armed below.
    SetupRaceElements();
    startVisibleCountdown(race->timeToRace);
    if (race->status > 2)
        RaceStartCountdown(float(race->timeToRace));
    else
        SchedulePoll();
}

// Resets the track for the current race and builds its runners, gates and scenery. It leaves
// nothing scheduled, so callers must start a countdown or a poll afterwards.
void Races::SetupRaceElements()
{
    if (m_info)
        m_info->Init();
    tracking = false;
    Tweens &tw = Tweens::instance();
    tw.cancel(countdownKey);
    tw.cancel(resultsWaitKey);
    // The clock must stand before AddRunners destroys the old runners: processRunners still points
    // to them until it is cleared or StartRace refills it.
    StopClock();
    CancelPoll();

    PositionCamera(0);
    groundX = 0;
    runnersOverLine = 0;
    raceClock = 0;
    finishLineX = trackLength() + 139;
    hideRunningOrder();

    AddRunners();
    // Rebuilt right after AddRunners, because the old pointers refer to runners that are gone.
    runnerOrder.clear();
    for (auto &r : runners)
        runnerOrder.push_back(r.get());

    // Seeded by the race name, so setting up the same race again uses the same seed. The remainder
    // keeps the id within the range of an int.
    RaceBackground::GenerateScenery(Utils::GetSeedFromString(race->raceName), int(race->raceID % 20000), race->raceLength,
                                    race->trackStyle, camWidth, camHeight);
    billboard = randomInt(0, art::billboardCount() - 1);
    gates.assign(runners.size(), BarrierGate{});
    for (BarrierGate &g : gates)
        g.CloseGates();
    // Barriers count from one, so zero means the player has no runner here. With several, the
    // first in barrier order is taken.
    int mine = 0;
    for (const auto &r : runners)
        if (mine == 0 && r->runnerData && IsPlayersRunner(r->runnerData))
            mine = r->barrier;
    CameraModes::instance()->InitPosition(int(runners.size()), mine);
    ShowPlayerName();
    show();
    emit raceSetUp();
    emit overlayChanged();
}

// Builds one runner per horse on the card. Place, barrier and drawing layer come from the slot
// index, so an empty slot leaves its barrier free instead of moving the others up.
void Races::AddRunners()
{
    runners.clear();
    const auto &horses = race->horses;
    for (size_t i = 0; i < horses.size(); ++i) {
        const RunnerPtr &h = horses[i];
        if (!h)
            continue;
        RunnerRaceDataPtr rrd = h->GetRunnerRaceData(race->raceID);
        const int fx = rrd ? rrd->fxID : 0;
        auto runner = std::make_unique<TrackRunner>(this, TemplateForFx(fx));
        const float fi = float(i);
        // Each slot stands a little further back and lower. Slot 2 gets x = 150 - 33.5 = 116.5, y
        // = 26 - 53.6 = -27.6, barrier 3 and layer 15.
        runner->x = 150 - 16.75f * fi;
        runner->y = 26 - 26.8f * fi;
        runner->z = 10;
        runner->name = h->name;
        runner->runnerData = h;
        runner->barrier = int(i) + 1;
        runner->SetLayer(7 + 4 * int(i));

        RunnerColours c{h->col1, h->col2, h->col3, h->col4, h->col5, h->saddle, h->boosters};
        runner->look = ColorRunner(c, fx, runner->barrier, art::saddlePatternCount());
        art::RunnerLook &a = runner->artLook;
        a.col1 = h->col1, a.col2 = h->col2, a.col3 = h->col3, a.col4 = h->col4, a.col5 = h->col5;
        a.saddle = runner->look.saddlePicture;
        a.number = runner->barrier;
        a.special = art::specialForFx(fx);
        a.fxID = fx;
        a.boosters = h->boosters;
        // The key is derived from the look, so all the fields above must be filled in first.
        runner->artKey = a.key();
        runner->Show();
        // Only the owning pointer moves; the runner stays at its address, so raw pointers to it
        // survive growth of the vector.
        runners.push_back(std::move(runner));
    }
}

// Takes down everything that could still touch the runners, then the runners themselves. The race
// pointer stays; callers that want a fresh setup clear it themselves.
void Races::ClearCurrentRace()
{
    Tweens::instance().cancel(countdownKey);
    // The clock steps the runners: it must not outlive them.
    StopClock();
    CancelPoll();
    horsesRunning.Stop();
    processRunners.clear();
    runnerOrder.clear();
    runners.clear();
    // With tracking off, UpdateStrip builds an empty list and so clears the strip.
    tracking = false;
    UpdateStrip();
}

// ---- countdown and race -------------------------------------------------------------------

void Races::RaceStartCountdown(float seconds)
{
    // The race is decided, so there is nothing left to ask for until it is over.
    CancelPoll();
    setPhase(Phase::CountingDown);
    // The tween has no step function and serves purely as a timer whose end starts the race. A
    // time that is not finite starts it with a duration of zero.
    Tweens::instance().start(countdownKey, 0, 1, std::isfinite(seconds) ? seconds : 0.0f, {}, [this] { StartRace(); });
}

void Races::StartRace()
{
    showCountdown(false);
    for (BarrierGate &g : gates)
        g.OpenGates();
    SoundEffectPlayer::instance()->PlayGatesOpen();
    horsesRunning.volume = 0.25f;
    horsesRunning.Play();
    tracking = true;

    processRunners.clear();
    for (auto &r : runners) {
        // A runner without data for this race keeps the default timing and still takes part.
        TrackRunner::Timing t;
        if (RunnerRaceDataPtr rrd = r->runnerData ? r->runnerData->GetRunnerRaceData(race->raceID) : nullptr) {
            t.totalTime = rrd->totalTime;
            t.jump = rrd->jump;
            t.scenario = rrd->scenario;
        }
        r->StartJump(t, race->raceLength);
        processRunners.push_back(r.get());
    }
    // Fastest first, so runners that cross within the same step are handled in finishing order.
    // FinishLeadInTime reads the winner from the front, and the slowest time comes from the back.
    std::stable_sort(processRunners.begin(), processRunners.end(),
                     [](const TrackRunner *a, const TrackRunner *b) { return a->timing.totalTime < b->timing.totalTime; });
    const float T = processRunners.empty() ? 0.0f : std::max(0.0f, processRunners.back()->timing.totalTime);
    raceClock = 0;
    setPhase(Phase::Racing);
    // The race goes on four seconds past the slowest runner: a slowest time of 92.5 gives a length
    // of 96.5. Live races run at normal speed whatever replay speed was chosen.
    clock.Start(double(T) + 4, m_replaying ? m_replaySpeed : 1.0f);
    // Makes StepClock skip its first step, whose elapsed time belongs to the frame before the
    // start.
    m_clockFresh = true;
    FrameTicker::instance().hold(&clock);
    emit playbackChanged();
}

// May be called again on a stopped clock, as Close does after ClearCurrentRace. It pairs the
// release with the hold taken in StartRace.
void Races::StopClock()
{
    clock.Stop();
    m_clockFresh = false;
    m_scrubbing = false;
    FrameTicker::instance().release(&clock);
}

// One step of the race per frame: a photo hold uses up the time first, then a drag stops it, and
// only then do clock and runners advance.
void Races::StepClock(double dt)
{
    if (!clock.running())
        return;
    if (m_clockFresh) {
        m_clockFresh = false;
        return;
    }
    // The step that ends the hold still returns here, so the field moves again from the next
    // frame.
    if (clock.holding()) {
        if (clock.AdvanceHold(dt))
            ResumeRace();
        return;
    }
    if (m_scrubbing)
        return; // the player holds the race at the moment dragged to
    // Remembered so that playbackChanged goes out only when slow motion switches, not on each
    // frame.
    const bool slow = clock.slowMotion();
    clock.Advance(dt);
    StepTimeline(float(clock.time()));
    if (!clock.running())
        return; // the race was cleared by what a crossing set off
    // A crossing in this very step may have started a photo hold; the race then finishes after the
    // hold.
    if (clock.atEnd() && !clock.holding()) {
        StopClock();
        AllRunnersCrossed();
        return;
    }
    UpdateSlowMotion();
    if (slow != clock.slowMotion())
        emit playbackChanged();
}

void Races::StepTimeline(float clock)
{
    raceClock = clock;
    crossed = false;
    // Crossings can pause the race inside this loop; the list itself stays as it is.
    for (TrackRunner *r : processRunners)
        r->UpdatePosition(clock);
}

void Races::RunnerCrossed(TrackRunner &runner)
{
    // The caption is made before CrossFinishLine counts this runner, hence the plus one. It must
    // also be ready before the photo phase is announced.
    m_photoCaption = Utils::Placing(runnersOverLine + 1) + QStringLiteral("  ") + QString::number(runner.barrier)
        + QLatin1Char(' ') + runner.name;
    m_photoBarrier = runner.barrier;
    CrossFinishLine();
    if (tracking) {
        qCDebug(lcRace) << "crossed" << runner.barrier << "x" << runner.x << "line" << finishLineX;
        UpdateRaceBackground();
    }
}

void Races::CrossFinishLine()
{
    ++runnersOverLine;
    const int field = int(runners.size());
    // The first three get a photo, but not the last of the field: with three runners, only first
    // and second do.
    if (runnersOverLine <= 3 && runnersOverLine < field) {
        SoundEffectPlayer::instance()->PlayCamera();
        PauseRace();
    }
    // The gallop fades by 0.15 with each runner home and stops at silence.
    horsesRunning.volume = std::max(0.0f, horsesRunning.volume - 0.15f);
}

// Clock, runners, gallop sound and phase are halted together; ResumeRace undoes all four.
void Races::PauseRace()
{
    // The clock stands still for the photo: the pause changes no finishing time.
    clock.Hold(photoPauseSeconds);
    for (auto &r : runners)
        r->PauseRun();
    horsesRunning.paused = true;
    setPhase(Phase::PhotoPause);
}

void Races::ResumeRace()
{
    clock.ClearHold();
    for (auto &r : runners)
        r->ResumeRun();
    horsesRunning.paused = false;
    // Guarded so that a resume outside the photo phase cannot switch the phase to Racing.
    if (phase == Phase::PhotoPause)
        setPhase(Phase::Racing);
}

void Races::AllRunnersCrossed()
{
    // The replay is over; a live poll still pending brings the next race as usual.
    StopClock();
    // Ends the replay flag before the phase changes, so listeners to Finished already see a live
    // view.
    EndReplay();
    setPhase(Phase::Finished);
    horsesRunning.Stop();
    // A connected receiver takes over from here, and no timer for the next race is set.
    if (isSignalConnected(QMetaMethod::fromSignal(&Races::resultsWanted))) {
        emit resultsWanted(race, 1);
        return;
    }
    // Until the results panel exists the cycle waits as long as it would show, then goes on.
    if (race && race->raceType != QLatin1String("instant"))
        Tweens::instance().delay(resultsWaitKey, 20, [this] { GetNextRace(); });
}

// ---- camera -------------------------------------------------------------------------------

void Races::PositionCamera(float x)
{
    // The negated test sends NaN to zero along with negative values, so the view does not go left
    // of the start.
    if (!(x > 0) || !std::isfinite(x))
        x = 0;
    // The x passed in is the left edge of the view. With a width of 1600 and x at 400, the view
    // shifts by -(800 + 400) = -1200.
    viewX = -(camWidth * 0.5f + x);
    currentX = x;
}

// Moves the camera and everything that depends on it: ground, scenery, weather, strip, running
// order and gallop volume. Runs each visible frame while tracking, and once after a seek.
void Races::UpdateRaceBackground()
{
    const float last = trackLength() - 1;
    const int mode = followMode();
    float focus = 0;
    if (tracking) {
        // Mode n follows the nth runner in barrier order. Mode 0, or a number beyond the field,
        // follows whoever is furthest ahead.
        if (mode >= 1 && size_t(mode) <= runners.size()) {
            focus = runners[size_t(mode - 1)]->x;
        } else {
            for (auto &r : runners)
                focus = std::max(focus, r->x);
        }
        focus = std::min(focus, last);
    } else if (runnersOverLine > 0) {
        focus = last;
    }
    // The leader sits at 65 percent of the width, leaving more room for the field behind; a
    // followed runner is centred. With a width of 1600 and focus at 5000, the left edge is 3960.
    PositionCamera(focus - camWidth * (mode == 0 ? 0.65f : 0.5f));

    // The ground moves in whole tiles: with tiles 500 wide, a left edge of 1270 puts it at 1000.
    const float gx = std::floor(currentX / groundTileWidth) * groundTileWidth;
    if (gx != groundX)
        groundX = gx;
    RaceBackground::DisplayScenery(camWidth, viewX);
    WeatherController::instance()->FollowCamera(viewX);

    UpdateStrip();
    // On the last 1000 units the order makes way for the finish. Returning here also keeps
    // AdjustRunningVolume from overwriting the fading volume set at each crossing.
    if (focus > trackLength() - 1000) {
        hideRunningOrder();
        return;
    }
    std::stable_sort(runnerOrder.begin(), runnerOrder.end(), [](const TrackRunner *a, const TrackRunner *b) { return a->x > b->x; });
    GameSettings *gs = GameManager::instance()->gameSettings;
    if (!gs || gs->gameSound)
        AdjustRunningVolume();
    std::vector<TrackRunner *> first(runnerOrder.begin(), runnerOrder.begin() + std::min<size_t>(4, runnerOrder.size()));
    showRunningOrder(first);
}

// Louder the closer the field runs together: three runners within half a screen of the leader give
// 0.25 + 0.3 = 0.55. Needs runnerOrder sorted, as the front is taken as the leader.
void Races::AdjustRunningVolume()
{
    if (runnerOrder.empty())
        return;
    const float lead = runnerOrder.front()->x;
    float v = 0.25f;
    for (size_t i = 1; i < runnerOrder.size(); ++i)
        if (lead - runnerOrder[i]->x < camWidth * 0.5f)
            v += 0.1f;
    horsesRunning.volume = std::min(v, 1.0f);
}

// ---- replay, close, small interfaces --------------------------------------------------------

void Races::ReplayRace(const RacePtr &r)
{
    if (!r || r->status != 4)
        return;
    // The live cycle goes on behind the replay: remember the race it was waiting for and when
    // to ask about it next (asking now when nothing was pending).
    if (race && race != r && race->status < 4)
        m_liveRace = race;
    // Read before ClearCurrentRace, which cancels the poll. It is put back at the end because the
    // setup and the start countdown cancel it as well.
    const qint64 pollDue = pollPending() ? m_pollDueMs : Clock::nowMs();
    // Written into the race object itself, so the race carries the short replay countdown from now
    // on.
    r->timeToRace = replayCountdown;
    ClearCurrentRace();
    m_replaySpeed = 1;
    if (!m_replaying) {
        m_replaying = true;
        emit replayChanged();
    }
    GameManager::instance()->currentRace = r;
    race = r;
    SetupRaceElements();
    if (m_info)
        m_info->UpdateRaceInfo();
    showCountdown(true);
    startVisibleCountdown(replayCountdown);
    RaceStartCountdown(float(replayCountdown));
    m_pollDueMs = pollDue;
    m_pollTimer.start(int(std::clamp<qint64>(m_pollDueMs - Clock::nowMs(), 0, 3600'000)));
}

void Races::SetReplaySpeed(float speed)
{
    // Accepts only speeds from the fixed list, which makes the exact float comparison sound. A
    // speed chosen during the countdown is kept for StartRace.
    if (!m_replaying || std::find(replaySpeeds.begin(), replaySpeeds.end(), speed) == replaySpeeds.end())
        return;
    m_replaySpeed = speed;
    clock.setSpeed(speed);
    emit playbackChanged();
}

// Seeking needs a replay with its clock running, so the start countdown and the time after the
// finish are excluded.
bool Races::CanSeek() const
{
    return m_replaying && tracking && clock.running();
}

void Races::SeekRace(float t)
{
    if (!CanSeek())
        return;
    if (clock.holding())
        ResumeRace(); // the photo belongs to the moment left behind
    clock.Seek(double(t));
    // Read back from the clock so that the runners are placed at the time it actually holds.
    raceClock = float(clock.time());
    int over = 0;
    for (auto &r : runners) {
        r->PlaceAt(raceClock);
        over += r->crossedLine ? 1 : 0;
    }
    // Counted afresh, because a jump back puts runners before the line again and PlaceAt fires no
    // photo for those passed over.
    runnersOverLine = over;
    // Cleared first, since UpdateSlowMotion keeps slow motion on once it has begun; after a jump
    // it must be judged anew.
    clock.setSlowMotion(false);
    UpdateSlowMotion();
    UpdateRaceBackground();
    emit playbackChanged();
    emit frameChanged();
}

// While this flag is set StepClock leaves the time alone, so the race moves only through SeekRace.
// A photo pause is dropped, or its hold would run on under the drag.
void Races::BeginScrub()
{
    if (!CanSeek() || m_scrubbing)
        return;
    m_scrubbing = true;
    if (clock.holding())
        ResumeRace();
    emit playbackChanged();
}

void Races::EndScrub()
{
    if (!m_scrubbing)
        return;
    m_scrubbing = false;
    emit playbackChanged();
}

// The moment shortly before the winner finishes, but not before the start. Relies on
// processRunners being sorted by time.
float Races::FinishLeadInTime() const
{
    if (processRunners.empty())
        return 0;
    return std::max(0.0f, processRunners.front()->timing.totalTime - finishLeadIn);
}

bool Races::SkipGoesToEnd() const
{
    // The small tolerance absorbs float rounding after a seek to the lead-in, so a second skip
    // goes on to the end instead of repeating the first.
    return clock.running() && clock.time() + 1e-3 >= double(FinishLeadInTime());
}

void Races::SkipToFinish()
{
    if (!m_replaying)
        return;
    if (phase == Phase::CountingDown && race) {
        // Without this the countdown would still run out and start the race a second time.
        Tweens::instance().cancel(countdownKey);
        StartRace();
    }
    if (!CanSeek())
        return;
    SeekRace(SkipGoesToEnd() ? float(clock.length()) : FinishLeadInTime());
}

// Slow motion is for a close finish in a replay: the leader is near the line with the second no
// more than a horse length behind, and fewer than two have crossed.
void Races::UpdateSlowMotion()
{
    bool on = false;
    if (m_replaying && runners.size() >= 2 && runnersOverLine < 2) {
        if (clock.slowMotion()) {
            on = true; // until the second is over the line
        } else {
            float first = -1e30f, second = -1e30f;
            // Finds the two largest positions in one pass: for 500, 480, 490 the second goes from
            // 480 to 490. A new leader pushes the old one down to second.
            for (const auto &r : runners) {
                if (r->x > first)
                    second = first, first = r->x;
                else if (r->x > second)
                    second = r->x;
            }
            const float scale = Config::raceLengthScale;
            // Negative once the leader is over the line, which still counts as near.
            const float toLine = trackLength() - 1 - first;
            on = toLine <= slowMotionStretchMetres * scale && first - second <= horseLengthMetres * scale;
        }
    }
    clock.setSlowMotion(on);
}

void Races::ToggleStrip()
{
    // Changes only the wish to see the strip; UpdateStrip keeps the lines current either way.
    m_stripWanted = !m_stripWanted;
    emit stripChanged();
}

void Races::UpdateStrip()
{
    QStringList lines;
    if (tracking && !runners.empty()) {
        std::vector<const TrackRunner *> order;
        for (const auto &r : runners)
            order.push_back(r.get());
        // Over the line, the order is the order of crossing (the fastest time first).
        auto time = [](const TrackRunner *r) { return r->timing.totalTime; };
        // Runners over the line come before those still running. The former are ranked by time
        // because their positions no longer tell who finished first.
        std::stable_sort(order.begin(), order.end(), [&](const TrackRunner *a, const TrackRunner *b) {
            if (a->crossedLine != b->crossedLine)
                return a->crossedLine;
            return a->crossedLine ? time(a) < time(b) : a->x > b->x;
        });
        const float line = finishInRunnerLayer();
        for (size_t i = 0; i < order.size(); ++i) {
            const TrackRunner *r = order[i];
            const QString mark = IsPlayersRunner(r->runnerData) ? QStringLiteral("\u2605 ") : QString();
            // A finished runner shows its placing, the others the rounded metres to go, not below
            // zero.
            const QString gap = r->crossedLine
                ? Utils::Placing(int(i) + 1)
                : QStringLiteral("%1 m").arg(std::max(0, int(std::lround((line - r->x) / Config::raceLengthScale))));
            // The tab lets OnlyDistancesMoved split the gap from the rest. Name and gap go in with
            // one call, so a percent sign and digit in a name are not taken for a placeholder.
            lines << QStringLiteral("%1. %2%3 %4\t%5").arg(i + 1).arg(mark).arg(r->barrier).arg(r->name, gap);
        }
    }
    if (lines != m_strip && !OnlyDistancesMoved(m_strip, lines, FrameTicker::instance().frameTime() - m_stripAt)) {
        m_stripAt = FrameTicker::instance().frameTime();
        m_strip = lines;
        emit stripChanged();
    }
}

// A new order or a placing shows at once; distances alone move a few times a second, so the
// strip is redrawn that often rather than on every frame.
bool Races::OnlyDistancesMoved(const QStringList &was, const QStringList &now, double secondsSince)
{
    if (secondsSince >= 0.5 || was.size() != now.size())
        return false;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const qsizetype a = was[i].indexOf(QLatin1Char('\t')), b = now[i].indexOf(QLatin1Char('\t'));
        // From "1. 4 Star" with 120 m to the same with 118 m, only the distance moved. A placing
        // does not end in " m", so a finish shows at once.
        if (was[i].left(a) != now[i].left(b) || !was[i].endsWith(QLatin1String(" m")) || !now[i].endsWith(QLatin1String(" m")))
            return false;
    }
    return true;
}

void Races::LiveAnswerDuringReplay(const RacePtr &r)
{
    // Keeps the live race for the offer text and arms its next poll, while the replay's track and
    // phase stay untouched.
    m_liveRace = r;
    SchedulePollFor(r);
    UpdateLiveOffer();
}

// Drops the replay state and its playback settings but leaves race, runners and poll alone.
// Callers decide what happens to the track.
void Races::EndReplay()
{
    if (!m_replaying)
        return;
    m_replaying = false;
    m_liveRace = nullptr;
    m_replaySpeed = 1;
    m_scrubbing = false;
    clock.setSpeed(1);
    clock.setSlowMotion(false);
    emit playbackChanged();
    emit replayChanged();
    // With the replay flag off this yields no text, so the offer disappears.
    UpdateLiveOffer();
}

void Races::WatchLive()
{
    if (!m_replaying)
        return;
    // Done first, so that GetNextRace sets the fetching phase; the pending poll goes because this
    // request takes its place.
    EndReplay();
    CancelPoll();
    GetNextRace();
}

bool Races::IsPlayersRunner(const RunnerPtr &h)
{
    return IsPlayersRunner(GameManager::instance()->currentRace, h);
}

bool Races::IsPlayersRunner(const RacePtr &r, const RunnerPtr &h)
{
    GameManager *gm = GameManager::instance();
    // Zero stands for no player and is excluded below, or horses without an owner would count as
    // the player's.
    const int64_t me = gm->player ? gm->player->id : 0;
    // A stable record counts until a card names another owner (a horse sold since).
    return h && ((me != 0 && h->owner == me) || (h->mine && h->owner <= 0) || (r && r->hasHorse == h->id));
}

bool Races::HasPlayersHorse(const RacePtr &r)
{
    if (!r)
        return false;
    // The card can name the player's horse before its field is listed, so this is asked before
    // going through the horses.
    if (r->hasHorse > 0)
        return true;
    for (const RunnerPtr &h : r->horses)
        if (IsPlayersRunner(r, h))
            return true;
    return false;
}

void Races::UpdateLiveOffer()
{
    QString text;
    if (m_replaying && m_liveRace && m_liveRace->startAtMs > 0 && HasPlayersHorse(m_liveRace)) {
        // Rounds up to whole seconds: 4200 ms left reads as 5, and nothing is offered once the
        // start is reached. The text changes once a second although it is built each frame.
        const qint64 left = (m_liveRace->startAtMs - Clock::nowMs() + 999) / 1000;
        if (left > 0 && left <= liveOfferSeconds)
            text = QStringLiteral("Your horse runs in %1 s \u2014 watch live").arg(left);
    }
    if (text != m_liveOffer) {
        m_liveOffer = text;
        emit liveOfferChanged();
    }
}

// Takes down race, panel, scenery and timers, then reports the closed phase and opens the map.
// Race pointers are cleared before the phase signal, so listeners find no race.
void Races::Close()
{
    EndReplay();
    PositionCamera(0);
    groundX = 0;
    runnersOverLine = 0;
    ClearCurrentRace();
    if (m_info)
        m_info->Close();
    RaceBackground::Destroy();
    StopClock();
    Tweens::instance().cancel(resultsWaitKey);
    race = nullptr;
    GameManager::instance()->currentRace = nullptr;
    showCountdown(false);
    hideRunningOrder();
    hide();
    setPhase(Phase::Closed);
    // Stops a pending retry, which would otherwise fetch a race for a closed view.
    ConnectionBanner::instance()->Cancel();
    Navigator::instance()->open(QStringLiteral("MapPanel"));
}

void Races::UpdateTimers(float seconds)
{
    qCInfo(lcRace) << "race view was away for" << seconds << "s";
}

QString Races::BillboardAddress(int index)
{
    namespace site = proto::services::site;
    // Three of the billboards have a page; for the others ClickBillboard finds no address and
    // opens nothing.
    const char *page = index == 0 ? site::BillboardFeeds
                       : index == 5 ? site::BillboardSaddlery
                       : index == 6 ? site::BillboardFriends
                                    : nullptr;
    return page ? WebLinks::Url(page) : QString();
}

QString Races::PerformanceGuideURL()
{
    return WebLinks::Url(proto::services::site::WikiPoorPerformance);
}

void Races::ClickBillboard()
{
    const QString url = BillboardAddress(billboard);
    if (!url.isEmpty() && Platform::get().urls)
        Platform::get().urls->open(url);
}

void Races::OpenPerformanceGuide()
{
    if (Platform::get().urls)
        Platform::get().urls->open(PerformanceGuideURL());
}

void Races::BackKey()
{
    // Leaving the race this way is a sign-out, so it is asked first; the callback loads the Auth
    // scene.
    GameMessage::AskSignOut([] { GameManager::instance()->LoadScene(QStringLiteral("Auth")); });
}

void Races::ShowPlayerName()
{
    GameManager *gm = GameManager::instance();
    const QString n = gm->player ? gm->player->name : QString();
    if (n != playerNameValue) {
        playerNameValue = n;
        emit playerNameChanged();
    }
}

void Races::HideRaceElements(bool)
{
    hide();
}

double Races::photoFlash() const
{
    if (phase != Phase::PhotoPause)
        return 0;
    const double p = clock.holdProgress();
    // Starts at 0.85 and is gone after two fifths of the pause: at progress 0.2 it is 0.85 * 0.5 =
    // 0.425. Negative progress gives no flash.
    return p < 0 ? 0.0 : std::max(0.0, 0.85 * (1.0 - p * 2.5));
}

bool Races::slowFrames() const
{
    return Config::lowFPSDetected > 0;
}

QString Races::raceTitle() const
{
    // Joins the first two information lines into one: "A", "B", "C" becomes "A - B".
    return race ? race->GetRaceInfoLines().section(QLatin1Char('\n'), 0, 1).replace(QLatin1Char('\n'), QStringLiteral(" - "))
                : QString();
}

// ---- overlay fallbacks (until the race information panel takes them) ------------------------

void Races::startVisibleCountdown(int seconds)
{
    // An attached panel takes the countdown; the view's own one is used without a panel.
    if (m_info) {
        m_info->StartCountdown(seconds);
        return;
    }
    m_countdown.StartCountdown(Utils::GetTime() + seconds);
}

void Races::showCountdown(bool s)
{
    if (m_info) {
        if (s)
            m_info->ShowTimer();
        else
            m_info->HideTimer();
        // The view's own countdown stands in only while no race information panel shows one.
        s = false;
    }
    if (m_countdownShown != s) {
        m_countdownShown = s;
        emit overlayChanged();
    }
}

void Races::showRunningOrder(const std::vector<TrackRunner *> &first)
{
    if (m_info) {
        m_info->UpdateRunnerOrder(first);
        return;
    }
    QStringList names;
    for (const TrackRunner *r : first)
        names << QStringLiteral("%1  %2").arg(r->barrier).arg(r->name);
    if (names != m_runningOrder || !m_runningOrderShown) {
        m_runningOrder = names;
        m_runningOrderShown = true;
        emit overlayChanged();
    }
}

void Races::hideRunningOrder()
{
    if (m_info)
        m_info->HideOrder();
    // Checked even with a panel attached, since the view's own order may have been shown before
    // the panel came.
    if (m_runningOrderShown) {
        m_runningOrderShown = false;
        emit overlayChanged();
    }
}

// ---- per frame ------------------------------------------------------------------------------

void Races::onTick(double dt)
{
    // Looks at the deadline each frame too, so a clock that jumps ahead of the timer does not
    // delay the poll.
    if (m_pollDueMs >= 0 && Clock::nowMs() >= m_pollDueMs)
        PollIfDue();
    // The race clock moved the runners with the tweens; the camera step comes after.
    const double legs = clock.running() && !clock.holding() ? (m_scrubbing ? 0.0 : clock.rate()) : 1.0;
    // Polling above goes on while the view is hidden; animation, camera and frame timing below do
    // not.
    if (!isVisible())
        return;
    if (m_replaying)
        UpdateLiveOffer();
    FrameTimeWatch(dt);
    // The gallop keeps step with the playback speed.
    for (auto &r : runners)
        r->Animate(float(dt * legs));
    if (tracking)
        UpdateRaceBackground();
    emit frameChanged();
}

void Races::FrameTimeWatch(double dt)
{
    GameManager *gm = GameManager::current;
    // Frames during a pause or right after sleep say nothing about drawing speed.
    if ((gm && gm->isPaused) || FrameTicker::instance().afterSleep())
        return;
    // A moving average, so one long frame is forgiven: 0.2 s after a steady 0.0167 gives about
    // 0.035, below the limit of 0.05.
    smoothedFrameTime = smoothedFrameTime * 0.9f + float(dt) * 0.1f;
    // An average above 0.05 s means fewer than 20 frames a second. The effects are switched off
    // once, as the count then leaves zero.
    if (Config::lowFPSDetected == 0 && smoothedFrameTime > 0.05f) {
        qCInfo(lcRace) << "slow frames:" << smoothedFrameTime;
        Config::lowFPSDetected = 1;
        WeatherController::instance()->disableFX();
        emit overlayChanged();
    } else if (Config::lowFPSDetected > 0 && smoothedFrameTime > 0.1f) {
        ++Config::lowFPSDetected;
    }
}

void Races::ResetForTests()
{
    m_replaying = false;
    m_replaySpeed = 1;
    m_liveRace = nullptr;
    m_liveOffer.clear();
    ClearCurrentRace();
    Tweens::instance().cancel(resultsWaitKey);
    race = nullptr;
    if (GameManager::current)
        GameManager::current->currentRace = nullptr;
    // Detached before the calls below, so that they reset the view's own countdown and order
    // without touching the panel.
    m_info = nullptr;
    runnersOverLine = 0;
    camHeight = 2 * orthographicSize;
    camWidth = camHeight * 16.0f / 9.0f;
    smoothedFrameTime = 1.0f / 60.0f;
    PositionCamera(0);
    groundX = 0;
    gates.clear();
    showCountdown(false);
    hideRunningOrder();
    hide();
    setPhase(Phase::Closed);
}

} // namespace qm
