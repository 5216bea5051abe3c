/*
 * Lets the player recolour a saddle before buying it, working directly on the item it is given.
 * Init loads the item's special1..3 into three swatches; a swatch edit or random roll goes through
 * UpdateColors, which writes the swatches back into the item and redraws its icon. ClickOK then
 * passes that same item to the shop, so the colours travel inside it. Closing does not put the
 * earlier colours back.
 */
#include "breeding/SaddleDesigner.h"

#include "platform/Log.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "ui/widgets/RandomColorSelector.h"
#include "util/Utils.h"

namespace qm {

// The labels differ from the member names: m_alt is labelled Number and feeds special2 and col4,
// while m_number is labelled Trim and feeds special3 and col5.
SaddleDesigner::SaddleDesigner()
    : m_saddle(this, QStringLiteral("Saddle"))
    , m_alt(this, QStringLiteral("Number"))
    , m_number(this, QStringLiteral("Trim"))
{
    hide();
    connect(RandomColorSelector::instance(), &RandomColorSelector::colorsEdited, this, [this] {
        // The selector is one instance shared with other designers, so edits made while this panel
        // is hidden must not touch the last item.
        if (isVisible())
            UpdateColors();
    });
}

void SaddleDesigner::Register(Navigator *nav)
{
    SaddleDesigner *d = instance();
    nav->registerPanel(QStringLiteral("SaddleDesigner"), d, [d](const NavArgs &a) {
        if (a.item && a.item->itemType == ItemData::Saddle)
            d->Init(a.item);
        else
            qCDebug(lcBreeding) << "saddle designer opened without a saddle; ignored";
    });
}

void SaddleDesigner::setIcon(QObject *icon)
{
    m_icon = icon;
    emit iconChanged();
}

void SaddleDesigner::Init(const ItemPtr &saddle)
{
    if (!saddle)
        return;
    item = saddle;
    MoveToTop();
    show();
    SetSwatches();
    redraw();
}

void SaddleDesigner::SetSwatches()
{
    if (!item)
        return;
    m_saddle.setColor(Utils::IntToColor(uint32_t(item->special1)));
    m_alt.setColor(Utils::IntToColor(uint32_t(item->special2)));
    m_number.setColor(Utils::IntToColor(uint32_t(item->special3)));
}

void SaddleDesigner::redraw()
{
    // drawIcon may be unset; itemChanged still goes out, so the bound name and colours refresh
    // without it.
    if (item && drawIcon)
        drawIcon(item);
    emit itemChanged();
}

void SaddleDesigner::UpdateColors()
{
    if (!item)
        return;
    item->special1 = Utils::ColorToUInt(m_saddle.color());
    item->special2 = Utils::ColorToUInt(m_alt.color());
    item->special3 = Utils::ColorToUInt(m_number.color());
    redraw();
}

void SaddleDesigner::ClickRandom()
{
    SoundEffectPlayer::instance()->PlayTap();
    m_saddle.Random();
    m_alt.Random();
    m_number.Random();
    UpdateColors();
}

void SaddleDesigner::ClickOK()
{
    if (!item)
        return;
    SoundEffectPlayer::instance()->PlayTap();
    Navigator::instance()->open(QStringLiteral("ShopPanel"), NavArgs::Item(item, kConfirmSaddleMode));
    Close();
}

void SaddleDesigner::Close()
{
    hide();
    RandomColorSelector::instance()->DestroyContent();
    RandomColorSelector::instance()->Close();
}

QString SaddleDesigner::itemName() const
{
    return item ? item->itemName : QString();
}

QColor SaddleDesigner::col3() const
{
    return m_saddle.color();
}

QColor SaddleDesigner::col4() const
{
    return m_alt.color();
}

QColor SaddleDesigner::col5() const
{
    return m_number.color();
}

void SaddleDesigner::ResetForTests()
{
    hide();
    item.reset();
}

} // namespace qm
