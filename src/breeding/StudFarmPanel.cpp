/*
 * Runs the stud farm from search form to breeding request. ClickSearch sends the form, GotHorses
 * filters the reply into listItemData and Populate builds one row per horse; ClickItem picks a
 * stallion and composes his texts. ClickAccept needs a mare: one given to Init goes straight to
 * the confirmation, otherwise the picker returns one through SelectedMare, and AcceptBreeding then
 * sends both ids. Rows address stallions by their position in listItemData, so the rows are
 * rebuilt from the list after a successful search. Server replies and dialogs reach the panel
 * through its singleton.
 */
#include "breeding/StudFarmPanel.h"

#include <array>

#include "core/GameManager.h"
#include "model/RecordChanges.h"
#include "platform/Log.h"
#include "protocol/BreedingScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace {

// The horse type drop-down: any rating, the player's own stallions, then each rating from 0.
constexpr int kHighestRating = 31;
// Given to every horse a search keeps, whether the player owns him or not.
constexpr int kOwnStallionGender = 3;

QString script(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

StudFarmListItem::StudFarmListItem(int index, RunnerPtr runner, int64_t fee, QObject *parent)
    : QObject(parent)
    , m_index(index)
    , m_runner(std::move(runner))
    , m_fee(fee)
{
    Init();
}

// Runs from the constructor and again from redrawRunner when the record changes. It rereads name,
// info and DNA from the record, but m_fee was fixed at construction. A row without a runner keeps
// its empty texts and emits nothing.
void StudFarmListItem::Init()
{
    if (!m_runner)
        return;
    m_name = m_runner->name;
    m_cost = QStringLiteral("$") + Utils::ShortNumber(m_fee);
    m_info = m_runner->GetInfo();
    m_dna = m_runner->dna == 1;
    emit changed();
}

void StudFarmListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    StudFarmPanel::instance()->ClickItem(m_index);
}

StudFarmPanel::StudFarmPanel()
{
    hide();
    // A stallion whose record changed (more information, a later answer) redraws where it shows.
    connect(RecordChanges::instance(), &RecordChanges::runnerChanged, this, &StudFarmPanel::redrawRunner);
}

void StudFarmPanel::Register(Navigator *nav)
{
    StudFarmPanel *p = instance();
    nav->registerPanel(QStringLiteral("StudFarmPanel"), p, [p](const NavArgs &a) { p->Init(a.horse); });
}

// Resets the two toggles and the chosen stallion, but the three drop-downs keep their last choice.
void StudFarmPanel::Init(const RunnerPtr &dam)
{
    Navigator::instance()->close(QStringLiteral("MapPanel"));
    damRunner = dam;
    m_forMare = bool(dam);
    runner.reset();
    MoveToTop();
    show();
    setState(true, false, false);
    toggleEvo = false;
    toggleDNA = false;
    emit searchChanged();
    m_cash.setMode(CashDisplay::Dollars);
    m_cash.UpdateValue();
    Utils::Log(
        dam ? QStringLiteral("stud farm: for mare %1").arg(dam->id) : QStringLiteral("stud farm: opened"));
}

// Emits even when no flag changes: the mare's texts and the results title share this signal, so
// data behind them has to be updated before this call to show at once.
void StudFarmPanel::setState(bool search, bool results, bool runnerShown)
{
    m_searchShown = search;
    m_resultsShown = results;
    m_runnerShown = runnerShown;
    emit stateChanged();
}

// Init assigns toggleEvo directly and so has to set the cash display itself; a change through the
// property comes here, which switches the display between Zelcoins and dollars.
void StudFarmPanel::setEvo(bool on)
{
    if (toggleEvo == on)
        return;
    toggleEvo = on;
    emit searchChanged();
    ChangeEvoToggle();
}

void StudFarmPanel::ChangeEvoToggle()
{
    m_cash.setMode(toggleEvo ? CashDisplay::Zelcoins : CashDisplay::Dollars);
    m_cash.UpdateValue();
}

// Turns the drop-down position into the search value: 0 gives -1 for any pedigree, 1 gives -2 for
// own stallions, and from 2 on the rating is the index less two, so 2 gives 0 and 33 gives 31.
int StudFarmPanel::HorseTypeValue(int index)
{
    if (index <= 0)
        return -1;
    if (index == 1)
        return -2;
    return index - 2;
}

int StudFarmPanel::GetHorseTypeValue() const
{
    return HorseTypeValue(ddHorseType);
}

// The two leading entries are what HorseTypeValue subtracts; adding another ahead of the ratings
// would shift every rating searched for.
QStringList StudFarmPanel::horseTypes() const
{
    QStringList out {QStringLiteral("Any Pedigree"), QStringLiteral("My Stallions")};
    for (int r = 0; r <= kHighestRating; ++r)
        out << QStringLiteral("Pedigree %1").arg(r);
    return out;
}

QStringList StudFarmPanel::groups() const
{
    return {QStringLiteral("Any Group"), QStringLiteral("Group 1"), QStringLiteral("Group 2"),
        QStringLiteral("Group 3"), QStringLiteral("Group 4")};
}

QStringList StudFarmPanel::sorts() const
{
    return {QStringLiteral("Cheapest"), QStringLiteral("Dearest"), QStringLiteral("Best Pedigree"),
        QStringLiteral("Most Wins"), QStringLiteral("Youngest")};
}

void StudFarmPanel::ClickSearch()
{
    SoundEffectPlayer::instance()->PlayTap();
    // Choosing Pedigree 3 (index 5) with the rest at default gives pr=3, g=0, s=0 and evo=0. The
    // DNA toggle is not sent; GotHorses applies it to the reply.
    const QString url = script(proto::breeding::GetStudHorses) + QStringLiteral("?pr=")
        + QString::number(GetHorseTypeValue()) + QStringLiteral("&g=") + QString::number(ddGroup)
        + QStringLiteral("&s=") + QString::number(ddSort) + QStringLiteral("&evo=")
        + (toggleEvo ? QStringLiteral("1") : QStringLiteral("0"));
    GameManager::instance()->RequestAPI(
        url, [](const Json &j) { StudFarmPanel::instance()->GotHorses(j); }, {}, true);
}

// The product is cut to a whole number: a base of 1010 gives 151.5 and so 151. A rating of exactly
// 30 is still free.
int64_t StudFarmPanel::OwnStudCost(const RunnerData &r)
{
    if (r.breeding > 30)
        return int64_t(double(r.GetSalePriceEvo()) * 0.15);
    return 0;
}

void StudFarmPanel::GotHorses(const Json &j)
{
    listItemData.clear();
    // An own stallion's fee follows the own-horse rule. It is not written into his record: the
    // record is shared with the stables, where his cost can be the price he is for sale at.
    for (const RunnerPtr &h : RunnerData::CreateList(QStringLiteral("sth"), j, false, false)) {
        if (toggleDNA && h->dna != 1)
            continue;
        h->gender = kOwnStallionGender;
        listItemData.push_back(h);
    }
    Utils::Log(QStringLiteral("stud farm: %1 stallions").arg(listItemData.size()));
    // This also happens when horses came back but the DNA toggle dropped them all. The state is
    // left alone, so the search form stays up.
    if (listItemData.empty()) {
        GameMessage::AddMessage(QStringLiteral("No matching horses found"), QStringLiteral("No Horses"));
        return;
    }
    Populate();
}

void StudFarmPanel::clearRows()
{
    // The model is emptied before the rows are deleted, so it does not hold pointers to dead
    // objects in between.
    const QList<QObject *> old = m_rows;
    m_rows.clear();
    m_rowModel.SetRows(m_rows);
    qDeleteAll(old);
}

void StudFarmPanel::Populate()
{
    setState(false, true, false);
    clearRows();
    // i is the row's link to its stallion: Click hands it to ClickItem, which indexes listItemData
    // with it.
    for (size_t i = 0; i < listItemData.size(); ++i)
        m_rows.append(new StudFarmListItem(int(i), listItemData[i], StudFee(*listItemData[i]), this));
    m_rowModel.SetRows(m_rows);
}

StudFarmListItem *StudFarmPanel::rowAt(int i) const
{
    return i >= 0 && i < m_rows.size() ? static_cast<StudFarmListItem *>(m_rows[i]) : nullptr;
}

QString StudFarmPanel::PersonalBlurb(qint64 id)
{
    QStringList words {QStringLiteral("Lonely"), QStringLiteral("Stable"), QStringLiteral("Loveable"),
        QStringLiteral("Easy going"), QStringLiteral("Shy"), QStringLiteral("Loyal"),
        QStringLiteral("Genuine"), QStringLiteral("Charismatic"), QStringLiteral("Honest"),
        QStringLiteral("Open minded"), QStringLiteral("Enigmatic"), QStringLiteral("Fun loving"),
        QStringLiteral("Daring")};
    // Ids are never negative; a bad one must not index outside the list.
    const qint64 n = id < 0 ? -id : id;
    // Taking the first word out leaves 12, so the second can never repeat it. Id 27 takes index 1,
    // Stable, then index 3 of the remaining words, Shy: "Stable stallion seeks Shy mare."
    const QString first = words.takeAt(int(n % 13));
    const QString second = words.at(int(n % 12));
    return first + QStringLiteral(" stallion seeks ") + second + QStringLiteral(" mare.");
}

QString StudFarmPanel::ReturnPersonalBlurb() const
{
    return runner ? PersonalBlurb(runner->id) : QString();
}

int64_t StudFarmPanel::StudFee(const RunnerData &r)
{
    return r.mine ? OwnStudCost(r) : r.studCost;
}

QString StudFarmPanel::StudCostText(const RunnerData &r)
{
    if (!r.mine)
        return QStringLiteral("Stud Cost\n$") + Utils::ShortNumber(r.studCost);
    if (r.breeding > 30)
        return QStringLiteral("Stud Cost\n$") + Utils::ShortNumber(OwnStudCost(r));
    return QStringLiteral("Own Horse");
}

void StudFarmPanel::ClickItem(int index)
{
    if (index < 0 || size_t(index) >= listItemData.size())
        return;
    // Set first, since ReturnPersonalBlurb below reads the member rather than a parameter.
    runner = listItemData[size_t(index)];
    const RunnerData &r = *runner;
    // Counts up on each look, redraws included, so QML bound to it sees a changed value even for
    // the same horse.
    ++m_portraitSerial;
    m_dnaIcon = r.dna == 1;
    m_ownerName = QStringLiteral("Owner: ") + r.ownerName;
    m_horseName = QStringLiteral("Name: ") + r.name;
    m_pedRating = QString::number(r.breeding);
    m_horseInfo = QString::number(r.age) + QStringLiteral(" days old, Group ") + QString::number(r.group)
        + QStringLiteral("\n") + ReturnPersonalBlurb() + QStringLiteral("\n\n") + QStringLiteral("Races: ")
        + QString::number(r.races) + QStringLiteral("\n") + QStringLiteral("Wins: ") + QString::number(r.wins)
        + QStringLiteral("\n") + QStringLiteral("Places: ") + QString::number(r.places) + QStringLiteral("\n")
        + QStringLiteral("Shows: ") + QString::number(r.shows) + QStringLiteral("\n\n")
        + QStringLiteral("Prize Money:\n") + Utils::NiceNumber(r.prize) + QStringLiteral("\n");
    m_studCost = StudCostText(r);
    emit runnerChanged();
    setState(false, true, true);
}

// Refreshes each row showing this horse, then the stallion view if it is open on him. The view is
// rebuilt by running ClickItem again with his position, found by comparing pointers, so a record
// that is no longer in the list is skipped.
void StudFarmPanel::redrawRunner(qint64 id)
{
    for (QObject *o : std::as_const(m_rows)) {
        auto *row = static_cast<StudFarmListItem *>(o);
        if (row->runner() && row->runner()->id == id) {
            row->Init();
            m_rowModel.RowChanged(row);
        }
    }
    if (runner && runner->id == id && m_runnerShown) {
        for (size_t i = 0; i < listItemData.size(); ++i)
            if (listItemData[i] == runner)
                ClickItem(int(i));
    }
}

void StudFarmPanel::ClickMoreInfo()
{
    if (!runner)
        return;
    SoundEffectPlayer::instance()->PlayTap();
    Navigator::instance()->open(QStringLiteral("RunnerDetail"), NavArgs::Id(runner->id));
}

void StudFarmPanel::ClickAccept()
{
    if (!runner)
        return;
    SoundEffectPlayer::instance()->PlayTap();
    if (damRunner) {
        confirmBreeding();
        return;
    }
    // No mare yet: the picker lists the player's breedable mares and hands the choice back.
    NavArgs a = NavArgs::Mode(1);
    a.onHorse = [](const RunnerPtr &mare) { StudFarmPanel::instance()->SelectedMare(mare); };
    Navigator::instance()->open(QStringLiteral("HorseList"), a);
}

// The mare stays chosen if the confirmation is declined, so the next ClickAccept asks at once
// instead of opening the picker. m_forMare is not set here, so Close will not open her panel.
void StudFarmPanel::SelectedMare(const RunnerPtr &dam)
{
    if (!dam)
        return;
    Navigator::instance()->close(QStringLiteral("HorseList"));
    damRunner = dam;
    emit stateChanged();
    confirmBreeding();
}

void StudFarmPanel::confirmBreeding()
{
    if (!damRunner || !runner)
        return;
    GameMessage::AddConfirmMessage(QStringLiteral("Breed ") + damRunner->name + QStringLiteral(" and ")
            + runner->name + QStringLiteral("?"),
        QStringLiteral("Confirm"), QString(), [] { StudFarmPanel::instance()->AcceptBreeding(); }, {}, {});
}

void StudFarmPanel::AcceptBreeding()
{
    // Checked again because the dialog answers later, when either horse may have been cleared.
    if (!damRunner || !runner)
        return;
    const RunnerPtr dam = damRunner, sire = runner;
    const QString url = script(proto::breeding::BreedHorse) + QStringLiteral("?h=") + QString::number(dam->id)
        + QStringLiteral("&s=") + QString::number(sire->id);
    GameManager::instance()->RequestAPI(url, [dam](const Json &j) {
        // Any other answer leaves panel, mare and stallion as they were, so the player can try
        // again.
        if (j.str("success") != QLatin1String("1"))
            return;
        StudFarmPanel *p = StudFarmPanel::instance();
        SoundEffectPlayer::instance()->PlayCashRegister();
        Navigator::instance()->close(QStringLiteral("RunnerDetail"));
        p->damRunner.reset();
        p->m_forMare = false;
        p->setState(true, false, false);
        p->hide();
        Utils::Log(QStringLiteral("stud farm: mare %1 bred").arg(dam->id));
        Navigator::instance()->open(QStringLiteral("Stables"));
    });
}

void StudFarmPanel::SearchAgain()
{
    setState(true, false, false);
    SoundEffectPlayer::instance()->PlayTap();
}

void StudFarmPanel::Close()
{
    // From the results, closing only steps back to the form; a second close leaves the panel.
    if (m_resultsShown) {
        SearchAgain();
        return;
    }
    Navigator *nav = Navigator::instance();
    // Back to the mare's panel when she came from it; a mare from the picker had none open.
    if (damRunner && m_forMare)
        nav->open(QStringLiteral("RunnerDetail"), NavArgs::Horse(damRunner));
    damRunner.reset();
    m_forMare = false;
    if (!nav->isOpen(QStringLiteral("Stables")))
        nav->open(QStringLiteral("MapPanel"));
    hide();
    SoundEffectPlayer::instance()->PlayTap();
}

QString StudFarmPanel::damText() const
{
    return damRunner ? QStringLiteral("Breeding ") + damRunner->name
                     : QStringLiteral("Choose a stallion, then a mare");
}

QString StudFarmPanel::resultsTitle() const
{
    return QStringLiteral("%1 stallions at stud").arg(listItemData.size());
}

QString StudFarmPanel::acceptText() const
{
    if (damRunner)
        return QStringLiteral("Breed ") + damRunner->name;
    return QStringLiteral("Choose Mare");
}

void StudFarmPanel::ResetForTests()
{
    hide();
    clearRows();
    listItemData.clear();
    runner.reset();
    damRunner.reset();
    m_forMare = false;
    ddHorseType = ddGroup = ddSort = 0;
    toggleEvo = toggleDNA = false;
    m_searchShown = true;
    m_resultsShown = m_runnerShown = false;
    m_dnaIcon = false;
    m_horseName.clear(), m_ownerName.clear(), m_pedRating.clear(), m_horseInfo.clear(), m_studCost.clear();
    m_cash.setMode(CashDisplay::Dollars);
}

} // namespace qm
