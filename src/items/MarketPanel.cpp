/*
 * Searches the horse market, lists the results and starts a purchase or opens the details.
 * ClickSearch sends the chosen type and price range, GotHorses turns the reply into listItemData,
 * and Populate makes one MarketListItem for each entry. A row knows only its position in that
 * vector, so ClickItem looks the runner up there; the rows and the vector must therefore be
 * rebuilt together. A successful purchase ends in the Stables panel.
 */
#include "items/MarketPanel.h"

#include "core/GameManager.h"
#include "protocol/BreedingScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

void MarketListItem::Init(int index, const RunnerPtr &r)
{
    m_index = index;
    runner = r;
    // Dereferenced without a check, so r must not be null; GotHorses keeps only runners that were
    // created.
    const RunnerData &h = *r;
    // A name of one character or none is left out, and the title then starts with the breeder.
    m_title = (h.name.size() > 1 ? h.name + QLatin1Char('\n') : QString()) + QStringLiteral("Breeder: ") + h.breederName;
    m_detail = h.GetGender() + QLatin1Char('\n') + h.GetAge() + QLatin1Char('\n');
    if (h.age > 0)
        m_detail += QString::number(h.wins) + QStringLiteral(" Wins\n");
    m_detail += QStringLiteral("$") + Utils::ShortNumber(h.studCost);
    switch (h.gender) {
    case 1: m_bg = QStringLiteral("#FFBAF7"); break;
    case 2: m_bg = QStringLiteral("#FFF800"); break;
    case 3: m_bg = QStringLiteral("#A3E1FF"); break;
    default: m_bg = QStringLiteral("#FFFFFF"); break;
    }
    // The label has to agree with ClickItem, which buys a horse of age 0 and opens the details for
    // other ages.
    if (h.age <= 0) {
        m_dna = false;
        m_button = QStringLiteral("Purchase");
    } else {
        m_dna = h.dna == 1;
        m_button = QStringLiteral("More Info");
    }
}

void MarketListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    MarketPanel::instance()->ClickItem(m_index);
}

MarketPanel::MarketPanel()
{
    hide();
}

void MarketPanel::Register(Navigator *nav)
{
    MarketPanel *p = instance();
    nav->registerPanel(QStringLiteral("MarketPanel"), p, [p](const NavArgs &) { p->Init(); });
}

QStringList MarketPanel::horseTypes()
{
    // The position in this list is sent to the server and compared with kNewHorses and kEvoHorses,
    // so reordering the texts changes what a search means.
    return {QStringLiteral("New Horses"),      QStringLiteral("Players' Horses"),    QStringLiteral("Players' Mares"),
            QStringLiteral("Players' Stallions"), QStringLiteral("Players' Geldings"), QStringLiteral("New Evo Horses")};
}

QStringList MarketPanel::priceRanges()
{
    return {QStringLiteral("Any Price"),     QStringLiteral("Up to $10K"),   QStringLiteral("$10K - $50K"),
            QStringLiteral("$50K - $250K"), QStringLiteral("$250K - $1M"), QStringLiteral("Above $1M")};
}

void MarketPanel::setHorseType(int t)
{
    // Out-of-range and unchanged values are dropped without a signal, which keeps m_type a valid
    // index into horseTypes.
    if (t < 0 || t >= horseTypes().size() || t == m_type)
        return;
    m_type = t;
    emit searchChanged();
}

void MarketPanel::setPriceRange(int r)
{
    if (r < 0 || r >= priceRanges().size() || r == m_range)
        return;
    m_range = r;
    emit searchChanged();
}

void MarketPanel::setHint(const QString &h)
{
    m_hint = h;
    emit listChanged();
}

void MarketPanel::clearRows()
{
    // The model is emptied before the row objects are released, so it no longer refers to them.
    // deleteLater waits for the event loop, so a row whose click handler is still running is not
    // destroyed under it.
    const QList<QObject *> old = m_rows;
    m_rows.clear();
    m_model.Clear();
    for (QObject *o : old)
        o->deleteLater();
}

void MarketPanel::Init()
{
    // Results of an earlier visit are dropped on every opening, while the chosen type and price
    // range are kept.
    clearRows();
    listItemData.clear();
    MoveToTop();
    show();
    m_cash.setMode(CashDisplay::Dollars);
    m_cash.UpdateValue();
    setHint(QStringLiteral("Choose a horse type and a price range, then tap Search."));
}

void MarketPanel::Close()
{
    // The map is opened only when the stables are not already open to return to.
    if (!Navigator::instance()->isOpen(QStringLiteral("Stables")))
        Navigator::instance()->open(QStringLiteral("MapPanel"));
    hide();
    SoundEffectPlayer::instance()->PlayTap();
}

QString MarketPanel::SearchUrl(int priceRangeIndex, int horseTypeIndex)
{
    // The price range is sent counting from 1, the type from 0: range 2 with type 0 gives
    // ?pr=3&a=0.
    return QLatin1String(proto::breeding::GetMarketHorses) + QStringLiteral("?pr=") + QString::number(priceRangeIndex + 1)
           + QStringLiteral("&a=") + QString::number(horseTypeIndex);
}

void MarketPanel::ClickSearch()
{
    // Captured by value, because the player may pick another type before the reply arrives; the
    // reply must be read as the type that was asked for.
    const int type = m_type;
    GameManager::instance()->RequestAPI(SearchUrl(m_range, type), [type](const Json &j) {
        MarketPanel *p = MarketPanel::instance();
        p->m_searchedType = type;
        p->GotHorses(j);
    }, {}, true);
}

void MarketPanel::GotHorses(const Json &j)
{
    // Evo horses are priced in another currency, so the balance shown follows the type searched,
    // not the one now selected.
    m_cash.setMode(m_searchedType == kEvoHorses ? CashDisplay::Zelcoins : CashDisplay::Dollars);
    m_cash.UpdateValue();
    listItemData.clear();
    // New horses are made up again on each search: they stay out of the runner cache.
    const bool noCache = m_searchedType == kNewHorses;
    for (int i = 0;; ++i) {
        const QString pre = QStringLiteral("mh") + QString::number(i);
        // Entries are numbered without gaps: the first missing id, such as mh3id, ends the list
        // even if later ones exist.
        if (!j.has(pre.toStdString() + "id"))
            break;
        // An entry that cannot be created is skipped, so a position in listItemData can be lower
        // than the number in the reply.
        if (RunnerPtr r = RunnerData::Create(pre, j, noCache, false)) {
            // After the loop this holds the last horse found, until ClickItem picks another.
            runner = r;
            listItemData.push_back(r);
        }
    }
    if (!listItemData.empty()) {
        setHint(QString());
        Populate();
        return;
    }
    // The old rows would otherwise stay visible although listItemData is now empty.
    clearRows();
    setHint(QStringLiteral("No matching horses found"));
    GameMessage::AddMessage(QStringLiteral("No matching horses found"), QStringLiteral("No Horses"), QString(),
                            QStringLiteral("OK"));
}

void MarketPanel::Populate()
{
    clearRows();
    for (size_t i = 0; i < listItemData.size(); ++i) {
        auto *row = new MarketListItem(this);
        row->Init(int(i), listItemData[i]);
        m_rows.append(row);
    }
    // The model gets the finished list in one call instead of row by row.
    m_model.SetRows(m_rows);
}

void MarketPanel::ClickItem(int index)
{
    // Guards against a row that outlives its list, since listItemData is cleared before the rows
    // are replaced.
    if (index < 0 || size_t(index) >= listItemData.size())
        return;
    runner = listItemData[size_t(index)];
    if (runner->age != 0) {
        ClickMoreInfo();
        return;
    }
    GameManager::instance()->RequestAPI(QLatin1String(proto::breeding::BuyMarketHorse) + QStringLiteral("?h=")
                                            + QString::number(runner->id),
                                        [](const Json &j) { MarketPanel::instance()->BoughtHorse(j); }, {}, true);
}

void MarketPanel::ClickMoreInfo()
{
    // runner is empty until a search has found something or after ResetForTests.
    if (!runner)
        return;
    NavArgs a = NavArgs::Id(runner->id);
    a.mode = 1; // fetched modally
    Navigator::instance()->open(QStringLiteral("RunnerDetail"), a);
}

void MarketPanel::BoughtHorse(const Json &j)
{
    // Any other answer leaves the panel open and the list unchanged.
    if (j.str("success") != QLatin1String("1"))
        return;
    SoundEffectPlayer::instance()->PlayCashRegister();
    // The details may be open for this horse, so they are closed before the stables come up.
    Navigator::instance()->close(QStringLiteral("RunnerDetail"));
    hide();
    Navigator::instance()->open(QStringLiteral("Stables"));
}

void MarketPanel::SearchAgain()
{
    SoundEffectPlayer::instance()->PlayTap();
}

void MarketPanel::ResetForTests()
{
    MarketPanel *p = instance();
    p->hide();
    p->clearRows();
    p->listItemData.clear();
    p->runner.reset();
    // The members are written directly, so no searchChanged or listChanged is emitted for them.
    p->m_type = p->m_range = p->m_searchedType = 0;
    p->m_hint.clear();
}

} // namespace qm
