/*
 * Runs the lab where a VIP player buys a treatment for one horse. Init fills the rows, a row click
 * goes to ClickCTA, and that opens the horse list, whose choice comes back to HorseSelected.
 * Boosters and steroids are then confirmed at once with a price from the rules, while the other
 * treatments first ask the server for a quote, which ObtainedQuote checks and shows. Both ways end
 * in PurchaseConfirmed and sendPurchase. The message callbacks carry no data: they go back to the
 * singleton and read the treatment, horse, quote and token flag stored there, so those must be set
 * before a message is added.
 */
#include "items/ScienceLabPanel.h"

#include <algorithm>

#include <QUrl>

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "protocol/BreedingScripts.h"
#include "protocol/ItemRules.h"
#include "protocol/ItemsScripts.h"
#include "protocol/RaceScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace rules = qm::proto::items::rules;

namespace {

// What a row shows before a horse is chosen. The prices in these texts are fixed wording; the
// price for a given horse is worked out in HorseSelected.
struct TreatmentRow
{
    const char *name;
    const char *text;
    // Position in the glyph list of ScienceListItem::iconGlyph, not a treatment id: the three
    // steroid rows share icon 1.
    int icon;
    // Only picks the button label, "Quote" or "Buy". Whether a quote is really requested is
    // decided by the switch in HorseSelected, so the two must be kept in step.
    bool quoted;
};

// Row order is treatment order (id = position + 1).
constexpr TreatmentRow kRows[ScienceLabPanel::kTreatments] = {
    {"Boosters", "Boosters\nBoost Strength and Endurance 1 star for 3 races.\n<sprite name=\"gamecash\">10,000", 0, false},
    {"Balance Steroids",
     "Balance Steroids\nPermanently add 1 star in Strength and Endurance\n<sprite name=\"gamecash\">50,000", 1, false},
    {"Strength Steroids", "Strength Steroids\nPermanently add 2 stars to Strength\n<sprite name=\"gamecash\">50,000", 1,
     false},
    {"Endurance Steroids", "Endurance Steroids\nPermanently add 2 stars to Endurance\n<sprite name=\"gamecash\">50,000",
     1, false},
    {"Mare Pills", "Mare Pills\nIncrease chance of mare birth", 2, true},
    {"Stallion Pills", "Stallion Pills\nIncrease chance of stallion birth", 3, true},
    {"Leg Rotation", "Leg Rotation\nSwap Strength for Endurance", 4, true},
    {"Leg Balance", "Leg Balance\nEven out Strength and Endurance", 5, true},
    {"Cryo Freeze", "Cryo Freeze\nStop your horse getting old", 6, true},
    {"Cryo Unfreeze", "Cryo Unfreeze\nReturn a frozen horse to your stables", 7, true},
    {"DNA Test", "DNA Test\nAllow players to see your horse's birth stats", 8, true},
};

// Guards the kRows[t - 1] lookups and the purchase steps. Ids start at 1, so the 0 that
// currentSelectionID holds before any click is refused.
bool validTreatment(int t)
{
    return t >= 1 && t <= ScienceLabPanel::kTreatments;
}

// The sprite tag stands before the number and takes the place of a currency sign, so callers add
// neither "$" nor "Zelcoins" to the result.
QString withIcon(int64_t amount, bool zelcoins)
{
    return (zelcoins ? QStringLiteral("<sprite name=\"zelcoin\">") : QStringLiteral("<sprite name=\"gamecash\">"))
           + Utils::NiceNumber(amount);
}

const QString kHeader = QStringLiteral("SCIENCE LAB");

} // namespace

// bgColor comes without its leading '#', which is added here. The index is handed back unchanged
// to the callback on a click, so its meaning is up to the panel that makes the row; in the lab it
// is the treatment id.
void ScienceListItem::Init(int index, int icon, const QString &description, const QString &callToAction,
                           std::function<void(int)> cb, const QString &bgColor)
{
    m_index = index;
    m_icon = icon;
    callback = std::move(cb);
    m_description = description;
    m_cta = callToAction;
    m_iconBG = QLatin1Char('#') + bgColor;
}

void ScienceListItem::ClickButton()
{
    SoundEffectPlayer::instance()->PlayTap();
    // Calling an empty std::function throws, so a row without a callback only makes the tap sound.
    if (callback)
        callback(m_index);
}

QString ScienceListItem::iconGlyph() const
{
    // Booster, steroid, mare pill, stallion pill, leg rotation, leg balance, freeze, thaw, DNA.
    static const QStringList glyphs = {QStringLiteral("\u26A1"), QStringLiteral("\u2695"), QStringLiteral("\u2640"),
                                       QStringLiteral("\u2642"), QStringLiteral("\u21C4"), QStringLiteral("\u2696"),
                                       QStringLiteral("\u2744"), QStringLiteral("\u2600"), QStringLiteral("\u2623")};
    // value() gives an empty string for an icon outside the list, where operator[] would be an
    // out-of-range access.
    return glyphs.value(m_icon);
}

// The panel starts hidden and is first shown by Init, once the VIP check has passed.
ScienceLabPanel::ScienceLabPanel()
{
    hide();
}

// Registers the VIP notice as well, so one call covers both panels of this file.
void ScienceLabPanel::Register(Navigator *nav)
{
    ScienceLabPanel *p = instance();
    nav->registerPanel(QStringLiteral("ScienceLabPanel"), p, [p](const NavArgs &) { p->Init(); });
    ScienceNag::Register(nav);
}

// Ids count from 1 and the table from 0: treatment 5 reads kRows[4], "Mare Pills". Ids 0 and 12
// give an empty string.
QString ScienceLabPanel::Name(int t)
{
    return validTreatment(t) ? QString::fromUtf8(kRows[t - 1].name) : QString();
}

QString ScienceLabPanel::RowText(int t)
{
    return validTreatment(t) ? QString::fromUtf8(kRows[t - 1].text) : QString();
}

// Covers the quoted treatments only. Boosters and steroids fall to the empty default because
// HorseSelected words their messages itself.
QString ScienceLabPanel::QuoteDescription(int t)
{
    switch (t) {
    case MarePills: return QStringLiteral("Mare pills will give your mare an 80% chance of having a mare next time it breeds.");
    case StallionPills:
        return QStringLiteral("Stallion pills will give your mare an 80% chance of having a stallion next time it breeds.");
    case LegRotation: return QStringLiteral("This surgery swaps your horses strength for endurance and vice versa.");
    case LegBalance: return QStringLiteral("This surgery makes your horses strength and endurance even.");
    case CryoFreeze: return QStringLiteral("Places your horse in a cryogenic freeze where it will not age.");
    case CryoUnfreeze: return QStringLiteral("Unfreeze your frozen horse. You need a spare stable for the horse.");
    case DnaTest:
        return QStringLiteral("The DNA Test will allow other players to see your horse's birth stats and track "
                              "preferences. This is useful for studding and selling.");
    default: return {};
    }
}

// The currency depends on the horse's breeding value, not on the treatment, so one horse pays in
// the same currency for everything in the lab.
bool ScienceLabPanel::PaysZelcoins(const RunnerData &r)
{
    return rules::paysZelcoins(r.breeding);
}

int64_t ScienceLabPanel::BoosterPrice(const RunnerData &r)
{
    return rules::boosterPrice(r.breeding);
}

int64_t ScienceLabPanel::SteroidPrice(const RunnerData &r)
{
    return rules::steroidPrice(r.breeding);
}

// The chance is taken from the horse's roid value at the moment the message is built. The text
// starts with a line break because it is appended to the steroid descriptions.
QString ScienceLabPanel::DeathNote(const RunnerData &r)
{
    return QStringLiteral("\nNote: There is a ") + QString::number(rules::steroidDeathChance(r.roid))
           + QStringLiteral("% chance your horse will die!");
}

void ScienceLabPanel::Init()
{
    const PlayerPtr p = GameManager::instance()->player;
    // The check runs on each opening. A missing player counts as not VIP, and the lab is then
    // neither shown nor filled.
    if (!p || !p->vip) {
        ScienceNag::instance()->Init();
        return;
    }
    show();
    MoveToTop();
    Populate();
}

void ScienceLabPanel::Close()
{
    // The lab can lie over the stables. If those are still open the player returns to them;
    // otherwise the map is opened so that hiding the lab does not leave an empty screen.
    if (!Navigator::instance()->isOpen(QStringLiteral("Stables")))
        Navigator::instance()->open(QStringLiteral("MapPanel"));
    hide();
}

// The model is emptied before the rows are deleted, so the view is not left with pointers to dead
// objects. deleteLater puts the deletion off until control is back in the event loop, so a row
// still running its own click handler is not destroyed under it.
void ScienceLabPanel::clearRows()
{
    const QList<QObject *> old = m_rows;
    m_rows.clear();
    m_model.Clear();
    for (QObject *o : old)
        o->deleteLater();
}

// Rebuilds all rows from the table. The rows are children of the panel, and clearRows must run
// first or the old ones would stay in the list beside the new.
void ScienceLabPanel::Populate()
{
    m_speech = QStringLiteral("Welcome to my science lab...here, take a seat... Here you will find some of my fabulous "
                              "creations to make your horse behave in ways you previously never thought possible...");
    emit speechChanged();
    clearRows();
    for (int t = 1; t <= kTreatments; ++t) {
        auto *row = new ScienceListItem(this);
        // The row index is the treatment id, 1 to 11, which is what ClickCTA expects.
        row->Init(t, kRows[t - 1].icon, RowText(t), kRows[t - 1].quoted ? QStringLiteral("Quote") : QStringLiteral("Buy"),
                  [](int index) { ScienceLabPanel::instance()->ClickCTA(index); }, kRowColor);
        m_rows.append(row);
    }
    m_model.SetRows(m_rows);
    // No horse is chosen yet, so the display starts in dollars. showCash picks the currency by
    // horse later, in the messages.
    m_cash.setMode(CashDisplay::Dollars);
    m_cash.UpdateValue();
}

// Starts a new purchase. Token flag, quote and horse of the last one are cleared first, so an
// abandoned purchase cannot lend its quote to this one. The treatment id is stored before the
// horse list opens because HorseSelected reads it when the choice comes back.
void ScienceLabPanel::ClickCTA(int index)
{
    if (!validTreatment(index))
        return;
    useToken = 0;
    currentQuote.clear();
    currentSelectionID = index;
    currentSelectionName = Name(index);
    selectedRunner.reset();
    NavArgs a;
    a.onHorse = [](const RunnerPtr &r) { ScienceLabPanel::instance()->HorseSelected(r); };
    a.extra.insert(QStringLiteral("title"), QStringLiteral("Purchase for which horse?"));
    // The list is narrowed to horses the treatment can apply to: breedable mares for the birth
    // pills, frozen horses for unfreezing, raceable horses for the rest.
    if (index == MarePills || index == StallionPills) {
        a.mode = 1; // breedable mares
        a.extra.insert(QStringLiteral("script"), QString::fromLatin1(proto::breeding::GetBreedableMares2));
    } else if (index == CryoUnfreeze) {
        a.mode = 2; // the frozen-horse search
    } else {
        a.extra.insert(QStringLiteral("script"), QString::fromLatin1(proto::race::GetRaceableHorses));
    }
    Navigator::instance()->open(QStringLiteral("HorseList"), a);
}

// False while no horse is selected, so texts and balances fall back to dollars.
bool ScienceLabPanel::evo() const
{
    return selectedRunner && PaysZelcoins(*selectedRunner);
}

// Handed to the messages as a callback, so it looks up the currency of the selected horse when it
// runs, not when the message is built.
void ScienceLabPanel::showCash() const
{
    GameMessage::ShowCashDisplay(evo() ? CashDisplay::Zelcoins : CashDisplay::Dollars);
}

// The picker is closed before the checks, so it goes away even when no horse came back. After that
// the treatment decides between a priced confirmation and a quote request.
void ScienceLabPanel::HorseSelected(const RunnerPtr &runner)
{
    Navigator::instance()->close(QStringLiteral("HorseList"));
    if (!runner || !validTreatment(currentSelectionID))
        return;
    selectedRunner = runner;
    const RunnerData &r = *runner;
    // Must follow the assignment to selectedRunner, which evo() reads; earlier it would answer
    // false for any horse, as ClickCTA has cleared the selection.
    const bool z = evo();
    const auto confirmed = [] { ScienceLabPanel::instance()->PurchaseConfirmed(); };
    const auto cash = [] { ScienceLabPanel::instance()->showCash(); };
    const int64_t p = SteroidPrice(r);
    switch (currentSelectionID) {
    case Boosters:
        GameMessage::AddConfirmMessage(
            QStringLiteral("Boosters cost ") + withIcon(BoosterPrice(r), z)
                + QStringLiteral(" each and increase your horses performance 1 star in strength and endurance for 3 "
                                 "races each.  How many would you like to buy?"),
            kHeader, QString(), confirmed, {}, [cash] {
                // Sets the range from which PurchaseConfirmed later reads the number of boosters.
                // The price in the text is for one, not for the total.
                GameMessage::AddSlider(1, rules::kMaxBoosters, QString());
                cash();
            });
        return;
    case BalanceSteroids:
        GameMessage::AddConfirmMessage(QStringLiteral("Balance Steroids will permanently add 1 star strength and 1 star "
                                                      "endurance to your horse. But beware this comes with a risk!")
                                           + DeathNote(r) + QStringLiteral("\nBuy for ") + withIcon(p, z)
                                           + QStringLiteral("?"),
                                       kHeader, QString(), confirmed, {}, cash);
        return;
    case StrengthSteroids:
    case EnduranceSteroids: {
        const QString what = currentSelectionID == StrengthSteroids ? QStringLiteral("Strength Steroids will permanently add 2 stars strength")
                                                                    : QStringLiteral("Endurance Steroids will permanently add 2 stars endurance");
        GameMessage::AddConfirmMessage(what + QStringLiteral(" to your horse. But beware this comes with a risk!")
                                           + DeathNote(r) + QStringLiteral("\nBuy for $") + Utils::NiceNumber(p)
                                           + (z ? QStringLiteral(" Zelcoins?") : QStringLiteral("?")),
                                       kHeader, QString(), confirmed, {}, cash);
        return;
    }
    default:
        // Asks for the price only: without the "c" and "a" parameters that sendPurchase adds to
        // the same script. Leg Rotation for horse 42 asks "?h=42&i=7&tk=0", and the answer goes to
        // ObtainedQuote.
        GameManager::instance()->RequestAPI(QLatin1String(proto::items::BuyScienceItem) + QStringLiteral("?h=")
                                                + QString::number(r.id) + QStringLiteral("&i=")
                                                + QString::number(currentSelectionID) + QStringLiteral("&tk=0"),
                                            [](const Json &j) { ScienceLabPanel::instance()->ObtainedQuote(j); }, {},
                                            true);
        return;
    }
}

void ScienceLabPanel::ObtainedQuote(const Json &j)
{
    // An answer without a quote, or one that arrives after the selection was cleared by a new
    // click, opens no message.
    if (!j.has("quote") || !selectedRunner)
        return;
    bool ok = false;
    const QString quote = j.str("quote");
    // The number serves for checking and display only. The text itself is kept in currentQuote for
    // sending back, so nothing is lost by reformatting it.
    const int64_t q = quote.toLongLong(&ok);
    if (!ok || q < 0) {
        qCDebug(lcUi) << "science lab: quote is not an amount; ignored";
        return;
    }
    currentQuote = quote;
    const bool z = evo();
    const QString t = QuoteDescription(currentSelectionID);
    const auto cash = [] { ScienceLabPanel::instance()->showCash(); };
    // Relies on the enum order: CryoFreeze, CryoUnfreeze and DnaTest are the last three ids, 9 to
    // 11. A treatment added after them would be offered for a token too.
    if (currentSelectionID >= CryoFreeze) {
        // Set before the message, because its "USE TOKEN" button goes straight to
        // PurchaseConfirmed. "No Thanks" sets it back to 0 through NoTokenPayment.
        useToken = 1;
        GameMessage::AddMessage(
            QStringLiteral("Do you wish to pay with 1 TOKEN instead?\n") + t
                + (z ? QStringLiteral("\nCost: ") + Utils::ShortNumber(q) + QStringLiteral(" Zelcoins.")
                     : QStringLiteral("\nCost: $") + Utils::ShortNumber(q) + QStringLiteral(".")),
            kHeader, QString(), QStringLiteral("USE TOKEN"), [] { ScienceLabPanel::instance()->PurchaseConfirmed(); },
            QStringLiteral("No Thanks"), [] { ScienceLabPanel::instance()->NoTokenPayment(); }, false, cash);
        return;
    }
    useToken = 0;
    GameMessage::AddConfirmMessage(t + (z ? QStringLiteral("\nPay <sprite name=\"zelcoin\">") : QStringLiteral("\nPay <sprite name=\"gamecash\">"))
                                       + Utils::ShortNumber(q) + QStringLiteral("?"),
                                   kHeader, QString(), [] { ScienceLabPanel::instance()->PurchaseConfirmed(); }, {}, cash);
}

// The token was declined, so the same quote is put to the player again as a money price. No new
// request is needed, and the parse needs no check because ObtainedQuote stored only text that had
// already parsed.
void ScienceLabPanel::NoTokenPayment()
{
    useToken = 0;
    const int64_t q = currentQuote.toLongLong();
    GameMessage::AddConfirmMessage(evo() ? QStringLiteral("Pay ") + Utils::NiceNumber(q) + QStringLiteral(" Zelcoins?")
                                         : QStringLiteral("Pay $") + Utils::NiceNumber(q) + QStringLiteral("?"),
                                   kHeader, QString(), [] { ScienceLabPanel::instance()->PurchaseConfirmed(); }, {},
                                   [] { ScienceLabPanel::instance()->showCash(); });
}

void ScienceLabPanel::PurchaseConfirmed()
{
    int amount = 1;
    // Only the booster message has a slider, so the slider value is ignored for other treatments,
    // which are bought singly. The clamp keeps a leftover value from going out of range.
    if (currentSelectionID == Boosters)
        amount = int(std::clamp<int64_t>(GameMessage::instance()->sliderValue, 1, rules::kMaxBoosters));
    sendPurchase(amount);
}

// Builds the request from the stored selection. Boosters and steroids have no quote, so their "c"
// stays empty: three boosters for horse 42 give "?h=42&i=1&c=&a=3&tk=0".
void ScienceLabPanel::sendPurchase(int amount)
{
    if (!selectedRunner || !validTreatment(currentSelectionID))
        return;
    // The quote goes back exactly as it came, encoded so it can only ever be the one parameter.
    const QString url = QLatin1String(proto::items::BuyScienceItem) + QStringLiteral("?h=")
                        + QString::number(selectedRunner->id) + QStringLiteral("&i=")
                        + QString::number(currentSelectionID) + QStringLiteral("&c=")
                        + QString::fromLatin1(QUrl::toPercentEncoding(currentQuote)) + QStringLiteral("&a=")
                        + QString::number(amount) + QStringLiteral("&tk=") + QString::number(useToken);
    GameManager::instance()->RequestAPI(url, [](const Json &j) { ScienceLabPanel::instance()->PurchaseConfirmedReturned(j); },
                                        {}, true);
}

void ScienceLabPanel::PurchaseConfirmedReturned(const Json &)
{
    // The balances came with the generic fields; the panel's own display follows them.
    m_cash.UpdateValue();
}

// Clears both panels and the whole purchase state, so one test's selection does not reach the
// next. The speech is cleared without a change signal.
void ScienceLabPanel::ResetForTests()
{
    ScienceLabPanel *p = instance();
    p->hide();
    p->clearRows();
    p->currentSelectionID = 0;
    p->currentSelectionName.clear();
    p->selectedRunner.reset();
    p->currentQuote.clear();
    p->useToken = 0;
    p->m_speech.clear();
    ScienceNag::instance()->hide();
}

void ScienceNag::Register(Navigator *nav)
{
    ScienceNag *n = instance();
    nav->registerPanel(QStringLiteral("ScienceNag"), n, [n](const NavArgs &) { n->Init(); });
}

// Reached in two ways: through the navigator, and directly from ScienceLabPanel::Init when the
// player is not VIP.
void ScienceNag::Init()
{
    MoveToTop();
    show();
}

void ScienceNag::Close()
{
    hide();
}

void ScienceNag::ClickVip()
{
    SoundEffectPlayer::instance()->PlayTap();
    // The notice hides itself before the city hall opens, so it does not stay over it.
    hide();
    Navigator::instance()->open(QStringLiteral("CityHall"));
}

QString ScienceNag::body()
{
    return QStringLiteral("The Science Lab is open to VIP players only.\n\nInside you can boost your horses, give them "
                          "steroids, pills and leg surgery, freeze them so they never get old, and have their DNA "
                          "tested.\n\nVIP is had at the City Hall.");
}

} // namespace qm
