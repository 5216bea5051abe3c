/*
 * Holds the state behind the items tab: the horse on show, the filtered storage list, the
 * selection, and the texts and flags the view reads. The view binds to the properties and calls
 * the invokable methods; related properties share one change signal, so a single emit refreshes
 * the whole group. Cells are built by the private Show methods and reach the view through the two
 * row models.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ItemData.h"
#include "model/RunnerData.h"
#include "items/ItemListItem.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

class DragHandler;
class ItemListItem;
class Navigator;

// The horse panel's items tab: the player's storage, paged and filtered by kind, and the six
// equipment cells of the horse on show. Items move between storage and the horse by a drag or
// by selecting one and pressing the action button; records change only after the server says
// the move succeeded.
class EquipmentPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(EquipmentPanel)
    Q_PROPERTY(qm::RowListModel *storageCells READ storageCells CONSTANT)
    Q_PROPERTY(qm::RowListModel *equipmentCells READ equipmentCells CONSTANT)
    Q_PROPERTY(qm::ItemListItem *itemInfo READ itemInfo CONSTANT)
    Q_PROPERTY(bool itemInfoShown READ itemInfoShown NOTIFY selectionChanged)
    Q_PROPERTY(QString itemInfoTitle READ itemInfoTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString itemInfoDescription READ itemInfoDescription NOTIFY selectionChanged)
    Q_PROPERTY(bool equipButtonShown READ equipButtonShown NOTIFY selectionChanged)
    Q_PROPERTY(QString equipButtonText READ equipButtonText NOTIFY selectionChanged)
    Q_PROPERTY(QString header READ header NOTIFY headerChanged)
    Q_PROPERTY(QString effectsText READ effectsText NOTIFY effectsChanged)
    Q_PROPERTY(bool storageShown READ storageShown NOTIFY storageChanged)
    Q_PROPERTY(bool leftArrowShown READ leftArrowShown NOTIFY storageChanged)
    Q_PROPERTY(bool rightArrowShown READ rightArrowShown NOTIFY storageChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY storageChanged)
    Q_PROPERTY(int filter READ filter NOTIFY storageChanged)
public:
    // This many cells are drawn even when the horse wears less or no horse is set.
    static constexpr int kEquipmentCells = 6;

    // Empty until the first Init. Its mine flag decides whether storage and the action button
    // appear.
    RunnerPtr runner;
    // Every item that passes the filter, over all pages. It is a working list rebuilt by
    // ShowStorage; the player's own list is the real one.
    std::vector<ItemPtr> storage;
    // Also the input of the Return methods, so the request callbacks set it before calling them.
    ItemPtr currentItem;
    // Goes with currentItem, but may be empty while an item is selected, until markSelection finds
    // that item's new cell.
    QPointer<ItemListItem> currentListItem;
    int itemsPerPage = 18;

    static void Register(Navigator *nav);

    void Init(const RunnerPtr &runner);
    Q_INVOKABLE void Close();
    void ShowItems();
    // The name of the filter group's first active toggle; empty when none is on.
    Q_INVOKABLE void ClickItemFilter(const QString &activeToggle);
    Q_INVOKABLE void ClickLeftArrow();
    Q_INVOKABLE void ClickRightArrow();
    Q_INVOKABLE void ClickEquipButton();
    void EquipItem(const ItemPtr &item);
    void UnequipItem(const ItemPtr &item);
    void ShowEffects();
    void UpdateHeader();
    void DragBegun(DragHandler *drag);

    // The Return methods take the server's answer and act on currentItem and runner. Without
    // either they leave the items as they are.
    void EquipEquipmentReturn(const Json &j);
    void UnequipEquipmentReturn(const Json &j);
    void EquipTreatReturn(const Json &j);

    RowListModel *storageCells() { return &m_storageModel; }
    RowListModel *equipmentCells() { return &m_equipmentModel; }
    ItemListItem *itemInfo() const { return m_itemInfo; }
    bool itemInfoShown() const { return m_infoShown; }
    QString itemInfoTitle() const { return m_infoTitle; }
    QString itemInfoDescription() const { return m_infoDescription; }
    bool equipButtonShown() const { return m_buttonShown; }
    QString equipButtonText() const { return m_buttonText; }
    QString header() const { return m_header; }
    QString effectsText() const { return m_effects; }
    bool storageShown() const { return runner && runner->mine; }
    bool leftArrowShown() const { return m_left; }
    bool rightArrowShown() const { return m_right; }
    QString pageText() const { return m_pageText; }
    int filter() const { return m_filter; }
    int page() const { return m_page; }

    static void ResetForTests();

signals:
    void selectionChanged();
    void headerChanged();
    void effectsChanged();
    void storageChanged();

private:
    EquipmentPanel();
    void ShowStorage();
    void ShowEquipment();
    void ShowItemInfo();
    void ShowEquipButton();
    void HideEquipButton();
    void applyEquips(const Json &j);
    void sendTreat(const ItemPtr &item, bool confirm);
    void markSelection();
    ItemListItem *makeCell(int index, int type, bool draggable);
    // Call only after the model has its new rows, with the list of cells they replaced.
    void dropCells(const QList<QObject *> &old);
    // Tells every view of the horse that its items changed.
    void announce();

    int m_filter = 0;
    int m_page = 0;
    // The cells now on show, in row order. They must be ItemListItem objects, because
    // markSelection casts them without a check.
    QList<QObject *> m_storage, m_equipment;
    RowListModel m_storageModel, m_equipmentModel;
    // Made once in the constructor and refilled for each selection, so the constant property stays
    // valid.
    ItemListItem *m_itemInfo;
    bool m_infoShown = false;
    QString m_infoTitle, m_infoDescription;
    bool m_buttonShown = false;
    QString m_buttonText;
    QString m_header, m_effects;
    // Set by ShowStorage and also used by the arrow clicks as their page limits.
    bool m_left = false, m_right = false;
    QString m_pageText;
    // True only while announce runs.
    bool m_announcing = false;
};

} // namespace qm
