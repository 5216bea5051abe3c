/*
 * Turns an item into the image addresses, colours, badge and number that an icon view draws. Init
 * with an item picks the background, the drag permission and the picture id, then hands over to
 * Init with an id, which sets the quantity and calls DisplayIcon. ShowSlot and SetSprite set a
 * picture without an item. All properties share the one changed signal, which may fire several
 * times during a single Init.
 */
#include "items/ItemIcon.h"

#include "items/DragHandler.h"
#include "util/Utils.h"

namespace qm {

namespace {

QString hex(int64_t rgb)
{
    // The mask drops alpha and higher bits, and the padding keeps six digits: 0xff00ff00 becomes
    // 00ff00.
    return QStringLiteral("%1").arg(uint32_t(rgb) & 0xffffffu, 6, 16, QLatin1Char('0'));
}

// Backgrounds by kind - 1; the certificate (kind 10) has the last one.
int backgroundForKind(int kind)
{
    // Kind 1 gives 0 and kind 10 gives 5. Other kinds above 6 give an index that ShowFlatBG
    // rejects, so the flat background then stays as it was.
    return kind == ItemData::DnaCertificate ? ItemIcon::kFlatBackgrounds - 1 : kind - 1;
}

} // namespace

ItemIcon::ItemIcon(QObject *parent)
    : QObject(parent)
{ }

QString ItemIcon::PictureSource(int iconID)
{
    return QStringLiteral("image://art/item/%1").arg(iconID);
}

QString ItemIcon::SaddlePictureSource(int iconID, int64_t col1, int64_t col3)
{
    // Only the first and third colours are part of the address; the second one colours the number
    // in DisplayIcon.
    return QStringLiteral("image://art/item/%1/%2/%3").arg(iconID).arg(hex(col1), hex(col3));
}

QString ItemIcon::BackgroundSource(int index, bool flat)
{
    return QStringLiteral("image://art/itemBg/%1/%2").arg(index).arg(flat ? 1 : 0);
}

int ItemIcon::GetIconForItemID(int id)
{
    struct Range
    {
        int first, last, icon;
    };
    // Consecutive item ids map to consecutive icons unless the range shares one icon.
    static constexpr Range runs[] = {
        {101, 103, 1},   {109, 110, 47}, {111, 114, 58}, {115, 116, 62}, {151, 155, 5},   {159, 178, 10},
        {179, 180, 44},  {181, 181, 51}, {182, 183, 53}, {184, 185, 56}, {186, 187, 65},  {200, 201, 30},
        {202, 202, 64},  {303, 303, 43}, {401, 409, 33}, {411, 411, 42}, {412, 412, 46},  {413, 414, 49},
        {415, 415, 52},  {416, 416, 55}, {417, 418, 62},
    };
    if (id >= 104 && id <= 108)
        return 4; // the going-condition shoes share one picture; the cell's text tells them apart
    if (id == 300 || id == 301)
        return 32;
    // Id 112 lies in the range from 111, so it gets 58 + 1 = 59. The highest result is 66 for id
    // 187, which is kIconCount - 1; a new range must stay below that count.
    for (const Range &r : runs)
        if (id >= r.first && id <= r.last)
            return r.icon + (id - r.first);
    // Unknown ids get picture 0.
    return 0;
}

void ItemIcon::Init(const ItemPtr &it)
{
    // An empty cell stays shown but draws no picture. m_background is not touched, so the previous
    // one remains until a caller sets another.
    if (!it) {
        item.reset();
        setDragEnabled(false);
        m_quantityShown = false;
        m_picture.clear();
        m_pictureShown = false;
        m_tint = Qt::transparent;
        m_numberText.clear();
        m_shown = true;
        emit changed();
        return;
    }
    // Must be set before the picture is chosen: UpdateQuantity returns early without an item, and
    // DisplayIcon looks at it to recognise a saddle.
    item = it;
    if (it->itemType == 0) {
        m_shown = false;
        emit changed();
        return;
    }
    m_shown = true;
    m_tint = Qt::white;
    if (m_showFlat)
        ShowFlatBG(backgroundForKind(it->itemType));
    else
        m_background = BackgroundSource(backgroundForKind(it->itemType), false);
    // overrideDrag can only forbid dragging; it does not make a fixed item draggable.
    setDragEnabled(!overrideDrag && it->IsDraggable());
    Init(GetIconForItemID(it->itemID), it->qty);
}

void ItemIcon::Init(int itemIconID, int qty)
{
    UpdateQuantity(qty, false);
    m_iconID = itemIconID;
    DisplayIcon();
}

void ItemIcon::DisplayIcon()
{
    m_pictureShown = true;
    m_picture = PictureSource(m_iconID);
    m_numberBottomLeft = false;
    m_numberScale = 1.0;
    if (item && item->itemType == ItemData::Saddle) {
        // Palette: main colour, second colour, white, black; the number takes the third colour.
        m_picture = SaddlePictureSource(m_iconID, item->special1, item->special3);
        const QColor number = Utils::IntToColor(uint32_t(item->special2));
        // The outline contrasts with the number, so the number stays readable in whatever colour
        // the item carries.
        m_numberOutline = Utils::ColorIsBright(number) ? darkNum : lightNum;
        m_numberText = item->itemID == 411 ? QString() : QStringLiteral("4");
        // 411 has no number, 412 a smaller one, and 413 to 418 a smaller one at the bottom left.
        // Other saddles keep the defaults set above.
        if (item->itemID >= 413 && item->itemID <= 418) {
            m_numberBottomLeft = true;
            m_numberScale = 0.75;
        } else if (item->itemID == 412) {
            m_numberScale = 0.75;
        }
        m_numberColor = number;
    } else {
        m_numberText.clear();
        m_numberColor = Qt::white;
    }
    emit changed();
}

void ItemIcon::UpdateQuantity(int qty, bool forceDisplay)
{
    if (!item)
        return;
    m_quantity = qty;
    // Writes the quantity into the item itself, so other holders of the same item see it too.
    item->qty = qty;
    // A single item has no badge even with forceDisplay; that flag matters for 0, which is hidden
    // otherwise.
    if (qty == 1) {
        m_quantityShown = false;
    } else {
        m_quantityShown = qty > 1 || forceDisplay;
        m_quantityText = QString::number(qty);
    }
    emit changed();
}

void ItemIcon::HideQuantity()
{
    m_quantityShown = false;
    emit changed();
}

void ItemIcon::ShowFlatBG(int i)
{
    // An index outside 0 to 5 is ignored and the current background stays.
    if (i < 0 || i >= kFlatBackgrounds)
        return;
    m_background = BackgroundSource(i, true);
    emit changed();
}

void ItemIcon::ShowSlot(int slot)
{
    if (slot == -1) {
        m_pictureShown = false;
        m_tint = Qt::white;
    } else {
        m_pictureShown = true;
        m_tint = slot == 0 ? QColor(0x72, 0xA6, 0x48) : QColor(Qt::white);
        m_picture = QStringLiteral("image://art/slot/%1/%2").arg(slot).arg(hex(m_tint.rgb()));
    }
    ShowFlatBG(4);
    emit changed();
}

void ItemIcon::SetSprite(const QString &source)
{
    m_picture = source;
    m_pictureShown = true;
    emit changed();
}

void ItemIcon::DisableDrag()
{
    setDragEnabled(false);
}

void ItemIcon::setDragEnabled(bool on)
{
    // Without a handler nothing is stored, so draggable stays false whatever is asked for.
    if (dragHandler)
        dragHandler->setDragEnabled(on);
    emit changed();
}

bool ItemIcon::draggable() const
{
    return dragHandler && dragHandler->dragEnabled();
}

void ItemIcon::Click()
{
    if (alternateOnClick)
        alternateOnClick(item);
}

void ItemIcon::setContainerType(int type)
{
    if (m_containerType == type)
        return;
    m_containerType = type;
    emit changed();
}

void ItemIcon::setName(const QString &n)
{
    m_name = n;
    emit changed();
}

void ItemIcon::setShowFlat(bool flat)
{
    if (m_showFlat == flat)
        return;
    m_showFlat = flat;
    // A full Init is needed to rebuild the background address. It also recomputes badge and drag
    // state, which undoes an earlier HideQuantity or DisableDrag.
    if (item)
        Init(item);
    else
        emit changed();
}

} // namespace qm
