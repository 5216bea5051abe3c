#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "model/RaceData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"
#include "ui/common/CashDisplay.h"

namespace qm {

class BetSelectorListItem;

// Bets game cash on a race whose betting is open: seven bet types, ordered picks position by
// position for quinella and trifecta, a unit stake with K/M/B/T, the total and the slips placed.
class BettingPanel : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(BettingPanel)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(int betType READ betType NOTIFY stepChanged)
    Q_PROPERTY(QString betHint READ betHint NOTIFY stepChanged)
    Q_PROPERTY(QString betTotal READ betTotal NOTIFY totalChanged)
    Q_PROPERTY(QString betSlips READ betSlips NOTIFY slipsChanged)
    Q_PROPERTY(QString raceDetail READ raceDetail NOTIFY rowsChanged)
    Q_PROPERTY(QString betAmount READ betAmount WRITE setBetAmount NOTIFY amountChanged)
    Q_PROPERTY(bool placeBetEnabled READ placeBetEnabled NOTIFY totalChanged)
    Q_PROPERTY(bool nextStepShown READ nextStepShown NOTIFY stepChanged)
    Q_PROPERTY(bool nextStepEnabled READ nextStepEnabled NOTIFY stepChanged)
    Q_PROPERTY(bool selectFieldShown READ selectFieldShown NOTIFY stepChanged)
    Q_PROPERTY(QStringList betTypeNames READ betTypeNames CONSTANT)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
    Q_PROPERTY(QString closingText READ closingText NOTIFY closingChanged)
    Q_PROPERTY(QString workingText READ workingText NOTIFY totalChanged)
    Q_PROPERTY(bool bettingOpen READ bettingOpen NOTIFY closingChanged)
    Q_PROPERTY(QVariantList slipRows READ slipRows NOTIFY slipsChanged)
public:
    enum BetType { Win = 1, Place, Show, BoxedQuinella, Quinella, BoxedTrifecta, Trifecta };

    static constexpr int slipKeep = 500;

    RacePtr currentRace;
    int64_t amount = 0;
    int64_t total = 0;
    int selectionStep = 0;
    std::array<std::vector<int>, 3> selections;
    std::vector<int> currentSelections;

    Q_INVOKABLE void Init(const RacePtr &race);
    Q_INVOKABLE void GetNextBettingRace();
    // The toggle named `name` is on ("Win", "Place", ...); an unknown name means Win.
    Q_INVOKABLE void ChangeBetType(const QString &name);
    Q_INVOKABLE void ClickNextSelection();
    Q_INVOKABLE void ClickSelectField();
    Q_INVOKABLE void ClickSendBet(bool confirmed = false);
    Q_INVOKABLE void CalcSelections();
    void BetMade(const Json &j);
    Q_INVOKABLE void Close();

    // Rules, kept apart so they can be checked on their own.
    static int64_t Combinations(int betType, const std::array<std::vector<int>, 3> &picks);
    // The stake as typed: 0 for empty or not a whole number.
    static int64_t ParseStake(const QString &text);
    static QString Instruction(int betType, int step);
    static const QStringList &BetTypeNames();
    QString BuildQuery() const;

    QList<QObject *> rows() const { return m_rows; }
    RowListModel *rowModel() { return &m_rowModel; }
    int betType() const { return m_betType; }
    QString betHint() const { return m_hint; }
    QString betTotal() const { return m_total; }
    QString betSlips() const { return m_slips; }
    QString raceDetail() const { return m_raceDetail; }
    QString betAmount() const { return m_amount; }
    void setBetAmount(const QString &a);
    bool placeBetEnabled() const { return m_placeEnabled; }
    bool nextStepShown() const { return m_nextShown; }
    bool nextStepEnabled() const { return m_nextEnabled; }
    bool selectFieldShown() const { return m_selectFieldShown; }
    QStringList betTypeNames() const { return BetTypeNames(); }
    CashDisplay *cashDisplay() { return &m_cash; }

    QString closingText() const { return m_closingText; }
    // What the slip covers: "24 combinations x $1,000 = $24,000" and the combinations themselves.
    QString workingText() const { return m_working; }
    // The combinations a bet covers, each as horse numbers in finishing order ("1-3-4");
    // at most `limit` of them.
    static QStringList CombinationList(int betType, const std::array<std::vector<int>, 3> &picks, int limit);
    static constexpr int combinationsShown = 30;
    bool bettingOpen() const { return m_open; }
    // Seconds until the shown race stops taking bets (0: closed or not known to be open).
    int SecondsToClose() const;
    // The once-a-second check of the closing time.
    void UpdateClosing();
    static constexpr const char *closeTickKey = "BetCloseTick";

    // The bets placed while the program runs, newest first: what each covers, the odds it was
    // taken at and, once its race's result has been shown, what it paid.
    struct Slip
    {
        int64_t betId = 0, raceId = 0;
        int type = Win;
        QString desc, odds, dividends;
        bool settled = false;
        bool gone = false; // the server no longer lists it
        int64_t paid = 0;
    };
    const std::vector<Slip> &slips() const { return m_slipList; }
    // For the view: {title, odds, result, won, settled}.
    QVariantList slipRows() const;
    // "Odds when placed: 1 at 3.50, 3 at 4.20" from the server's "1=3.50,3=4.20".
    static QString OddsText(int betType, const QString &odds);
    // A race's result has been shown: its slips may now tell what they paid.
    void ResultShown(const RacePtr &race);
    void GotSlips(int64_t raceId, const Json &j);

    void ResetForTests();

signals:
    void closingChanged();
    void rowsChanged();
    void stepChanged();
    void totalChanged();
    void slipsChanged();
    void amountChanged();

private:
    BettingPanel();
    void PopulateRace();
    void ListRunners();
    void ShowStep();
    void ClearRows();
    void UntickAll();
    void setPlaceEnabled(bool e);
    void BettingClosed();

    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    int m_betType = Win;
    QString m_hint, m_total = QStringLiteral("Total: N/A"), m_slips, m_raceDetail, m_amount;
    bool m_placeEnabled = false, m_nextShown = false, m_nextEnabled = false, m_selectFieldShown = true;
    bool m_sending = false;
    bool m_open = false;
    QString m_closingText;
    QString m_working;
    std::vector<Slip> m_slipList;
    int m_sentType = Win;
    int64_t m_sentRace = 0;
    CashDisplay m_cash;
};

} // namespace qm
