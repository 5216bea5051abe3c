/*
 * Runs the reveal as a small state machine driven by tweens. Init resets the display values and
 * enters Waiting, a tap starts Shake, the end of that tween calls Fade, and the last tween of Fade
 * calls FinishedAnim. Tween steps write the animated members and emit animChanged, so a view only
 * needs to read the properties.
 */
#include "items/Haystack.h"

#include <cmath>

#include "platform/Tweens.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"

namespace qm {

Haystack::Haystack() : m_icon(new ItemIcon(this))
{
    hide();
}

void Haystack::Register(Navigator *nav)
{
    Haystack *h = instance();
    // Opened with the found item's ids; the item is in the caches already.
    nav->registerPanel(QStringLiteral("Haystack"), h, [h](const NavArgs &a) {
        const qint64 stack = a.extra.value(QStringLiteral("stack")).toLongLong();
        const qint64 equip = a.extra.value(QStringLiteral("equip")).toLongLong();
        // A stack id wins over an equip id, and toLongLong gives 0 for an id that was not passed.
        // When no item is found, Init is not run and the panel stays as it was.
        ItemPtr item = stack > 0 ? ItemData::GetCachedStack(stack) : nullptr;
        if (!item && equip > 0)
            item = ItemData::GetCachedEquip(equip);
        if (item)
            h->Init(item);
    });
}

void Haystack::setState(int s)
{
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged();
}

void Haystack::Init(const ItemPtr &item)
{
    itemData = item;
    Tweens &tw = Tweens::instance();
    // Fades left over from an earlier reveal would go on writing m_alpha and m_textAlpha over the
    // values reset below.
    tw.cancel(kFadeHaystackKey);
    tw.cancel(kFadeItemKey);
    tw.cancel(kFadeItemDelayKey);
    m_title = QStringLiteral("TAP THE HAYSTACK TO SEARCH");
    m_itemTitle.clear();
    m_itemShown = false;
    m_alpha = 1;
    m_scale = 1;
    m_offset = 0;
    m_tint = 0;
    m_glow = 0.2;
    m_textAlpha = 1;
    emit textChanged();
    emit animChanged();
    setState(Waiting);
    // About ten slow pulses of the glow while it waits.
    tw.start(kPulseKey, 0.0f, 3.14f, 50.0f, [this](float v) {
        m_glow = std::sin(20.0 * v) + 0.2;
        emit animChanged();
    });
    show();
    MoveToTop();
}

void Haystack::Tap()
{
    // A tap while Animating matches neither branch, so the shake cannot be restarted halfway.
    if (m_state == Waiting) {
        SoundEffectPlayer *s = SoundEffectPlayer::instance();
        s->PlaySound(s->haySearch);
        Shake();
    } else if (m_state == Finished) {
        Close();
    }
}

void Haystack::Shake()
{
    setState(Animating);
    Tweens::instance().start(
        kPulseKey, 0.0f, 1.0f, 1.2f,
        [this](float v) {
            const double p = std::max(0.0f, Tweens::instance().progress(kPulseKey));
            // 47.1 is close to 15 pi: seven and a half swings of up to 20 to each side, ending
            // near 0.5, so the reset to 0 in Fade makes no visible jump.
            m_offset = std::sin(47.1 * p) * 20.0;
            m_scale = 1.0 + v / 3.0;
            m_glow = 0.5 * p;
            m_tint = p;
            emit animChanged();
        },
        [this] { Fade(); }, QEasingCurve::OutQuad);
}

void Haystack::Fade()
{
    m_itemShown = true;
    m_offset = 0;
    m_textAlpha = 0;
    m_title = QStringLiteral("YOU HAVE FOUND");
    m_itemTitle = itemData ? itemData->GetItemNamePlusLevel() : QString();
    if (itemData)
        m_icon->Init(itemData);
    m_itemGlow = QColor(QLatin1Char('#') + ItemData::GetItemBGColor(itemData ? itemData->itemLevel : 0));
    emit textChanged();
    emit animChanged();
    SoundEffectPlayer *s = SoundEffectPlayer::instance();
    s->PlaySound(s->haySearchComplete);
    Tweens &tw = Tweens::instance();
    tw.start(kFadeHaystackKey, 0.0f, 1.0f, 0.5f, [this](float v) {
        m_alpha = 1.0 - v;
        // Starts at 0.5, the value the glow has when Shake ends.
        m_glow = 0.5 - 0.5 * v;
        emit animChanged();
    });
    // The delay equals the length of the haystack's fade, so the text begins to appear once the
    // haystack is gone.
    tw.delay(kFadeItemDelayKey, 0.5f, [this] {
        Tweens::instance().start(
            kFadeItemKey, 0.0f, 1.0f, 1.0f,
            [this](float v) {
                m_textAlpha = v;
                emit animChanged();
            },
            [this] { FinishedAnim(); });
    });
}

void Haystack::FinishedAnim()
{
    setState(Finished);
}

void Haystack::Close()
{
    Tweens &tw = Tweens::instance();
    tw.cancel(kPulseKey);
    tw.cancel(kFadeHaystackKey);
    tw.cancel(kFadeItemKey);
    tw.cancel(kFadeItemDelayKey);
    // m_state is left alone here; the next Init moves it to Waiting.
    hide();
}

void Haystack::ResetForTests()
{
    Close();
    itemData.reset();
    // Set directly, so no stateChanged is emitted.
    m_state = Finished;
}

} // namespace qm
