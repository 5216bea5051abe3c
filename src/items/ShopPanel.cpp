/*
 * Sells the shop's stock, which is requested from the server each time the panel is opened afresh.
 * The answer becomes shopItems, Populate makes one row for each entry, and a row's index is its
 * position in that list. A click stores the entry as currentItem and asks for confirmation;
 * PurchaseConfirmed then builds the request from currentItem. Saddles take a detour: the designer
 * colours the record and opens the shop again, which leads to SaddleColoured instead of Init.
 */
#include "items/ShopPanel.h"

#include <algorithm>

#include <QColor>

#include "core/GameManager.h"
#include "items/ItemIcon.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "protocol/ItemRules.h"
#include "protocol/ItemsScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace items = qm::proto::items;

namespace {

// May be empty, so callers test it before use.
PlayerPtr player()
{
    return GameManager::instance()->player;
}

// A colour from the designer: a QColor, or a 0xRRGGBB number (as a number or as text).
bool colourNumber(const QVariant &v, int64_t *out)
{
    // A missing "col3", "col4" or "col5" arrives here as an invalid variant. In every failing case
    // *out keeps the value it had.
    if (!v.isValid())
        return false;
    // The type id is compared as well because a string also counts as convertible to QColor. Text
    // therefore goes on to the number parse, where "16711680" is accepted and "#FF0000" is
    // refused.
    if (v.canConvert<QColor>() && v.metaType().id() == QMetaType::QColor) {
        const QColor c = v.value<QColor>();
        if (!c.isValid())
            return false;
        *out = int64_t(Utils::ColorToUInt(c));
        return true;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF)
        return false;
    *out = n;
    return true;
}

} // namespace

// The icon is a child of its row and is deleted with it.
ShopListItem::ShopListItem(QObject *parent) : QObject(parent), m_icon(new ItemIcon(this)) {}

void ShopListItem::Init(int index, const ItemPtr &it, const QString &description, const QString &callToAction,
                        std::function<void(int)> cb, const QString &bgColor)
{
    m_index = index;
    item = it;
    callback = std::move(cb);
    m_description = description;
    m_cta = callToAction;
    m_icon->Init(it);
    m_icon->setName(QStringLiteral("shop ") + QString::number(it ? it->itemID : 0));
    // Items above level 1 get the colour of their level; level 1 items and a missing item get the
    // panel's own colour. Both come without the '#'.
    m_iconBG = QLatin1Char('#') + (it && it->itemLevel > 1 ? ItemData::GetItemBGColor(it->itemLevel) : bgColor);
}

void ShopListItem::ClickButton()
{
    SoundEffectPlayer::instance()->PlayTap();
    if (callback)
        callback(m_index);
}

// Tells what kind of item this is, not whether the player may buy it. It names the same two types
// as the VIP check in ShopPanel::ClickCTA, and the two must agree.
bool ShopListItem::vipOnly() const
{
    return item && (item->itemType == ItemData::Saddle || item->itemType == ItemData::License);
}

ShopPanel::ShopPanel()
{
    hide();
}

void ShopPanel::Register(Navigator *nav)
{
    ShopPanel *p = instance();
    // Opened with colours, it is the saddle designer handing back the saddle to buy.
    nav->registerPanel(QStringLiteral("ShopPanel"), p, [p](const NavArgs &a) {
        // Init must not run in this case: it drops the stock and the current item, and with them
        // the saddle that was just coloured.
        if ((a.item && a.item->itemType == ItemData::Saddle) || a.extra.contains(QStringLiteral("col3")))
            p->SaddleColoured(a);
        else
            p->Init();
    });
}

// Empties the panel before asking for the stock, so old rows cannot be clicked while the answer is
// on its way. The selection becomes -1 because 0 is a valid position.
void ShopPanel::Init()
{
    show();
    MoveToTop();
    clearRows();
    shopItems.clear();
    currentItem.reset();
    currentSelectionID = -1;
    m_cash.setMode(CashDisplay::Dollars);
    m_cash.UpdateValue();
    GameManager::instance()->RequestAPI(QLatin1String(items::GetShopItems),
                                        [](const Json &j) { ShopPanel::instance()->GotShopItems(j); }, {}, true);
}

void ShopPanel::Close()
{
    Navigator::instance()->open(QStringLiteral("MapPanel"));
    hide();
}

// Entries are numbered by key: "si0id", "si1id" and so on. The first missing id ends the list, so
// with 0, 1 and 3 present only 0 and 1 are read. The list is cleared here again, since opening the
// shop twice can bring two answers.
void ShopPanel::GotShopItems(const Json &j)
{
    shopItems.clear();
    for (int i = 0;; ++i) {
        const QString pre = QStringLiteral("si") + QString::number(i);
        const std::string key = pre.toStdString();
        if (!j.has(key + "id"))
            break;
        ItemPtr item = ItemData::Create(pre, j, false);
        if (!item)
            continue; // a broken entry is left out, the rest still sell
        item->shopItemID = j.str(key + "sid").toInt();
        // A saddle on sale gets a random colour, with the third colour derived from it by a hue
        // shift. These are what the designer starts from, and they later travel as col3, col4 and
        // col5.
        if (item->itemType == ItemData::Saddle) {
            const QColor main = Utils::RandomSolidBrightColor();
            item->special1 = Utils::ColorToUInt(main);
            item->special2 = 0;
            item->special3 = Utils::ColorToUInt(Utils::HueShift(main, 0.5f));
        }
        shopItems.push_back(item);
    }
    Populate();
}

QString ShopPanel::CashText(int64_t amount)
{
    return QStringLiteral("<sprite name=\"gamecash\">") + Utils::NiceNumber(amount);
}

// The model lets go of the rows before they are deleted, and the deletion waits for the event
// loop, as a row may be in the middle of its click.
void ShopPanel::clearRows()
{
    const QList<QObject *> old = m_rows;
    m_rows.clear();
    m_model.Clear();
    for (QObject *o : old)
        o->deleteLater();
}

// Makes the rows in stock order, so that m_rows and shopItems share positions; SaddleColoured
// depends on this to find a saddle's row.
void ShopPanel::Populate()
{
    m_speech = QStringLiteral("Welcome to Zizoz-Odez. We get new stock in every day so check back if we don't have "
                              "what you require today.");
    emit speechChanged();
    clearRows();
    for (size_t i = 0; i < shopItems.size(); ++i) {
        const ItemData &item = *shopItems[i];
        // A cost of 0 changes both the text and the button, "FREE" with "Get", but the purchase
        // takes the same path as a paid one.
        const bool free = item.itemCost == 0;
        const QString text = item.GetItemNamePlusLevel() + QLatin1Char('\n') + item.description
                             + (free ? QStringLiteral("\nFREE") : QLatin1Char('\n') + CashText(item.itemCost));
        auto *row = new ShopListItem(this);
        row->Init(int(i), shopItems[i], text, free ? QStringLiteral("Get") : QStringLiteral("Buy"),
                  [](int index) { ShopPanel::instance()->ClickCTA(index); }, kRowColor);
        m_rows.append(row);
    }
    m_model.SetRows(m_rows);
    m_cash.UpdateValue();
}

void ShopPanel::ClickCTA(int index)
{
    // The index comes from the row or from QML, so it is checked against the present stock before
    // use.
    if (index < 0 || size_t(index) >= shopItems.size())
        return;
    currentSelectionID = index;
    currentItem = shopItems[size_t(index)];
    const ItemData &item = *currentItem;
    const QString header = QStringLiteral("SHOP");
    const auto confirmed = [] { ShopPanel::instance()->PurchaseConfirmed(); };
    const PlayerPtr p = player();
    const bool vip = p && p->vip;

    // Stands before the switch, so its License and Saddle cases are reached by VIP players only.
    // Accepting this message leads to the city hall, not to a purchase.
    if ((item.itemType == ItemData::Saddle || item.itemType == ItemData::License) && !vip) {
        GameMessage::AddConfirmMessage(
            QStringLiteral("This item can only be purchased by VIP players.\n\nDo you wish to purchase VIP?"),
            QStringLiteral("VIP Only"), QString(), [] {
                // Close opens the map, so the city hall has to be opened after it.
                ShopPanel::instance()->Close();
                Navigator::instance()->open(QStringLiteral("CityHall"));
            },
            {});
        return;
    }
    switch (item.itemType) {
    case ItemData::License:
        GameMessage::AddConfirmMessage(
            QStringLiteral("The Horse Selling License allows you to sell any number of horses per day to other "
                           "players.\n\nNOTE: You cannot use the 'Sell Now' feature whilst you have the Horse Selling "
                           "License.\n\nFor more information click Game Help."),
            header, QString(), confirmed, {});
        break;
    case ItemData::Saddle:
        // The designer colours this very record and hands it back in confirm mode.
        Navigator::instance()->open(QStringLiteral("SaddleDesigner"), NavArgs::Item(currentItem));
        break;
    case ItemData::Treat:
        GameMessage::AddConfirmMessage(item.itemName + QStringLiteral(" cost ") + CashText(item.itemCost)
                                           + QStringLiteral(" each.  How many would you like to buy?"),
                                       header, QString(), confirmed, {},
                                       [] { GameMessage::AddSlider(1, proto::items::rules::kMaxTreatsPerBuy, QString()); });
        break;
    default:
        GameMessage::AddConfirmMessage(QStringLiteral("Purchase a ") + item.itemName + QStringLiteral(" for ")
                                           + CashText(item.itemCost) + QStringLiteral("? "),
                                       header, QString(), confirmed, {});
        break;
    }
}

// Takes the coloured saddle in one of two forms, as the stock record itself or as three colour
// values, then makes it the current item and asks for confirmation. If the saddle or a colour
// cannot be resolved it returns before changing anything.
void ShopPanel::SaddleColoured(const NavArgs &a)
{
    // The stock entry the designer was opened with; the current one when the id is not in stock.
    ItemPtr saddle;
    // The match is by pointer, so a copy with equal ids is refused. When a record was passed there
    // is no fallback to the current item.
    if (a.item) {
        // The designer's own record: the colours are already in it.
        for (const ItemPtr &it : shopItems)
            if (it == a.item)
                saddle = it;
        if (!saddle) {
            qCDebug(lcUi) << "shop: coloured saddle not in stock; ignored";
            return;
        }
    }
    if (!saddle) {
        // Colours by number (0xRRGGBB or a colour) for the stock entry named by id.
        for (const ItemPtr &it : shopItems)
            if (it->itemType == ItemData::Saddle && a.id != 0 && (it->shopItemID == a.id || it->itemID == a.id))
                saddle = it;
        if (!saddle && currentItem && currentItem->itemType == ItemData::Saddle)
            saddle = currentItem;
        if (!saddle) {
            qCDebug(lcUi) << "shop: coloured saddle not in stock; ignored";
            return;
        }
        // All three colours are read into locals first, so a bad col5 after a good col3 leaves the
        // saddle as it was.
        int64_t c3 = saddle->special1, c4 = saddle->special2, c5 = saddle->special3;
        if (!colourNumber(a.extra.value(QStringLiteral("col3")), &c3)
            || !colourNumber(a.extra.value(QStringLiteral("col4")), &c4)
            || !colourNumber(a.extra.value(QStringLiteral("col5")), &c5)) {
            qCDebug(lcUi) << "shop: saddle colours unreadable; ignored";
            return;
        }
        saddle->special1 = c3;
        saddle->special2 = c4;
        saddle->special3 = c5;
    }
    currentItem = saddle;
    for (size_t i = 0; i < shopItems.size(); ++i)
        if (shopItems[i] == saddle) {
            currentSelectionID = int(i);
            // value() gives null for a position without a row, and the cast passes that on. The
            // icon is drawn again from the new colours and the model told, so the list shows the
            // saddle as it will be bought.
            if (auto *row = qobject_cast<ShopListItem *>(m_rows.value(int(i))))
                row->icon()->Init(saddle), m_model.RowChanged(row);
        }
    // A shop already on screen is left where it is in the stacking order.
    if (!isVisible()) {
        show();
        MoveToTop();
    }
    ConfirmSaddlePurchase();
}

// The last step for saddles; the designer has already been through. The colours are not copied
// here but read from currentItem when the purchase is sent.
void ShopPanel::ConfirmSaddlePurchase()
{
    if (!currentItem)
        return;
    GameMessage::AddConfirmMessage(QStringLiteral("Purchase a ") + currentItem->itemName + QStringLiteral(" for ")
                                       + CashText(currentItem->itemCost) + QStringLiteral("?"),
                                   QStringLiteral("SHOP"), QString(), [] { ShopPanel::instance()->PurchaseConfirmed(); },
                                   {});
}

// Only saddles carry colours, written as decimal numbers. A treat with itemID 12 and shopItemID 3,
// bought five times, gives "?i=12&sid=3&q=5"; a saddle coloured 0xFF0000 adds "&col3=16711680" and
// the other two.
QString ShopPanel::BuyUrl(const ItemData &item, int quantity)
{
    QString url = QLatin1String(items::BuyShopPermaItem) + QStringLiteral("?i=") + QString::number(item.itemID)
                  + QStringLiteral("&sid=") + QString::number(item.shopItemID) + QStringLiteral("&q=")
                  + QString::number(quantity);
    if (item.itemType == ItemData::Saddle)
        url += QStringLiteral("&col3=") + QString::number(item.special1) + QStringLiteral("&col4=")
               + QString::number(item.special2) + QStringLiteral("&col5=") + QString::number(item.special3);
    return url;
}

// Buys whatever currentItem is when the player confirms. Quantity is 1 except for treats, as no
// other type is given a slider.
void ShopPanel::PurchaseConfirmed()
{
    if (!currentItem)
        return;
    int quantity = 1;
    if (currentItem->itemType == ItemData::Treat) {
        // The slider cannot leave its range, but a stale value must not either.
        quantity = int(std::clamp<int64_t>(GameMessage::instance()->sliderValue, 1, proto::items::rules::kMaxTreatsPerBuy));
    }
    GameManager::instance()->RequestAPI(BuyUrl(*currentItem, quantity),
                                        [](const Json &j) { ShopPanel::instance()->PurchaseConfirmedReturned(j); }, {},
                                        true);
}

void ShopPanel::PurchaseConfirmedReturned(const Json &j)
{
    // Only the presence of the field counts, not its value. Without it there is no sound and the
    // item list stays marked as loaded.
    if (!j.has("success"))
        return;
    SoundEffectPlayer::instance()->PlayCashRegister();
    m_cash.UpdateValue();
    if (const PlayerPtr p = player())
        p->itemsLoaded = false;
}

// Brings the panel back to hidden and empty with no selection, so stock from one test is not seen
// by the next.
void ShopPanel::ResetForTests()
{
    ShopPanel *p = instance();
    p->hide();
    p->clearRows();
    p->shopItems.clear();
    p->currentItem.reset();
    p->currentSelectionID = -1;
    p->m_speech.clear();
}

} // namespace qm
