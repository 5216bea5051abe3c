#pragma once

#include <QObject>
#include <QString>

namespace qm {

// Walks a new player through the first steps with queued messages. It has no screen: panels
// call CheckForStep whenever the situation may have changed, and it looks at the signed-in
// player's first horse and at which panels show (through the navigator) to pick the message.
class Tutorial : public QObject
{
    Q_OBJECT
public:
    static Tutorial *instance();
    static inline Tutorial *current = nullptr;

    static inline bool tutorialActive = false;
    static inline bool dialog3Shown = false; // "Watching races"
    static inline bool dialog4Shown = false; // "The map"
    static inline bool dialog5Shown = false; // "The races"
    static inline bool dialog6Shown = false; // "Betting"
    static inline bool dialog7Shown = false; // "Where to now?"

    // "newbie" arrived: the tutorial runs; only "Watching races" is re-armed.
    void InitTutorial();
    // Queues the message of the current step, if any.
    void CheckForStep();

    // Button actions of the messages.
    void OpenFirstRunner();
    void InstantRace();
    void OpenRaces();

    // The race information panel tells whether its profile button shows (the races step names it).
    void SetRaceProfileButtonShown(bool shown) { m_raceProfileButton = shown; }

    // Panel names the steps look at.
    static inline const QString kStables = QStringLiteral("Stables");
    static inline const QString kDesigner = QStringLiteral("HorseDesigner");
    static inline const QString kRaceList = QStringLiteral("RaceList");
    static inline const QString kMap = QStringLiteral("MapPanel");
    static inline const QString kRaces = QStringLiteral("Races");
    static inline const QString kBetting = QStringLiteral("BettingPanel");

    // Tests: everything off again.
    static void ResetForTests();

signals:
    void started();
    void stepChecked();
    // "Let's Race": the horse panel sends the instant race for this horse.
    void instantRaceRequested(qint64 horseId);

private:
    Tutorial() = default;
    bool m_raceProfileButton = false;
};

} // namespace qm
