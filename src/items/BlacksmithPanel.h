#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ItemData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/CashDisplay.h"
#include "ui/common/RowListModel.h"

namespace qm {

class DragHandler;
class ItemIcon;
class Navigator;

// The blacksmith in town: the player's damaged and broken saddles and horseshoes and the
// haystack items, a repair area and a bin to drop them on. The server prices every repair; the
// panel shows its quote and sends it back unchanged when the player agrees.
class BlacksmithPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(BlacksmithPanel)
    Q_PROPERTY(qm::RowListModel *cells READ cells CONSTANT)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
    Q_PROPERTY(QString speech READ speech NOTIFY speechChanged)
    Q_PROPERTY(bool leftArrowShown READ leftArrowShown NOTIFY listChanged)
    Q_PROPERTY(bool rightArrowShown READ rightArrowShown NOTIFY listChanged)
    Q_PROPERTY(int filter READ filter NOTIFY listChanged)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY speechChanged)
public:
    static constexpr int kCellPitch = 105;
    static constexpr int kMarginW = 45;
    static constexpr int kMarginH = 120;

    ItemPtr currentItem;
    QString currentQuote;
    std::vector<ItemPtr> storage;
    int itemsPerPage = 18;

    static void Register(Navigator *nav);

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    void GotUserItems(const Json &j);
    void Populate();
    Q_INVOKABLE void ClickItemFilter(const QString &activeToggle);
    Q_INVOKABLE void ClickLeftArrow();
    Q_INVOKABLE void ClickRightArrow();
    // The size of the list area in interface units; it decides how many cells fit.
    Q_INVOKABLE void SetListArea(double width, double height);
    void DragBegun(DragHandler *drag);

    void RepairItem(ItemIcon *icon, bool clearQuote);
    void RepairAllItems(bool clearQuote);
    void DestroyItem(ItemIcon *icon, bool clearQuote);
    void RepairReturn(const Json &j);
    void RepairAllReturn(const Json &j);
    void DestroyReturn(const Json &j);

    // Drop targets: the icon being dragged goes to the repair area or the bin.
    Q_INVOKABLE void DropOnRepair();
    Q_INVOKABLE void DropOnBin();
    // Without a drag: the selected item (tap or keyboard) goes there.
    Q_INVOKABLE void ClickRepair();
    Q_INVOKABLE void ClickBin();
    Q_INVOKABLE void ClickRepairAll();

    RowListModel *cells() { return &m_model; }
    CashDisplay *cashDisplay() { return &m_cash; }
    QString speech() const { return m_speech; }
    bool leftArrowShown() const { return m_left; }
    bool rightArrowShown() const { return m_right; }
    int filter() const { return m_filter; }
    int page() const { return m_page; }
    bool listEmpty() const { return storage.empty(); }
    QString emptyText() const;
    bool hasSelection() const { return bool(currentItem); }

    static int ItemsPerPage(double width, double height);
    static void ResetForTests();

signals:
    void speechChanged();
    void listChanged();

private:
    BlacksmithPanel();
    void setSpeech(const QString &s);
    void clearCells();
    void markSelection();
    void sendDestroy(const ItemPtr &item, bool forHay);
    void sendRepair();
    void askDestroy();

    int m_filter = 0;
    int m_page = 0;
    double m_areaW = 0, m_areaH = 0;
    QString m_speech;
    bool m_left = false, m_right = false;
    QList<QObject *> m_cells;
    RowListModel m_model;
    CashDisplay m_cash;
};

} // namespace qm
