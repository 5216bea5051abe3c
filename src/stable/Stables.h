#pragma once

#include <cstdint>
#include <functional>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;
class StableListItem;

// The home screen: a scrolling row of stalls, one per horse of the stable being shown (the
// player's own or a visited player's), then empty stalls leading to the market or to an
// expansion. While it shows a stable, PlayerData::runners and stableSize hold that stable.
class Stables : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(Stables)
    Q_PROPERTY(qm::RowListModel *slotItems READ slotModel CONSTANT)
    Q_PROPERTY(int stableViewType READ stableViewType NOTIFY viewTypeChanged)
    Q_PROPERTY(bool ownView READ ownView NOTIFY viewTypeChanged)
    Q_PROPERTY(QString playerName READ playerName NOTIFY playerNameChanged)
    Q_PROPERTY(double scrollPosition READ scrollPosition WRITE setScrollPosition NOTIFY scrollPositionChanged)
    Q_PROPERTY(bool leftArrowShown READ leftArrowShown NOTIFY arrowsChanged)
    Q_PROPERTY(bool rightArrowShown READ rightArrowShown NOTIFY arrowsChanged)
    Q_PROPERTY(bool festive READ festive NOTIFY slotsChanged)
public:
    // Fields, named as the game's own.
    int stableSize = 1;
    int lastRefresh = 0;
    double maintainScrollPosition = 0;
    int64_t expansionCost = 0;
    QString lastRetrievedInfo;
    int64_t friendID = 0;
    int stablePattern = 1;
    int stableCol1 = 0, stableCol2 = 0, stableCol3 = 0, stableCol4 = 0;
    bool shownTeamInviteReminder = false;
    QString backLocation;

    static constexpr const char *kRefreshTween = "StablesAutoRefresh";

    // Registers the stables, the horse panel and the trainers with the navigator.
    static void Register(Navigator *nav);

    Q_INVOKABLE void Init();
    Q_INVOKABLE void GetStables(const QString &backLocation);
    Q_INVOKABLE void GetFriendsStables(qint64 uid, const QString &backLocation);
    void GetStablesReturn(const Json &json);
    void Populate();
    void ClearList();
    Q_INVOKABLE void RefreshStables();
    // The record of horse `id` changed: its stall redraws.
    void RunnerChanged(qint64 id);
    Q_INVOKABLE void ResumeStables();
    Q_INVOKABLE void ClickStable(int index);
    Q_INVOKABLE void PaintStables();
    Q_INVOKABLE void RepaintStables(int pattern, int col1, int col2, int col3, int col4);
    Q_INVOKABLE void updateArrows();
    Q_INVOKABLE void clickLeftArrow();
    Q_INVOKABLE void clickRightArrow();
    Q_INVOKABLE void Back();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void ClickExpandStables();
    void ConfirmStablesExpand();
    void ExpansionComplete(const Json &json);
    // The buttons of the own view.
    Q_INVOKABLE void ClickMap();
    Q_INVOKABLE void ClickProfile();
    Q_INVOKABLE void ClickRaceList();

    // The view reports the widths the paging works with.
    Q_INVOKABLE void SetScrollGeometry(double contentWidth, double viewportWidth);
    // The view restores maintainScrollPosition one frame after a redraw.
    Q_INVOKABLE void RestoreScroll();

    QList<QObject *> slotItems() const { return m_slotItems; }
    RowListModel *slotModel() { return &m_slotModel; }
    StableListItem *slotAt(int i) const;
    int slotCount() const { return int(m_slotItems.size()); }
    int stableViewType() const { return m_viewType; }
    bool ownView() const { return m_viewType == 0; }
    void setStableViewType(int t);
    QString playerName() const { return m_playerName; }
    double scrollPosition() const { return m_scroll; }
    void setScrollPosition(double p);
    bool leftArrowShown() const { return m_leftArrow; }
    bool rightArrowShown() const { return m_rightArrow; }
    bool festive() const;
    int drawCount() const { return m_drawCount; }

    static void ResetForTests();

signals:
    void slotsChanged();
    void viewTypeChanged();
    void playerNameChanged();
    void scrollPositionChanged();
    void arrowsChanged();
    // Asks the view to restore the scroll position after the next frame.
    void restoreScrollRequested();

private:
    Stables();
    void setPlayerName(const QString &n);
    void setArrows(bool left, bool right);
    void Request(const QString &url);

    QList<QObject *> m_slotItems;
    RowListModel m_slotModel;
    int m_viewType = 0;
    QString m_playerName;
    double m_scroll = 0;
    bool m_leftArrow = false, m_rightArrow = false;
    double m_contentWidth = 0, m_viewportWidth = 0;
    int m_drawCount = 0;
};

} // namespace qm
