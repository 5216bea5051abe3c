/*
 * Supplies the names, colours and dates for achievements, fills the rows that list them, and runs
 * the card that announces a new one. The card is opened through the Navigator: the handler set in
 * Register packs the arguments into a message, and Init turns that into title, medal and footer.
 * Init then starts Shine, which keeps restarting itself in alternating directions while the card
 * is visible. Close stops the shine and lets the next waiting message appear.
 */
#include "social/Achievements.h"

#include <QDateTime>
#include <QLocale>

#include "platform/Random.h"
#include "platform/Tweens.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace achievements {

QString LevelName(int level)
{
    switch (level) {
    case 1: return QStringLiteral("Amateur");
    case 2: return QStringLiteral("Pro");
    case 3: return QStringLiteral("Expert");
    default: return QString();
    }
}

QString LevelColor(int level)
{
    switch (level) {
    case 1: return QStringLiteral("CF9A3A");
    case 2: return QStringLiteral("D0FFF6");
    case 3: return QStringLiteral("FFEB36");
    default: return QStringLiteral("FFFFFF");
    }
}

QString LongDate(qint64 unixSeconds)
{
    // The C locale gives English day and month names on any system, and UTC gives the same date in
    // any time zone. For example, 0 reads "Thursday, January 1, 1970".
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).date(),
                                 QStringLiteral("dddd, MMMM d, yyyy"));
}

const LevelRow (&LevelRows())[12]
{
    // Built once and returned by reference with its length in the type, so callers can loop over
    // it without a separate count.
    static const LevelRow rows[12] = {
        {1, 1, 50, 15},  {1, 2, 2000, 16}, {1, 3, 5000, 17}, {2, 1, 50, 3},  {2, 2, 200, 5},  {2, 3, 1000, 7},
        {3, 1, 10, 11},  {3, 2, 50, 12},   {3, 3, 200, 13},  {4, 1, 50, 2},  {4, 2, 200, 4},  {4, 3, 1000, 6},
    };
    return rows;
}

int TrophyType(int code)
{
    // Several codes may share a type, as 1 and 14 do; a code not listed gives 0.
    switch (code) {
    case 9: return 1;
    case 8: return 2;
    case 10: return 3;
    case 18: return 5;
    case 1:
    case 14: return 4;
    default: return 0;
    }
}

} // namespace achievements

namespace {
QColor hex(const QString &rgb)
{
    // Expects the digits without the leading hash, as LevelColor returns them.
    return QColor(QLatin1Char('#') + rgb);
}
// The medal sprite of each kind on the card and the profile: 0 breeder, 1 groomer, 2 racer, 3 trainer.
int medalOfType(int type)
{
    // Types count racer, trainer, breeder, groomer from 1, while the sprites have their own order,
    // so the two numbers cannot be used for one another. An unknown type shows the racer's medal.
    switch (type) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 0;
    case 4: return 1;
    default: return 2;
    }
}
} // namespace

void AchieveLevelListItem::init(bool isLocked, int level, int type, int required, qint64 dateUnlocked)
{
    m_locked = isLocked;
    m_level = achievements::LevelName(level);
    // Indexed by type - 1, like the second table below; both have to keep the same order of types.
    static const char *const names[] = {"Racer", "Trainer", "Breeder", "Groomer"};
    m_kind = type >= 1 && type <= 4 ? QLatin1String(names[type - 1]) : QString();
    m_title = (isLocked ? QStringLiteral("<sprite=0>") : QString()) + achievements::LevelName(level);
    static const char *const kinds[] = {" more wins", " more trainings", " more breedings", " more brushings"};
    // The detail is settled in three steps, the later ones winning: the count still needed, then
    // plain "Unlocked" for a negative count, then the date if the level is unlocked. A locked type
    // 2 with 30 required reads "Unlocked with 30 more trainings".
    m_detail = type >= 1 && type <= 4 ? QStringLiteral("Unlocked with ") + QString::number(required) + QLatin1String(kinds[type - 1])
                                      : QString();
    if (required < 0)
        m_detail = QStringLiteral("Unlocked");
    if (!isLocked)
        m_detail = QStringLiteral("Unlocked on ") + achievements::LongDate(dateUnlocked);
    m_medal = medalOfType(type);
    m_color = hex(achievements::LevelColor(level));
    emit changed();
}

void TrophyListItem::Init(int type, const QString &detailtxt)
{
    // Type 2 and the 0 for an unknown code have no case of their own and share the default icon
    // and colour.
    switch (type) {
    case 1: m_icon = 0, m_color = hex(QStringLiteral("D0FFF6")); break;
    case 3: m_icon = 1, m_color = hex(QStringLiteral("D0FFF6")); break;
    case 4: m_icon = 1, m_color = hex(QStringLiteral("FFEB36")); break;
    case 5: m_icon = 2, m_color = hex(QStringLiteral("FFFFFF")); break;
    default: m_icon = 0, m_color = hex(QStringLiteral("FFEB36")); break;
    }
    m_detail = detailtxt;
}

void Achievement::Register(Navigator *nav)
{
    Achievement *a = instance();
    // A fresh wiring starts without a card on screen.
    a->hide();
    // Hiding alone would leave the current sweep running to its end, since Shine checks visibility
    // only when a sweep starts.
    Tweens::instance().cancel(kShineKey);
    nav->registerPanel(QStringLiteral("Achievement"), a, [a](const NavArgs &args) {
        MessageData msg;
        msg.header = args.extra.value(QStringLiteral("header")).toString();
        msg.body = args.extra.value(QStringLiteral("body")).toString();
        msg.icon = args.extra.value(QStringLiteral("icon")).toString();
        a->Init(msg);
    });
}

void Achievement::Init(const MessageData &msg)
{
    struct Award
    {
        const char *code;
        const char *name;
        int medal;
        const char *color;
    };
    static const Award awards[] = {
        {"23", "Amateur Trainer Achievement", 3, "CF9A3A"}, {"24", "Pro Trainer Achievement", 3, "D0FFF6"},
        {"25", "Expert Trainer Achievement", 3, "FFEB36"},  {"26", "Amateur Groomer Achievement", 1, "CF9A3A"},
        {"27", "Pro Groomer Achievement", 1, "D0FFF6"},     {"28", "Expert Groomer Achievement", 1, "FFEB36"},
        {"29", "Amateur Breeder Achievement", 0, "CF9A3A"}, {"30", "Pro Breeder Achievement", 0, "D0FFF6"},
        {"31", "Expert Breeder Achievement", 0, "FFEB36"},  {"32", "Amateur Racer Achievement", 2, "CF9A3A"},
        {"33", "Pro Racer Achievement", 2, "D0FFF6"},       {"34", "Expert Racer Achievement", 2, "FFEB36"},
        {"35", "Race of Champions", 6, "FFFFFF"},
    };
    // Both codes announce a race won rather than a level earned, but 35 has a fixed name in the
    // table, while 1 takes its name from the message body.
    const bool won = msg.icon == QLatin1String("35") || msg.icon == QLatin1String("1");
    m_title = Utils::NoOrphanText(won ? QStringLiteral("Congratulations you have won the")
                                      : QStringLiteral("Congratulations you have earned the"));
    // Cleared first, so an icon that matches nothing does not keep the name from the previous
    // card.
    m_footer.clear();
    bool known = false;
    for (const Award &a : awards) {
        if (msg.icon == QLatin1String(a.code)) {
            m_medal = a.medal;
            m_color = hex(QLatin1String(a.color));
            m_footer = QLatin1String(a.name);
            known = true;
        }
    }
    // The fixed text is 20 characters before the name and 17 after it, hence 37. A body of 46
    // characters yields a name of 9, and one of 37 or fewer yields an empty footer.
    if (!known && msg.icon == QLatin1String("1")) {
        m_medal = 5;
        m_color = hex(QStringLiteral("FFEB36"));
        // "You have earned the " ... " for your stable!": the name sits between.
        m_footer = msg.body.size() > 37 ? msg.body.mid(20, msg.body.size() - 37) : QString();
    }
    emit contentChanged();
    // Has to come before Shine, which returns at once on a hidden card.
    show();
    MoveToTop();
    SoundEffectPlayer::instance()->PlayAchievement();
    Shine(true);
}

void Achievement::Shine(bool down)
{
    // Ends the chain: each finished sweep calls Shine for the opposite direction, and on a hidden
    // card no new one starts.
    if (!isVisible())
        return;
    m_down = down;
    // A new random length for each sweep, from 1 second up to about 4, keeps the shine from
    // looking mechanical.
    m_shineSeconds = float(1.0 + 3.0 * randomUnit());
    const float d = m_shineSeconds;
    // Published before the tween starts, so the view does not show the last sweep's end value
    // meanwhile. The length is also the starting value: a downward sweep of 2.5 seconds runs from
    // 2.5 to 0, an upward one from -2.5 to 1.
    m_shine = down ? d : -d;
    emit shineChanged();
    Tweens::instance().start(
        kShineKey, down ? d : -d, down ? 0.0f : 1.0f, d,
        [this](float v) {
            m_shine = v;
            emit shineChanged();
        },
        [this, down] { Shine(!down); });
}

void Achievement::Close()
{
    hide();
    Tweens::instance().cancel(kShineKey);
    // Comes last, so the next message is asked for only once this card is hidden and its shine
    // stopped.
    GameMessage::DisplayNextMessage();
}

void Achievement::ResetForTests()
{
    // Unlike Close, this does not ask for the next message, so a test starts with no other card
    // being brought up.
    hide();
    Tweens::instance().cancel(kShineKey);
    m_title.clear();
    m_footer.clear();
    m_shine = 0;
}

} // namespace qm
