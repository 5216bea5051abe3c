#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QJSEngine>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "race/CountdownText.h"
#include "race/RaceBackground.h"
#include "race/RaceClock.h"
#include "race/TrackRunner.h"
#include "ui/Panel.h"

namespace qm {

class RaceData;
class RaceUIPanel;
class RunnerData;
using RacePtr = std::shared_ptr<RaceData>;

// The looping gallop sound of the field: its state and volume (the view plays it).
struct GallopSound
{
    bool playing = false;
    bool paused = false;
    float volume = 0.25f;
    void Play() { playing = true, paused = false; }
    void Stop() { playing = false, paused = false; }
};

// The race view's controller: fetches the country's next race, counts down, plays it back on
// the race clock from the server's timing, follows the field with the camera, pauses for the
// photo at the first crossings, hands over to the results and fetches the next race.
//
// The race information panel, when attached, shows the countdown, running order and navigation;
// without it the view shows its own. The results panel listens to resultsWanted; with nobody
// listening the cycle waits 20 s and fetches the next race.
// The view shows itself through `visible` (QML: `RaceView {}` with `visible: Races.visible`).
class Races : public qm::Panel, public TrackHost // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(Races)
    Q_PROPERTY(int phase READ phaseNumber NOTIFY phaseChanged)
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString playerName READ playerNameText NOTIFY playerNameChanged)
    Q_PROPERTY(bool shown READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(qm::CountdownText *countdown READ countdownText CONSTANT)
    Q_PROPERTY(bool countdownShown READ countdownShown NOTIFY overlayChanged)
    Q_PROPERTY(QStringList runningOrder READ runningOrderNames NOTIFY overlayChanged)
    Q_PROPERTY(bool runningOrderShown READ runningOrderShown NOTIFY overlayChanged)
    Q_PROPERTY(QString raceTitle READ raceTitle NOTIFY overlayChanged)
    Q_PROPERTY(bool photoPause READ inPhotoPause NOTIFY phaseChanged)
    Q_PROPERTY(bool slowFrames READ slowFrames NOTIFY overlayChanged)
    Q_PROPERTY(double photoFlash READ photoFlash NOTIFY frameChanged)
    Q_PROPERTY(QString photoCaption READ photoCaption NOTIFY phaseChanged)
    Q_PROPERTY(bool replaying READ isReplaying NOTIFY replayChanged)
    Q_PROPERTY(QStringList positionStrip READ positionStrip NOTIFY stripChanged)
    Q_PROPERTY(bool stripShown READ stripShown NOTIFY stripChanged)
    Q_PROPERTY(bool stripWanted READ stripWanted NOTIFY stripChanged)
    Q_PROPERTY(QString liveOffer READ liveOffer NOTIFY liveOfferChanged)
public:
    enum class Phase { Closed, Fetching, Waiting, CountingDown, Racing, PhotoPause, Finished };
    Q_ENUM(Phase)

    static inline QQuickItem *go = nullptr;

    // Keys of the race timers.
    static constexpr const char *countdownKey = "RaceCountdown";
    static constexpr const char *resultsWaitKey = "RaceResultsWait";

    // Scene layout (race-view units).
    static constexpr float orthographicSize = 280;
    static constexpr float groundTileWidth = 560;
    static constexpr float photoPauseSeconds = 1;
    static constexpr int replayCountdown = 5;

    // State of the cycle.
    RacePtr race;
    std::vector<std::unique_ptr<TrackRunner>> runners; // barrier order
    std::vector<TrackRunner *> runnerOrder;             // by track position, leader first
    std::vector<TrackRunner *> processRunners;          // by finishing time, fastest first
    int runnersOverLine = 0;
    bool tracking = false;
    bool crossed = false; // crossedOnThisUpdate
    float camHeight = 2 * orthographicSize;
    float camWidth = 2 * orthographicSize * 16.0f / 9.0f;
    float currentX = 0;
    float viewX = 0; // the whole race view's world x
    float groundX = 0;
    float finishLineX = 0; // in the finish line's own frame, 140 behind the runner layer
    // The race clock: runner positions, crossings, photo pauses and the end of the race all
    // follow it. raceClock is its time as the runners were last placed.
    RaceClock clock;
    float raceClock = 0;
    int billboard = 0;
    std::vector<BarrierGate> gates;
    GallopSound horsesRunning;
    Phase phase = Phase::Closed;
    QString playerNameValue;
    float smoothedFrameTime = 1.0f / 60.0f;

    // Interfaces.
    Q_INVOKABLE void Init();
    void InitWithRace(const Json &j);
    Q_INVOKABLE void GetNextRace();
    void GotRace(const Json &j);
    void ReplayRace(const RacePtr &r);
    // A replay leaves the live cycle running: the next live race is still asked for, and when it
    // is about to run it takes the track. Meanwhile the replay offers the player's own race.
    bool isReplaying() const { return m_replaying; }
    RacePtr liveRace() const { return m_liveRace; }
    // "Your horse runs in 25 s — watch live" while a replay plays and the player's horse runs soon.
    QString liveOffer() const { return m_liveOffer; }
    static constexpr int liveOfferSeconds = 60;
    // The position strip: every runner in order with its distance to the line, through the
    // finish, beside the running order of the first four. The player toggles it.
    QStringList positionStrip() const { return m_strip; }
    bool stripShown() const { return m_stripWanted && !m_strip.isEmpty(); }
    bool stripWanted() const { return m_stripWanted; }
    Q_INVOKABLE void ToggleStrip();
    void UpdateStrip();
    static bool OnlyDistancesMoved(const QStringList &was, const QStringList &now, double secondsSince);
    // Leaves the replay for the live race now.
    Q_INVOKABLE void WatchLive();
    // True when one of the player's horses runs in the race.
    static bool HasPlayersHorse(const RacePtr &r);
    static bool IsPlayersRunner(const std::shared_ptr<RunnerData> &h);
    // The same for a horse of any race: the player's own, or the one the player entered in it.
    static bool IsPlayersRunner(const RacePtr &r, const std::shared_ptr<RunnerData> &h);
    // Replay playback: the player's speed, scrubbing to any moment, skipping to the finish.
    // A live race plays at 1x from start to end: it keeps to the server's cycle.
    static constexpr std::array<float, 5> replaySpeeds{0.25f, 0.5f, 1, 2, 4};
    void SetReplaySpeed(float speed);
    float replaySpeed() const { return m_replaySpeed; }
    bool CanSeek() const;
    // Puts the race at this moment: every runner where its curve has it then. Crossings passed
    // over count without a photo; going back before one makes it count (and pause) again.
    void SeekRace(float t);
    void BeginScrub();
    void EndScrub();
    bool scrubbing() const { return m_scrubbing; }
    // To a little before the winner reaches the line (the finish is still seen); from there on,
    // to the end of the race and its results.
    void SkipToFinish();
    bool SkipGoesToEnd() const;
    float FinishLeadInTime() const;
    static constexpr float finishLeadIn = 3; // seconds of race before the winner's time
    // Slow motion when the first two are within a length of each other near the line, until
    // the second is over it. Replays only: live races keep their timeline (and the cycle).
    static constexpr float horseLengthMetres = 2.5f;
    static constexpr float slowMotionStretchMetres = 30;
    void UpdateSlowMotion();
    void CrossFinishLine();
    void PauseRace();
    void ResumeRace();
    void UpdateRaceBackground();
    void AllRunnersCrossed();
    Q_INVOKABLE void Close();
    void UpdateTimers(float seconds);
    Q_INVOKABLE void ClickBillboard();
    Q_INVOKABLE void OpenPerformanceGuide();
    // Escape or the back key over the race view: asks before signing out.
    Q_INVOKABLE void BackKey();
    void ShowPlayerName();
    void HideRaceElements(bool keep);

    void SetupRace();
    void SetupRaceElements();
    void ClearCurrentRace();
    void RaceStartCountdown(float seconds);
    void StartRace();
    void PositionCamera(float x);
    void AdjustRunningVolume();

    // The pending next-race poll (real time).
    void SchedulePoll();
    void CancelPoll();
    // get-next-race failed or told nothing: try again after a growing wait, under the banner.
    void NextRaceFailed();
    bool pollPending() const { return m_pollDueMs >= 0; }
    qint64 pollDueMs() const { return m_pollDueMs; }

    // The track: finish line as drawn in the runner layer, the last camera focus.
    float trackLength() const;
    float finishInRunnerLayer() const { return finishLineX - 140; }
    int followMode() const;

    // The view tells the controller its shape.
    void setScreenAspect(float aspect);

    // TrackHost
    bool crossedOnThisUpdate() const override { return crossed; }
    void setCrossedOnThisUpdate(bool c) override { crossed = c; }
    void RunnerCrossed(TrackRunner &runner) override;

    // Per-frame work: poll, frame-time watch, animation, the camera step.
    void onTick(double dt);

    int phaseNumber() const { return int(phase); }
    QString phaseName() const;
    QString playerNameText() const { return playerNameValue; }
    CountdownText *countdownText() { return &m_countdown; }
    bool countdownShown() const { return m_countdownShown; }
    QStringList runningOrderNames() const { return m_runningOrder; }
    bool runningOrderShown() const { return m_runningOrderShown; }
    QString raceTitle() const;
    bool inPhotoPause() const { return phase == Phase::PhotoPause; }
    bool slowFrames() const;
    // The camera flash of the photo pause, by the pause's own clock: bright, then fading.
    double photoFlash() const;
    // Who was just photographed at the line, e.g. "1st  3 Copper Kettle".
    QString photoCaption() const { return phase == Phase::PhotoPause ? m_photoCaption : QString(); }
    // The barrier of the runner the caption names (0 outside the pause).
    int photoBarrier() const { return phase == Phase::PhotoPause ? m_photoBarrier : 0; }

    // Billboard pictures that open a page, and where they lead.
    static QString BillboardAddress(int index);
    // The wiki page on a horse that runs badly.
    static QString PerformanceGuideURL();

    // The race information panel that takes the overlays (null: the view shows its own).
    void setInfoPanel(RaceUIPanel *panel);

    // Tests: back to a closed view with no race.
    void ResetForTests();

signals:
    void phaseChanged();
    void playerNameChanged();
    void overlayChanged();
    void frameChanged();
    void raceSetUp();
    // The race is over: the results panel opens it (mode 1: after a live race).
    void resultsWanted(const qm::RacePtr &race, int mode);
    void replayChanged();
    void stripChanged();
    void liveOfferChanged();
    // Replay speed, slow motion or scrubbing changed.
    void playbackChanged();

private:
    Races();
    void setPhase(Phase p);
    void AddRunners();
    bool SameField() const;
    void StepTimeline(float clock);
    void StepClock(double dt);
    void StopClock();
    void FrameTimeWatch(double dt);
    void showCountdown(bool s);
    void showRunningOrder(const std::vector<TrackRunner *> &first);
    void hideRunningOrder();
    void startVisibleCountdown(int seconds);
    void SchedulePollFor(const RacePtr &r);
    void LiveAnswerDuringReplay(const RacePtr &r);
    void EndReplay();
    void UpdateLiveOffer();
    void PollIfDue();

    CountdownText m_countdown;
    QPointer<RaceUIPanel> m_info;
    qint64 m_pollDueMs = -1;
    QTimer m_pollTimer; // wakes for the poll: the frame ticker need not run while waiting
    bool m_countdownShown = false;
    bool m_runningOrderShown = false;
    QStringList m_runningOrder;
    QString m_photoCaption;
    int m_photoBarrier = 0;
    bool m_replaying = false;
    RacePtr m_liveRace;
    QString m_liveOffer;
    QStringList m_strip;
    double m_stripAt = 0; // frame time of the strip's last change
    bool m_stripWanted = true;
    float m_replaySpeed = 1;
    bool m_scrubbing = false;
    bool m_clockFresh = false; // started within this frame: the first step comes with the next
};

} // namespace qm
