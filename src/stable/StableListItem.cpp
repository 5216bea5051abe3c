/*
 * Works out what one stall shows and what a tap on it does. Init derives the name, status line and
 * icon states from the horse's record, or a purchase prompt for an empty stall in the player's own
 * view. PaintStable and PaintBanner handle the colours apart from that and have their own signal,
 * so a changed record can be redrawn without touching the paint. The banner colours are static, so
 * PaintBanner must run before the PaintStable calls that are to pick them up.
 */
#include "stable/StableListItem.h"

#include <QDateTime>

#include "art/RunnerPortrait.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "platform/Clock.h"
#include "stable/Stables.h"
#include "ui/common/Navigator.h"
#include "util/Utils.h"

namespace qm {

StableListItem::StableListItem(int index, RunnerPtr runner, bool festive, QObject *parent)
    : QObject(parent), m_index(index), m_runner(std::move(runner)), m_festive(festive)
{
}

void StableListItem::Init()
{
    m_textOverlay.clear();
    m_stableNumber = QString::number(m_index + 1);
    const Stables *stables = Stables::current;
    // View type 0 is the player's own stables; without a Stables object the stall counts as own
    // too.
    const bool own = !stables || stables->stableViewType() == 0;
    m_birthdayHat = false;

    if (!m_runner) {
        if (!own) {
            m_textOverlay.clear();
        } else {
            const PlayerData *player = GameManager::instance()->player.get();
            const int size = player ? player->stableSize : 0;
            // With stableSize 5, index 4 offers a purchase and index 5, the extra stall, offers
            // the expansion.
            m_textOverlay = m_index < size ? QStringLiteral("Buy Horse") : QStringLiteral("Expand Stables");
        }
        m_bucketReady = m_hatReady = true;
        m_portraitShown = false;
        m_nameShown = false;
        m_horseName.clear();
        emit changed();
        return;
    }

    const RunnerData &r = *m_runner;
    // No age yet but stud farm time left means a foal still to be born, so the record's own name
    // is not shown.
    if (r.age <= 0 && r.studFarm > 0)
        m_horseName = QStringLiteral("Reserved");
    else
        m_horseName = r.colored ? r.name : QStringLiteral("Unnamed");
    m_nameShown = true;

    m_birthdayHat = RunnerPortrait::IsBirthday(QDateTime::fromMSecsSinceEpoch(Clock::nowMs()).date());

    // The first matching state wins: a race entry hides any stud text, and both hide the portrait.
    if (r.enteredIn > 0) {
        m_textOverlay = r.enteredInShort <= 0 ? QStringLiteral("Entered in\nrace")
                                              : QStringLiteral("Entered in\nrace #") + QString::number(r.enteredInShort);
        // Init also writes to the cached race record here. Only the own view does so, or visiting
        // another player would mark races with that player's horses.
        if (own)
            RaceData::GetCachedCreate(r.enteredIn)->hasHorse = r.id;
        m_portraitShown = false;
    } else if (r.stud > 0 || r.studFarm > 0) {
        switch (r.stud) {
        case 3: m_textOverlay = QStringLiteral("For Sale"); break;
        case 2: m_textOverlay = QStringLiteral("Out For Private Stud"); break;
        case 1: m_textOverlay = QStringLiteral("Out For Stud"); break;
        default: m_textOverlay.clear(); break;
        }
        if (r.studFarm > 0)
            m_textOverlay += (r.age <= 0 ? QStringLiteral("Newborn in ") : QStringLiteral("Returns in "))
                             + Utils::TimeUntilMaxHours(r.studFarm * 60);
        m_portraitShown = false;
    } else {
        m_portraitShown = true;
    }
    m_bucketReady = r.feed;
    m_hatReady = r.train;
    emit changed();
}

void StableListItem::ClickStable()
{
    Stables *stables = Stables::instance();
    if (m_runner) {
        // An unborn foal has no panel to open. A negative age passes this test but is stopped by
        // the next one.
        if (m_runner->age == 0 && m_runner->studFarm > 0)
            return;
        if (m_runner->age >= 0)
            stables->ClickStable(m_index);
        return;
    }
    if (!stables->ownView())
        return;
    const PlayerData *player = GameManager::instance()->player.get();
    const int size = player ? player->stableSize : 0;
    // The same test as in Init, so the tap does what the stall's text offers.
    if (m_index < size) {
        Navigator::instance()->open(QStringLiteral("MarketPanel"));
    } else {
        stables->ClickExpandStables();
    }
}

// Pattern 0 means no paint, 1 paints the door and cross alone, and 2 to 7 add the banner sprite of
// that number. The parameters named col3 and col4 colour the door and cross: Stables passes its
// first two colours here and its last two to PaintBanner.
void StableListItem::PaintStable(int pattern, int col3, int col4)
{
    if (pattern == 0) {
        m_paintsShown = false;
        emit paintChanged();
        return;
    }
    m_paintsShown = true;
    // The banner material is shared by every stall: all banners wear the last PaintBanner's colours.
    m_bannerColor1 = s_bannerColor1;
    m_bannerColor2 = s_bannerColor2;
    m_doorColor = Utils::IntToColor(uint32_t(col3));
    m_crossColor = Utils::IntToColor(uint32_t(col4));
    if (pattern == 1) {
        m_bannerShown = false;
    } else {
        m_bannerShown = pattern < kBannerSprites;
        m_bannerSprite = pattern;
    }
    emit paintChanged();
}

void StableListItem::PaintBanner(int col1, int col2)
{
    // The static copies serve the stalls painted later; those already painted keep their old
    // colours until their next PaintStable.
    s_bannerColor1 = m_bannerColor1 = Utils::IntToColor(uint32_t(col1));
    s_bannerColor2 = m_bannerColor2 = Utils::IntToColor(uint32_t(col2));
    bannerMaterial = BannerPalette(m_bannerColor1, m_bannerColor2);
    emit paintChanged();
}

// PaintStable leaves the banner flag alone for pattern 0 and sets it again for the other patterns,
// so a call to this belongs before PaintStable.
void StableListItem::HideBanner()
{
    m_bannerShown = false;
    emit paintChanged();
}

QImage StableListItem::BannerPalette(const QColor &c1, const QColor &c2)
{
    QImage tex(16, 1, QImage::Format_ARGB32);
    tex.fill(Qt::transparent);
    const float shades[3] = {0.7f, 0.8f, 0.9f};
    // Shades go to pixels 1-3 and 5-7, leaving 4 and 8 for the full colours. Pixels 0 and 9-15
    // stay transparent.
    for (int i = 0; i < 3; ++i) {
        tex.setPixelColor(1 + i, 0, Utils::ColorPercent(c1, shades[i]));
        tex.setPixelColor(5 + i, 0, Utils::ColorPercent(c2, shades[i]));
    }
    tex.setPixelColor(4, 0, c1);
    tex.setPixelColor(8, 0, c2);
    return tex;
}

} // namespace qm
