/*
 * Fills the horse panel from a single horse record and moves it between the info, item, progeny,
 * pedigree and form tabs. A horse comes in through Init, either handed over directly or fetched by
 * GetHorse and parsed in GotHorse; Init then has ShowTexts copy the record into display strings
 * and SetupButtons choose the actions. The progeny, pedigree and form tabs send a further request,
 * and their answers come back through the singleton. The methods share `runner`, the horse on
 * show, which has to be set before a tab can load. QML learns of changes through four signals, for
 * texts and buttons, layout, foals and tree.
 */
#include "stable/RunnerDetail.h"

#include <QDateTime>
#include <QVariantMap>

#include "art/RunnerPortrait.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "model/RecordChanges.h"
#include "platform/Clock.h"
#include "stable/Stables.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"
#include "protocol/StableScripts.h"

namespace qm {

namespace {

// Takes the time from Clock and converts it to local time, so the birthday and December tests turn
// over at local midnight and not at midnight UTC.
QDate localDate()
{
    return QDateTime::fromMSecsSinceEpoch(Clock::nowMs()).date();
}

// A count that fits 32 bits passes unchanged, while 4294967306 (2^32 + 10) would be shown as 10.
int secs(int64_t t)
{
    // The waiting times are shown from their low 32 bits.
    return int(int32_t(t));
}

// The pointer stays owned by GameManager and may be null, so callers test it and use it within the
// call.
const PlayerData *player()
{
    return GameManager::instance()->player.get();
}

} // namespace

RunnerDetail::RunnerDetail()
{
    hide();
    // The horse on show changed in a later answer (a birthday, a foal born): its texts and
    // buttons follow, on the tab the player is on.
    connect(RecordChanges::instance(), &RecordChanges::runnerChanged, this, [this](qint64 id) {
        // ShowTexts is called here and not Init, because Init would throw the player back to the
        // info tab and clear the form page.
        if (isVisible() && runner && runner->id == id)
            ShowTexts(*runner);
    });
}

bool RunnerDetail::stablesVisible()
{
    return Stables::current && Stables::current->isVisible();
}

// With no stables the answer is 0, the value SetupButtons reads as not visiting anyone. Values
// above 0 mean another player's stables, and 2 is the kind where feeding and brushing are shown
// but not offered.
int RunnerDetail::viewType()
{
    return Stables::current ? Stables::current->stableViewType() : 0;
}

// Sets the whole layout in one go and emits even if nothing changed. The current tab and the
// breeding texts are announced by the same signal, so callers set those first and then come here.
void RunnerDetail::setLayouts(bool info, bool breeding, bool progeny, bool pedigree)
{
    m_infoShown = info;
    m_breedingStatsShown = breeding;
    m_progenyShown = progeny;
    m_pedigreeShown = pedigree;
    // The form page is no parameter, so it is switched off on every call; the form tab turns it on
    // again afterwards.
    m_formShown = false;
    emit layoutChanged();
}

// The item tab's content is a separate Navigator panel and not a layout of this one, so leaving
// that tab means closing it explicitly.
void RunnerDetail::closeEquipmentPanel()
{
    Navigator::instance()->close(QStringLiteral("EquipmentPanel"));
}

// Serves both for opening a horse and for redrawing it after an action, so either way the player
// ends up on the info tab. A null record leaves the panel as it was.
void RunnerDetail::Init(const RunnerPtr &runnerData)
{
    if (!runnerData)
        return;
    setLayouts(true, false, false, false);
    closeEquipmentPanel();

    // The record is stored before the tab is loaded, since ClickSideTab returns at once without a
    // runner.
    runner = runnerData;
    m_formPage.Clear();
    // False until a progeny answer for this horse is in, so that an empty list is not taken as
    // proof that it has no foals.
    m_progenyRead = false;
    ShowTexts(*runner);

    MoveToTop();
    show();
    // ClickSideTab switches on m_tab, so the tab is set first; the layoutChanged sent from there
    // also announces the new tab.
    m_tab = InfoTab;
    ClickSideTab();
}

// Copies the record into strings that QML reads, so a later change to the record stays off the
// screen until this runs again.
void RunnerDetail::ShowTexts(const RunnerData &r)
{
    m_ownerDataShown = !r.mine;
    m_ownerName = r.ownerName;
    m_name = r.name;
    m_races = QString::number(r.races);
    m_wins = QString::number(r.wins);
    m_places = QString::number(r.places);
    m_shows = QString::number(r.shows);
    m_cups = QString::number(r.cups);
    m_info = r.GetInfo();
    m_prize = Utils::NiceNumber(r.prize);
    m_status = r.GetStatus();
    m_happiness = r.OutputHappy();
    m_health = r.OutputHealth();
    m_strength = r.GetRatingLong(r.strength);
    m_endurance = r.GetRatingLong(r.endurance);
    m_form = r.form;
    m_pedRatingText = QString::number(r.breeding);
    // Preferences show from strength 10 up, or with any non-zero dna. An own horse with strength 9
    // and dna 0 gets the padlock text, and someone else's gets the certificate text.
    if (r.strength > 9 || r.dna != 0)
        m_trackPrefs = r.GetPrefs();
    else
        m_trackPrefs = r.mine ? QStringLiteral("<sprite name=padlock> Buy VIP to unlock preferences")
                              : QStringLiteral("No DNA Certificate");

    SetupButtons(r);

    m_birthdayHat = RunnerPortrait::IsBirthday(localDate()) && r.alive == 1;
    // The number differs after each call even when the horse id is the same, which gives QML a
    // reason to fetch the portrait again.
    ++m_portraitSerial;
    // SetupButtons has already sent this signal, but before the hat and the serial were updated,
    // so it is needed once more.
    emit shownChanged();
}

// purchaseTime counts seconds: at 0 the horse can be bought now, at 60 the button carries a
// countdown instead.
void RunnerDetail::buyButton(const RunnerData &r)
{
    if (r.purchaseTime < 1)
        m_sell.set(true, true, QStringLiteral("Buy Horse"));
    else
        m_sell.set(true, false, QStringLiteral("Buy in ") + Utils::TimeUntil(secs(r.purchaseTime)));
}

// The cases run from most to least restrictive and the first match wins, so each one may rely on
// those above it having failed. Moving a case changes which buttons a horse gets.
void RunnerDetail::SetupButtons(const RunnerData &r)
{
    const PlayerData *p = player();
    // Without player data the id is 0 and VIP is false, so the VIP buttons stay away.
    const int64_t me = p ? p->id : 0;
    const bool vip = p && p->vip;
    const int type = viewType();
    const bool stables = stablesVisible();
    const int64_t friendID = Stables::current ? Stables::current->friendID : 0;

    // These buttons are hidden up front because most cases never mention them. Feed, train, brush,
    // sell, stud, race, name and set free are not reset here, so each case has to show or hide
    // them itself, or the state of the previous horse would remain.
    m_feedPlus.hide();
    m_geld.hide();
    m_sellNow.hide();
    m_event.hide();
    m_friendNotice = false;
    m_visit.hide();
    // Captions are put back because an earlier call may have left a countdown or another wording
    // in them.
    m_sell.setText(QStringLiteral("Sell"));
    m_feedPlus.setText(QStringLiteral("Feed+"));
    m_geld.setText(QStringLiteral("Geld"));
    m_nameBtn.setText(QStringLiteral("Name Horse"));
    m_setFree.setText(QStringLiteral("Set Free"));
    m_visit.setText(QStringLiteral("Visit Stables"));

    auto hideAll = [&](std::initializer_list<ActionButton *> list) {
        for (ActionButton *b : list)
            b->hide();
    };

    // Ends the cases for the player's own horse. Away from the stables it takes away the care and
    // trade buttons the case may have turned on, but leaves m_race, so Race and Scratch still work
    // there.
    auto finish = [&] {
        if (!stables)
            hideAll({&m_feed, &m_train, &m_brush, &m_nameBtn, &m_setFree, &m_sell, &m_sellNow, &m_stud, &m_feedPlus, &m_geld});
        emit shownChanged();
    };

    // A. Gone or away.
    if (r.alive == 0 || r.alive == 2 || r.alive == 5 || r.studFarm > 0) {
        hideAll({&m_feed, &m_feedPlus, &m_train, &m_brush, &m_nameBtn, &m_setFree, &m_sell, &m_sellNow, &m_stud, &m_geld,
                 &m_race});
        // The visit button is left out when the player already stands in that owner's stables.
        // With friendID 50 and type 1, a horse of owner 50 gets no button and one of owner 51
        // does.
        if (r.owner >= 1 && r.owner != me && !(type > 0 && r.owner == friendID))
            m_visit.show();
        emit shownChanged();
        return;
    }
    // B. Visiting someone's stables.
    if (type > 0 && stables) {
        // A visited horse can be cared for only if it is named, not entered in a race, not at stud
        // or for sale, and not at a stud farm.
        if (r.colored != 1 || r.enteredIn != 0 || r.stud != 0 || r.studFarm != 0) {
            hideAll({&m_feed, &m_brush});
        } else if (type == 2) {
            m_feed.set(true, false, QStringLiteral("Feed horse"));
            m_brush.set(true, false, QStringLiteral("Brush horse for $"));
            m_friendNotice = true;
        } else {
            m_feed.set(true, r.feed,
                       r.feed ? QStringLiteral("Feed horse") : QStringLiteral("Feed in ") + Utils::TimeUntil(secs(r.feedTime)));
            m_brush.set(true, r.brush,
                        r.brush ? QStringLiteral("Brush horse for $")
                                : QStringLiteral("Brush in ") + Utils::TimeUntil(secs(r.brushTime)));
        }
        m_train.hide();
        // A stud value of 3 means the horse is on the market, so a visitor is offered the purchase
        // in the place of the sell button.
        if (r.stud == 3)
            buyButton(r);
        else
            m_sell.hide();
        hideAll({&m_stud, &m_race, &m_nameBtn, &m_setFree});
        emit shownChanged();
        return;
    }
    // C. Someone else's horse.
    if (!r.mine) {
        hideAll({&m_feed, &m_train, &m_brush, &m_sell, &m_stud, &m_race, &m_nameBtn, &m_setFree});
        // This case is also reached with type above 0 when the stables panel is not visible, hence
        // the second look at friendID.
        if (r.owner > 0 && r.owner != me && (type == 0 || r.owner != friendID))
            m_visit.show();
        // Comes after the hiding above, which includes m_sell; the other way round the buy button
        // would vanish again.
        if (r.stud == 3)
            buyButton(r);
        emit shownChanged();
        return;
    }
    // D. Own, entered in a race.
    if (r.colored != 0 && r.enteredIn > 0) {
        hideAll({&m_feed, &m_train, &m_brush, &m_sell, &m_stud, &m_nameBtn, &m_setFree});
        m_race.set(true, true, QStringLiteral("Scratch"));
        finish();
        return;
    }
    // E. Own, out at stud.
    if (r.colored != 0 && (r.stud == 1 || r.stud == 2)) {
        hideAll({&m_feed, &m_train, &m_brush, &m_sell, &m_race, &m_nameBtn, &m_setFree});
        m_stud.set(true, true, QStringLiteral("Return Stud"));
        finish();
        return;
    }
    // F. Own, on the market.
    if (r.colored != 0 && r.stud == 3) {
        hideAll({&m_feed, &m_train, &m_brush, &m_stud, &m_race, &m_nameBtn, &m_setFree});
        m_sell.set(true, true, QStringLiteral("Return Horse"));
        finish();
        return;
    }
    // H. Own, not yet named.
    if (r.colored == 0) {
        // The three cases before this one ask for colored != 0, so an unnamed horse falls through
        // to here and is offered nothing but naming.
        hideAll({&m_feed, &m_train, &m_brush, &m_sell, &m_stud, &m_race, &m_setFree});
        m_nameBtn.set(true, true, QStringLiteral("Name Horse"));
        finish();
        return;
    }
    // G. Own, in the stable: the care set.
    m_feed.set(true, r.feed, r.feed ? QStringLiteral("Feed horse") : QStringLiteral("Feed in ") + Utils::TimeUntil(secs(r.feedTime)));
    // Feed+ appears only when feeding is due, since it takes the place of an ordinary feed.
    if (r.feed && vip)
        m_feedPlus.show();
    m_train.set(true, r.train,
                r.train ? QStringLiteral("Train horse") : QStringLiteral("Train in ") + Utils::TimeUntil(secs(r.trainTime)));
    m_brush.set(true, r.brush,
                r.brush ? QStringLiteral("Brush horse") : QStringLiteral("Brush in ") + Utils::TimeUntil(secs(r.brushTime)));
    m_race.set(true, true, QStringLiteral("Race"));
    if (r.gender == 3)
        m_geld.show();
    // Ages 1 to 10 can be sold, both ends included: a horse aged 0 or 11 gets neither sell button.
    const bool saleAge = r.age >= 1 && r.age <= 10;
    if (saleAge && vip)
        m_sell.set(true, vip, QStringLiteral("Sell"));
    else
        m_sell.hide();
    // Selling at once asks for everything an ordinary sale does and also for hardcore to be 0. No
    // else is needed, as the button was hidden at the start.
    if (saleAge && p && p->hardcore == 0 && vip) {
        if (r.sellTime < 1)
            m_sellNow.set(true, true, QStringLiteral("Sell Now"));
        else
            m_sellNow.set(true, false, QStringLiteral("Sell Now in ") + Utils::TimeUntil(secs(r.sellTime)));
    }
    if (stables && localDate().month() == 12) {
        // nextEvent is a point in time and not a remaining wait, so the current time is taken off:
        // 1000 against a clock of 940 leaves 60 seconds. Zero or less opens the race.
        const int wait = (p ? p->nextEvent : 0) - Utils::GetTime();
        if (wait < 1)
            m_event.set(true, true, QStringLiteral("Enter Xmas Race"));
        else
            m_event.set(true, false, QStringLiteral("Race in ") + Utils::TimeUntilRoundUp(wait));
    }
    m_stud.hide();
    // From age 2, gender 3 may be sent to stud and gender 1 may breed; any other gender keeps the
    // button hidden.
    if (r.age >= 2) {
        if (r.gender == 3)
            m_stud.set(true, true, QStringLiteral("Stud"));
        else if (r.gender == 1)
            m_stud.set(true, true, QStringLiteral("Breed"));
    }
    m_nameBtn.hide();
    m_setFree.show();
    // Has to come last, as it may hide buttons that were shown just above.
    finish();
}

// Sends the request and returns; the panel changes when GotHorse gets the answer. An id of 0
// stands for no horse and is ignored.
void RunnerDetail::GetHorse(qint64 runnerID, bool modal)
{
    if (runnerID == 0)
        return;
    GameManager::instance()->RequestAPI(proto::stable::GetHorse + QStringLiteral("?h=%1").arg(runnerID),
                                        [](const Json &j) { RunnerDetail::instance()->GotHorse(j); }, {}, modal);
}

void RunnerDetail::GotHorse(const Json &json)
{
    // An answer whose owner id is 0 brings up a message, and the panel keeps the horse it had.
    if (json.str("huserid") == QLatin1String("0")) {
        GameMessage::AddMessage(QStringLiteral("No form available for Quellmare horses"), QString(), QString(),
                                QStringLiteral("OK"));
        return;
    }
    RunnerPtr r = RunnerData::Create(QStringLiteral("h"), json, false, false);
    if (!r)
        return;
    Init(r);
}

// Takes just the id and asks the server for the record again, so a horse picked from a list is
// shown from a fresh answer and not from its list entry.
void RunnerDetail::ShowHorse(const RunnerPtr &r)
{
    if (r)
        GetHorse(r->id);
}

void RunnerDetail::ShowProgenyHorse(int row)
{
    // The row comes from QML and may be stale or -1, so it is checked against the current list.
    if (row >= 0 && size_t(row) < runnerList.size())
        ShowHorse(runnerList[size_t(row)]);
}

void RunnerDetail::SelectTab(int tab)
{
    if (tab < InfoTab || tab > FormTab)
        return;
    m_tab = tab;
    // Tells QML of the new tab at once. For progeny and pedigree the old page stays up until the
    // answer arrives, so the highlighted tab can run ahead of the page.
    emit layoutChanged();
    ClickSideTab();
}

// Loads whatever tab m_tab names. Info and items switch at once, while progeny and pedigree leave
// the layout to ShowProgeny and ShowPedigree.
void RunnerDetail::ClickSideTab()
{
    if (!runner)
        return;
    switch (m_tab) {
    case InfoTab:
        setLayouts(true, false, false, false);
        closeEquipmentPanel();
        break;
    case ItemTab:
        setLayouts(false, false, false, false);
        Navigator::instance()->open(QStringLiteral("EquipmentPanel"), NavArgs::Horse(runner));
        break;
    case ProgenyTab:
        GameManager::instance()->RequestAPI(
            proto::stable::GetHorseProgeny + QStringLiteral("?h=%1&g=%2").arg(runner->id).arg(runner->gender),
            [](const Json &j) { RunnerDetail::instance()->ShowProgeny(j); }, {}, true);
        break;
    case PedigreeTab:
        GameManager::instance()->RequestAPI(proto::stable::GetHorsePedigreeTree + QStringLiteral("?h=%1").arg(runner->id),
                                            [](const Json &j) { RunnerDetail::instance()->ShowPedigree(j); }, {}, true);
        break;
    case FormTab: {
        // Our server's record of the horse's last runs; the page waits for it without blocking the panel.
        setLayouts(false, false, false, false);
        // Set after setLayouts, which clears it, and so a second layoutChanged has to follow.
        m_formShown = true;
        emit layoutChanged();
        closeEquipmentPanel();
        const qint64 id = runner->id;
        m_formPage.Begin(id);
        if (id <= 0) { // a record of no horse the server knows: nothing to ask for
            m_formPage.GotForm(Json::object());
            break;
        }
        GameManager::instance()->RequestAPI(proto::stable::GetHorseForm + QStringLiteral("?h=%1").arg(id),
                                            [](const Json &j) { RunnerDetail::instance()->m_formPage.GotForm(j); });
        break;
    }
    default:
        break;
    }
}

// Emits nothing itself: the callers run setLayouts next, and its layoutChanged makes QML read
// these texts. The ratings come from the starting values and not from the current, trained ones.
void RunnerDetail::ShowBreedingStats()
{
    if (!runner)
        return;
    m_breeder = runner->breederName;
    m_ped = QString::number(runner->breeding) + QStringLiteral("<sprite=1>");
    m_bStrength = runner->GetRating(runner->startStrength, false);
    m_bEndurance = runner->GetRating(runner->startEndurance, false);
}

void RunnerDetail::ShowProgeny(const Json &json)
{
    ShowBreedingStats();
    setLayouts(false, true, true, false);
    closeEquipmentPanel();
    runnerList.clear();
    m_progenyRead = true;
    for (int i = 0;; ++i) {
        const std::string pre = "h" + std::to_string(i);
        // Foals are numbered without gaps, and the first missing id ends the list. With h0id, h1id
        // and h3id present, two foals are read.
        if (!json.has(pre + "id"))
            break;
        if (RunnerPtr child = RunnerData::Create(QString::fromStdString(pre), json, false, false))
            runnerList.push_back(child);
    }
    emit progenyChanged();
}

QString RunnerDetail::progenyEmptyText() const
{
    return m_progenyRead && runnerList.empty() ? QStringLiteral("No foals yet.") : QString();
}

QVariantList RunnerDetail::progenyRows() const
{
    QVariantList rows;
    // The rows keep the order of runnerList, because ShowProgenyHorse uses the row number as an
    // index into it.
    for (const RunnerPtr &r : runnerList) {
        QVariantMap m;
        m[QStringLiteral("id")] = QVariant::fromValue<qint64>(r->id);
        m[QStringLiteral("name")] = r->colored ? r->name : QStringLiteral("Unnamed");
        m[QStringLiteral("second")] = QStringLiteral("$") + Utils::ShortNumber(r->prize);
        m[QStringLiteral("info")] = r->GetGender() + QStringLiteral(", ") + r->GetAge();
        rows << m;
    }
    return rows;
}

// Reads the ancestors first and builds the tree second. The tree follows the sire and dam ids
// starting from the horse on show, not the level and position in the keys.
void RunnerDetail::ShowPedigree(const Json &reply)
{
    ShowBreedingStats();
    setLayouts(false, true, false, true);
    closeEquipmentPanel();
    runnerList.clear();
    Json json = reply;
    for (int L = 0; L <= 3; ++L) {
        for (int N = 0; N <= 8; ++N) {
            const std::string pre = "l" + std::to_string(L) + "h" + std::to_string(N);
            if (!json.has(pre + "hid"))
                continue;
            // The id arrives under a key such as l2h3hid, so it is copied to l2h3id, the form the
            // progeny answer uses too. The reply is const, which is why a copy is edited.
            json.set(pre + "id", Json(json.str(pre + "hid")));
            // The result is not kept: PedigreeInit gets the ancestors by id through
            // GetCachedCreate, so this loop has to be finished before it starts.
            RunnerData::Create(QString::fromStdString(pre), json, false, false);
        }
    }
    if (runner)
        PedigreeInit(0, runner);
    else
        PedigreeInitBlank(0);
    m_pedigreeScroll = 0.5;
    emit pedigreeChanged();
}

// Fills one node and then its two parents, each filling its own in turn, until the child index
// passes the end of the array. The horse must not be null.
void RunnerDetail::PedigreeInit(int node, const RunnerPtr &horse)
{
    if (node < 0 || node >= kPedigreeNodes)
        return;
    PedigreeListItem &item = pedigree[size_t(node)];
    item.index = node;
    item.runner = horse;
    item.name = QString::number(horse->breeding) + QStringLiteral("<sprite=1><br>") + horse->name;
    item.female = horse->gender == 1;
    item.symbolColor = item.female ? QStringLiteral("FF00D3") : QStringLiteral("00ADFF");
    item.symbolShown = true;
    const int sireNode = 2 * node + 1, damNode = 2 * node + 2;
    if (sireNode < kPedigreeNodes) {
        if (horse->sire <= 0) {
            // Blanks the whole branch, otherwise ancestors from the previously shown tree would
            // stay in it.
            PedigreeInitBlank(sireNode);
        } else {
            RunnerPtr sire = RunnerData::GetCachedCreate(horse->sire);
            if (sire->gender == 0)
                sire->gender = 3;
            PedigreeInit(sireNode, sire);
        }
    }
    if (damNode < kPedigreeNodes) {
        if (horse->dam <= 0) {
            PedigreeInitBlank(damNode);
        } else {
            RunnerPtr dam = RunnerData::GetCachedCreate(horse->dam);
            // Being a dam settles the sex when the record has none. Left at 0, she would be drawn
            // with the male colour, since female is read from gender 1.
            if (dam->gender == 0)
                dam->gender = 1;
            PedigreeInit(damNode, dam);
        }
    }
}

// Resets a node and everything above it in the family: blanking node 1 also clears 3 and 4, then 7
// to 10. The range check ends the recursion.
void RunnerDetail::PedigreeInitBlank(int node)
{
    if (node < 0 || node >= kPedigreeNodes)
        return;
    PedigreeListItem &item = pedigree[size_t(node)];
    item = PedigreeListItem();
    item.index = node;
    PedigreeInitBlank(2 * node + 1);
    PedigreeInitBlank(2 * node + 2);
}

// A blank node gives neither sound nor request. For a real one the answer goes through Init, so
// the ancestor becomes the horse on show.
void RunnerDetail::PedigreeClick(int node)
{
    if (node < 0 || node >= kPedigreeNodes || !pedigree[size_t(node)].runner)
        return;
    SoundEffectPlayer::instance()->PlayTap();
    GetHorse(pedigree[size_t(node)].runner->id);
}

QVariantList RunnerDetail::pedigreeNodes() const
{
    QVariantList nodes;
    for (const PedigreeListItem &p : pedigree) {
        QVariantMap m;
        m[QStringLiteral("index")] = p.index;
        m[QStringLiteral("name")] = p.name;
        m[QStringLiteral("symbolShown")] = p.symbolShown;
        m[QStringLiteral("female")] = p.female;
        // The colour is stored without its hash. A blank node yields a bare hash here, with
        // symbolShown false beside it.
        m[QStringLiteral("symbolColor")] = QStringLiteral("#") + p.symbolColor;
        m[QStringLiteral("hasHorse")] = bool(p.runner);
        // A blank node, or an ancestor known by its id only (an empty record, rated 0 with no
        // name), is said to be unknown rather than drawn empty.
        const bool unknown = !p.runner || p.runner->name.isEmpty();
        m[QStringLiteral("emptyText")] = unknown ? QStringLiteral("Unknown") : QString();
        nodes << m;
    }
    return nodes;
}

void RunnerDetail::ClickName()
{
    if (runner)
        Navigator::instance()->open(QStringLiteral("HorseDesigner"), NavArgs::Horse(runner, 0));
}

void RunnerDetail::ClickBreeder()
{
    // Only ids above 20 open a profile: 21 does, 20 does not.
    if (runner && runner->breederId > 20)
        Navigator::instance()->open(QStringLiteral("PlayerProfile"), NavArgs::Id(runner->breederId));
}

void RunnerDetail::ClickOwner()
{
    if (runner && runner->owner > 20)
        Navigator::instance()->open(QStringLiteral("PlayerProfile"), NavArgs::Id(runner->owner));
}

void RunnerDetail::ClickVisitStables()
{
    if (!runner)
        return;
    // Read before all panels are closed, so that the request no longer depends on the horse on
    // show.
    const qint64 owner = runner->owner;
    // The map's close-all: every panel goes, the map shows.
    Navigator::instance()->closeAll();
    Navigator::instance()->open(QStringLiteral("MapPanel"));
    Stables::instance()->GetFriendsStables(owner, QString());
}

void RunnerDetail::Close()
{
    // stablesVisible has already made sure that Stables::current is not null.
    if (runner && stablesVisible())
        Stables::current->RefreshStables();
    closeEquipmentPanel();
    hide();
}

// Clears what one test could leave behind for the next, without creating a panel if there is none.
// Display strings and buttons keep their values until the next Init.
void RunnerDetail::ResetForTests()
{
    if (!current)
        return;
    RunnerDetail *d = current;
    d->runner.reset();
    d->runnerList.clear();
    d->tempPrice = 0;
    d->pedigree = {};
    d->m_formPage.Clear();
    d->m_progenyRead = false;
    d->m_tab = InfoTab;
    d->hide();
}

} // namespace qm
