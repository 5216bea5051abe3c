/*
 * Turns race, player and activity data into the texts and flags the race overlay binds to,
 * emitting one change signal per group of properties. The race cycle in Races pushes state in:
 * Init resets the controls, UpdateRaceInfo fills the card, and the timer and order calls switch
 * parts on and off. The cash text is pulled instead, recomputed by UpdateCash on each balance or
 * phase change. The ticker runs itself once the first activity answer is in: AnimateTickerOn and
 * AnimateTickerOff call each other through keyed tweens. The running order and the ticker exclude
 * each other, so showing the order hides the ticker.
 */
#include "race/RaceUIPanel.h"

#include <algorithm>

#include <QRegularExpression>

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/SettingsPanel.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "race/RaceResults.h"
#include "race/Races.h"
#include "race/TrackRunner.h"
#include "ui/common/Navigator.h"
#include "util/Utils.h"
#include "ui/widgets/WebLayoutResizer.h"
#include "protocol/RaceScripts.h"

namespace qm {

RaceUIPanel::RaceUIPanel()
{
    m_countdown.setObjectName(QStringLiteral("RaceUICountdown"));
}

void RaceUIPanel::Register(Navigator *nav)
{
    RaceUIPanel *ui = instance();
    Races::instance()->setInfoPanel(ui);
    // The cash shown here follows the player's balance.
    // Registering again (tests) replaces the connection.
    static QMetaObject::Connection cash;
    // Disconnecting a default-constructed connection just returns false, so the first registration
    // passes through here as well.
    disconnect(cash);
    // Queued: an answer's balance is applied before its own handler runs, and a race answer
    // must first say whether a race is about to run.
    cash = connect(GameManager::instance(), &GameManager::cashChanged, ui, [] { RaceUIPanel::UpdateCash(); },
                   Qt::QueuedConnection);
    static QMetaObject::Connection phase;
    disconnect(phase);
    // This one is not queued: when a race ends or the view closes, HoldsGains turns false and
    // UpdateCash releases the held gains at that moment.
    phase = connect(Races::instance(), &Races::phaseChanged, ui, [] { RaceUIPanel::UpdateCash(); });
    RaceResults::Register(nav);
}

void RaceUIPanel::ScreenShapeChanged()
{
    // Exactly one of the two buttons shows: chat on a wide screen, profile on a tall one. Init
    // applies the same rule.
    m_chatButton = !WebLayoutResizer::isTall;
    m_profileButton = WebLayoutResizer::isTall;
    emit buttonsChanged();
}

void RaceUIPanel::Init()
{
    setTicker(QString());
    const bool tall = WebLayoutResizer::isTall;
    m_chatButton = !tall;
    m_profileButton = tall;
    m_settingsButton = true;
    m_soundOnShown = false;
    // Sound counts as on until settings are loaded. The button and the settings copy start from
    // the same value.
    const bool sound = GameSettings::current ? GameSettings::current->gameSound : true;
    m_soundOn = m_soundOnSettings = sound;
    emit buttonsChanged();
    UpdateCash();
    show();
}

void RaceUIPanel::UpdateRaceInfo()
{
    GameManager *gm = GameManager::instance();
    const RacePtr race = gm->currentRace;
    m_raceNum = race ? QStringLiteral("Race #%1").arg(race->shortID) : QString();
    m_countryName = gm->player ? gm->player->countryName : QString();
    m_raceInfo = race ? race->GetRaceInfoLines() : QString();
    QString list;
    QVariantList rows;
    // Counts the horses present, not the slots: with slots A, empty, B the lines read "1. A" and
    // "2. B". ClickRunners relies on this numbering.
    int n = 0;
    if (race) {
        for (const RunnerPtr &h : race->horses) {
            if (!h)
                continue;
            ++n;
            QString line = QStringLiteral("%1. %2").arg(n).arg(h->name);
            // Odds are kept per race on the horse. Without an entry for this race, or with odds of
            // zero or less, the line shows the name alone.
            auto it = h->runnerRaceData.find(race->raceID);
            if (it != h->runnerRaceData.end() && it->second && it->second->odds1 > 0)
                line += QStringLiteral(" (%1 to win)").arg(double(it->second->odds1));
            const bool own = Races::IsPlayersRunner(race, h);
            // The row takes the line before the colour markup goes in; the view marks own horses
            // from the flag, while the joined list carries the markup itself.
            rows.append(QVariantMap{{QStringLiteral("text"), line}, {QStringLiteral("own"), own}});
            if (own)
                line = QStringLiteral("<color=%1>%2</color>").arg(ownHorseColor, line);
            list += line + QStringLiteral("\n");
        }
    }
    m_runnerList = list;
    m_runnerCount = n;
    m_runnerRows = rows;
    m_runnerListShown = true;
    emit infoChanged();
    // A running order left from an earlier race would otherwise stand beside the new card.
    HideOrder();
}

void RaceUIPanel::ClickRunners(int line)
{
    const RacePtr race = GameManager::instance()->currentRace;
    if (!race || line < 0)
        return;
    // Lines count only the horses that are there, as UpdateRaceInfo numbered them.
    int n = 0;
    for (const RunnerPtr &h : race->horses) {
        if (!h)
            continue;
        if (n++ == line) {
            Navigator::instance()->open(QStringLiteral("RunnerDetail"), NavArgs::Id(h->id));
            return;
        }
    }
}

// Takes seconds from now and hands the countdown an absolute end time. The callback replaces the
// previous one even when it is left out, so a countdown without a callback cannot fire an older
// one.
void RaceUIPanel::StartCountdown(int timeUntil, std::function<void()> callback)
{
    m_countdownShown = true;
    m_countdown.successCallback = std::move(callback);
    m_countdown.setShown(true);
    m_countdown.StartCountdown(Utils::GetTime() + timeUntil);
    emit infoChanged();
}

// Only reveals the countdown and race information; StartCountdown sets the time. It also asks for
// fresh activity, so each race answer that shows the timer refreshes the ticker.
void RaceUIPanel::ShowTimer()
{
    m_countdownShown = true;
    m_raceInfoShown = true;
    emit infoChanged();
    HideOrder();
    GetTicker();
}

// Hides the runner list too. ShowTimer does not bring that back; UpdateRaceInfo does.
void RaceUIPanel::HideTimer()
{
    m_countdownShown = false;
    m_raceInfoShown = false;
    m_runnerListShown = false;
    emit infoChanged();
}

void RaceUIPanel::HideOrder()
{
    if (!m_orderShown)
        return;
    m_orderShown = false;
    emit orderChanged();
}

void RaceUIPanel::UpdateRunnerOrder(const std::vector<TrackRunner *> &runners)
{
    // Leader first; a smaller field shows only the places it has.
    static const char *places[] = {"(1st) ", "(2nd) ", "(3rd) ", "(4th) "};
    QStringList order;
    // The label follows the number of names collected, not the index, so a null entry leaves no
    // gap: A, null, B gives "(1st) A" and "(2nd) B". The limit of four keeps the label index
    // inside the table.
    for (size_t i = 0; i < runners.size() && i < 4; ++i)
        if (runners[i])
            order << QString::fromLatin1(places[order.size()]) + runners[i]->name;
    setTickerShown(false);
    // Races calls this on every frame while the field is running, so the signal goes out only when
    // the names change or the order was hidden.
    if (order != m_order || !m_orderShown) {
        m_order = order;
        m_orderShown = true;
        emit orderChanged();
    }
}

void RaceUIPanel::HideMainNaveButtons()
{
    if (m_mainNav) {
        m_mainNav = false;
        emit buttonsChanged();
    }
}

void RaceUIPanel::ShowMainNaveButtons()
{
    if (!m_mainNav) {
        m_mainNav = true;
        emit buttonsChanged();
    }
}

void RaceUIPanel::Close()
{
    hide();
}

void RaceUIPanel::UpdateCash()
{
    RaceUIPanel *ui = current;
    if (!ui)
        return;
    GameManager *gm = GameManager::instance();
    QString text;
    if (gm->player) {
        const int64_t actual = gm->player->cash;
        // A negative last balance means none has been seen, so the first one is not taken for a
        // gain. During a race, 1000 rising to 1500 holds 500 and still shows 1000; spending 200
        // then leaves 1300 and shows 800.
        const int64_t gain = ui->m_lastCash < 0 ? 0 : actual - ui->m_lastCash;
        ui->m_lastCash = actual;
        if (!HoldsGains())
            ui->m_held = 0;
        else if (gain > 0)
            ui->m_held += gain;
        // Spending can take the balance below what is held. With 500 held and 300 left, the hold
        // shrinks to 300 and the text shows zero rather than a negative sum.
        ui->m_held = std::clamp<int64_t>(ui->m_held, 0, std::max<int64_t>(0, actual));
        text = Utils::FormatAsDollars(actual - ui->m_held);
    }
    if (text != ui->m_cash) {
        ui->m_cash = text;
        emit ui->cashChanged();
    }
}

// Waiting is left out because that race is not yet about to run. Fetching counts only while a race
// is still set: Init clears the race first, so a fetch from there holds nothing.
bool RaceUIPanel::HoldsGains()
{
    Races *r = Races::current;
    if (!r || !r->race)
        return false;
    switch (r->phase) {
    case Races::Phase::Fetching:
    case Races::Phase::CountingDown:
    case Races::Phase::Racing:
    case Races::Phase::PhotoPause: return true;
    default: return false;
    }
}

// Updates the panel first and stores the choice after. Without loaded settings the choice lasts
// until the next Init, which falls back to sound on.
void RaceUIPanel::SaveSoundState(bool on)
{
    m_soundOnSettings = m_soundOn = on;
    emit buttonsChanged();
    if (GameSettings *s = GameSettings::current) {
        s->gameSound = on;
        s->Save();
    }
}

void RaceUIPanel::ClickSettings()
{
    SettingsPanel::instance()->Init();
}

void RaceUIPanel::ClickChat() { Navigator::instance()->open(QStringLiteral("ChatPanel")); }
void RaceUIPanel::ClickMap() { Navigator::instance()->open(QStringLiteral("MapPanel")); }
void RaceUIPanel::ClickStables() { Navigator::instance()->open(QStringLiteral("Stables")); }
void RaceUIPanel::ClickRaceList() { Navigator::instance()->open(QStringLiteral("RaceList"), NavArgs::Mode(0)); }

void RaceUIPanel::ClickProfile()
{
    GameManager *gm = GameManager::instance();
    if (gm->player)
        Navigator::instance()->open(QStringLiteral("PlayerProfile"), NavArgs::Id(gm->player->id));
}

void RaceUIPanel::ClickTicker()
{
    // ShowNextTicker leaves the action empty for an item without a link, so a tap on such an item
    // does nothing. A horse item becomes a link such as "event:ViewHorse 42".
    if (tickerAction == QLatin1String("ViewUser") || tickerAction == QLatin1String("ViewHorse")
        || tickerAction == QLatin1String("ViewResults"))
        Navigator::instance()->followLink(QStringLiteral("event:%1 %2").arg(tickerAction).arg(tickerID));
}

// ---- ticker -------------------------------------------------------------------------------

void RaceUIPanel::GetTicker()
{
    GameManager *gm = GameManager::instance();
    // Activity belongs to a country; a player without one (id zero or less) gets no request and
    // the ticker stays as it is.
    if (!gm->player || gm->player->countryID <= 0)
        return;
    gm->RequestAPI(proto::race::GetActivity + QStringLiteral("?cid=%1").arg(gm->player->countryID),
                   [](const Json &j) { RaceUIPanel::instance()->GotTicker(j); });
}

void RaceUIPanel::GotTicker(const Json &j)
{
    // An answer without this key keeps the old items but still goes on to start the ticker below.
    // Entries that are not plain values are dropped.
    if (const Json *a = j.find("activity")) {
        QStringList items;
        if (a->isArray()) {
            for (size_t i = 0; i < a->size(); ++i)
                if (a->at(i).isScalar())
                    items << a->at(i).str();
        } else if (a->isScalar() && !a->str().isEmpty()) {
            items << a->str();
        }
        // The list comes newest first: a changed list starts again at its top, or the ticker
        // would go on telling of races long run.
        if (items != tickerArr)
            tickerPos = 0;
        tickerArr = items;
    }
    // The first answer starts the loop. Later ones start it again only if the ticker is hidden, as
    // after a running order, and otherwise leave the item on show alone.
    if (!tickerChange) {
        tickerChange = true;
        tickerPos = 0;
        AnimateTickerOn();
    } else if (!m_tickerShown) {
        AnimateTickerOn();
    }
}

QString RaceUIPanel::StripTags(const QString &s)
{
    // The match is lazy so that each tag goes by itself: "<b>Star</b> won" becomes "Star won". A
    // greedy match would remove everything from the first bracket to the last.
    static const QRegularExpression tags(QStringLiteral("<.*?>"));
    QString out = s;
    out.remove(tags);
    return out;
}

// Returns true when the ticker text was set and false when the caller should just try again later.
// While the view is hidden or the order shows, the position does not move, so no item is lost.
bool RaceUIPanel::ShowNextTicker()
{
    if (!isVisible() || m_orderShown)
        return false;
    if (tickerArr.isEmpty()) {
        setTicker(QString());
        return true;
    }
    if (tickerPos >= tickerArr.size() || tickerPos < 0)
        tickerPos = 0;
    const QString raw = tickerArr.at(tickerPos);
    const QString text = StripTags(raw);
    // The same text twice running is stepped over without a new slide. A list of one item ends
    // here on each later turn and stays put.
    if (text == m_ticker) {
        ++tickerPos;
        return false;
    }
    setTicker(text);
    static const QRegularExpression actions[] = {
        QRegularExpression(QStringLiteral(".?ViewHorse\\s+([0-9]+)(.+)")),
        QRegularExpression(QStringLiteral(".?ViewUser\\s+([0-9]+)(.+)")),
        QRegularExpression(QStringLiteral(".?ViewResults\\s+([0-9]+)(.+)")),
    };
    static const char *names[] = {"ViewHorse", "ViewUser", "ViewResults"};
    // The target is looked up in the raw item because StripTags removes the link. The patterns and
    // names are parallel arrays, and the first match wins.
    tickerAction.clear();
    tickerID = 0;
    for (int i = 0; i < 3; ++i) {
        const auto m = actions[i].match(raw);
        if (m.hasMatch()) {
            tickerAction = QString::fromLatin1(names[i]);
            tickerID = m.captured(1).toLongLong();
            break;
        }
    }
    ++tickerPos;
    return true;
}

void RaceUIPanel::AnimateTickerOn()
{
    const bool newItem = ShowNextTicker();
    Tweens &tw = Tweens::instance();
    if (newItem && !m_ticker.isEmpty()) {
        setTickerShown(true);
        tw.start(tickerAnimateKey, 1.5f, -0.5f, 1.0f, [this](float x) { setTickerSlide(x); }, {},
                 QEasingCurve::OutCubic);
    }
    // The wait runs from the start of the slide in, so its one second is part of the five. A new
    // item then slides out; otherwise the next try follows without a slide.
    tw.delay(tickerChangeKey, tickerStepSeconds, [this, newItem] {
        if (newItem)
            AnimateTickerOff();
        else
            AnimateTickerOn();
    });
}

// The tween runs its full second even for a single item, because its end is what calls
// AnimateTickerOn and keeps the loop going.
void RaceUIPanel::AnimateTickerOff()
{
    Tweens::instance().start(
        tickerAnimateKey, -0.5f, -1.5f, 1.0f,
        [this](float x) {
            // A single item stays where it is.
            if (tickerArr.size() != 1)
                setTickerSlide(x);
        },
        [this] { AnimateTickerOn(); }, QEasingCurve::InCubic);
}

void RaceUIPanel::setTicker(const QString &t)
{
    if (t != m_ticker) {
        m_ticker = t;
        emit tickerChanged();
    }
}

void RaceUIPanel::setTickerShown(bool s)
{
    if (s != m_tickerShown) {
        m_tickerShown = s;
        emit tickerChanged();
    }
}

void RaceUIPanel::setTickerSlide(double x)
{
    if (x != m_tickerSlide) {
        m_tickerSlide = x;
        emit tickerSlideChanged();
    }
}

void RaceUIPanel::ResetForTests()
{
    // Both keys are cancelled first, since a pending step would call back into the ticker and fill
    // the state cleared below.
    Tweens::instance().cancel(tickerAnimateKey);
    Tweens::instance().cancel(tickerChangeKey);
    hide();
    tickerArr.clear();
    tickerPos = 0;
    tickerAction.clear();
    tickerID = 0;
    tickerChange = false;
    // Back to "no balance seen", so the next balance does not count as a gain.
    m_lastCash = -1;
    m_held = 0;
    m_ticker.clear();
    m_tickerShown = false;
    m_tickerSlide = -0.5;
    m_order.clear();
    m_orderShown = false;
    m_runnerList.clear();
    m_runnerCount = 0;
    m_mainNav = true;
    m_countdownShown = m_raceInfoShown = m_runnerListShown = false;
    m_countdown.successCallback = {};
    m_countdown.Clear();
}

} // namespace qm
