#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ItemData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/CashDisplay.h"
#include "ui/common/RowListModel.h"

namespace qm {

class ItemIcon;
class Navigator;
struct NavArgs;

// One row of the shop: the item's icon on its level colour, its text and the buy button.
class ShopListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shop")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(qm::ItemIcon *icon READ icon CONSTANT)
    Q_PROPERTY(QString iconBG READ iconBG CONSTANT)
    Q_PROPERTY(QString descriptionText READ descriptionText CONSTANT)
    Q_PROPERTY(QString callToActionText READ callToActionText CONSTANT)
    Q_PROPERTY(bool vipOnly READ vipOnly CONSTANT)
public:
    explicit ShopListItem(QObject *parent = nullptr);

    ItemPtr item;
    std::function<void(int)> callback;

    void Init(int index, const ItemPtr &item, const QString &description, const QString &callToAction,
              std::function<void(int)> callback, const QString &bgColor);
    Q_INVOKABLE void ClickButton();

    int index() const { return m_index; }
    ItemIcon *icon() const { return m_icon; }
    QString iconBG() const { return m_iconBG; }
    QString descriptionText() const { return m_description; }
    QString callToActionText() const { return m_cta; }
    bool vipOnly() const;

private:
    int m_index = 0;
    ItemIcon *m_icon = nullptr;
    QString m_iconBG;
    QString m_description;
    QString m_cta;
};

// The town's general store: the day's stock, bought into storage. Saddles are coloured in the
// saddle designer first; saddles and selling licences are for VIP players.
class ShopPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(ShopPanel)
    Q_PROPERTY(qm::RowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
    Q_PROPERTY(QString speech READ speech NOTIFY speechChanged)
public:
    static inline const QString kRowColor = QStringLiteral("72A648");

    std::vector<ItemPtr> shopItems;
    ItemPtr currentItem;
    int currentSelectionID = -1;

    static void Register(Navigator *nav);

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    void GotShopItems(const Json &j);
    void Populate();
    Q_INVOKABLE void ClickCTA(int index);
    // The saddle designer accepted the colours of currentItem.
    Q_INVOKABLE void ConfirmSaddlePurchase();
    void PurchaseConfirmed();
    void PurchaseConfirmedReturned(const Json &j);
    // What the saddle designer sends back: the stock entry (id) and its colours.
    void SaddleColoured(const NavArgs &args);

    // The buy request for an item in a quantity.
    static QString BuyUrl(const ItemData &item, int quantity);
    // A price with the money icon: "<sprite name="gamecash">12,500".
    static QString CashText(int64_t amount);

    RowListModel *rows() { return &m_model; }
    CashDisplay *cashDisplay() { return &m_cash; }
    QString speech() const { return m_speech; }

    static void ResetForTests();

signals:
    void speechChanged();

private:
    ShopPanel();
    void clearRows();

    QString m_speech;
    QList<QObject *> m_rows;
    RowListModel m_model;
    CashDisplay m_cash;
};

} // namespace qm
