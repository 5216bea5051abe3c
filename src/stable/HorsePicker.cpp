/*
 * Fetches a list of horses, shows it as rows and passes the clicked horse on. An Open method sends
 * a request or shows the search form; the matching Got handler sets mode, heading and runnerList,
 * and Populate announces the new count so that the view can ask row() for items. A click goes to
 * callback if one is set, otherwise the mode decides. The raceable and mare handlers clear
 * callback, so it has to be set after they run, not before.
 */
#include "stable/HorsePicker.h"

#include "core/GameManager.h"
#include "protocol/BreedingScripts.h"
#include "stable/HorseRows.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "platform/Log.h"
#include "protocol/BreedingScripts.h"
#include "protocol/ItemsScripts.h"
#include "protocol/RaceScripts.h"

namespace qm {

void HorseList::ReadList(const Json &j)
{
    // Replaces the whole list, so row objects still hold the old horses until Populate discards
    // them.
    runnerList = RunnerData::CreateList(QStringLiteral("myh"), j, false, false);
}

void HorseList::setTitle(const QString &t)
{
    titleText = t;
    emit headingChanged();
}

void HorseList::OpenRaceable(const QString &raceText, std::function<void(const RunnerPtr &)> onPick,
                             const QString &title)
{
    m_entryText = raceText;
    m_titleOverride = title;
    // Kept apart from callback because GotRaceableHorses clears that; ClickItem falls back to this
    // one in the raceable mode.
    m_onEntry = std::move(onPick);
    GameManager::instance()->RequestAPI(QString(proto::race::GetRaceableHorses),
                                        [](const Json &j) { HorseList::instance()->GotRaceableHorses(j); });
}

bool HorseList::OpenList(Modes listMode, const QString &script, const QString &title,
                         std::function<void(const RunnerPtr &)> onPick)
{
    const bool raceable = script == QLatin1String(proto::race::GetRaceableHorses);
    const bool mares = script == QLatin1String(proto::breeding::GetBreedableMares)
                       || script == QLatin1String(proto::breeding::GetBreedableMares2);
    // Mode and script must agree: the raceable script with BREEDABLE_MARES is refused just like an
    // unknown script, and no request is sent.
    if (!(raceable && listMode == Modes::RACEABLE_HORSES) && !(mares && listMode == Modes::BREEDABLE_MARES)) {
        qCDebug(lcStable).noquote() << "horse picker: no list from" << script;
        return false;
    }
    // Drops the text of an earlier race entry, which could otherwise reappear as the subtitle.
    m_entryText.clear();
    m_onEntry = {};
    GameManager::instance()->RequestAPI(
        script,
        [raceable, title, onPick = std::move(onPick)](const Json &j) {
            HorseList *list = HorseList::instance();
            if (raceable)
                list->GotRaceableHorses(j);
            else
                list->GotBreedableMares(j);
            // The title and the callback must both follow the handler, which sets its own title
            // and empties callback.
            if (!title.isEmpty())
                list->setTitle(title);
            list->callback = onPick;
        },
        {}, true);
    return true;
}

void HorseList::OpenFrozen(const QString &title, std::function<void(const RunnerPtr &)> onPick)
{
    mode = Modes::FROZEN_HORSES;
    // Can be set before the reply here, because GotFrozenHorses leaves callback alone, also across
    // repeated searches.
    callback = std::move(onPick);
    runnerList.clear();
    m_count = 0;
    emit listChanged();
    titleText = title.isEmpty() ? QStringLiteral("Frozen Horses") : title;
    subTitle = false;
    emit headingChanged();
    ShowSearchPanel();
}

void HorseList::GotRaceableHorses(const Json &j)
{
    // Must precede ShowResultPanel, which works out the panel's offset from it.
    m_search = false;
    ShowResultPanel();
    subTitle = false;
    callback = {};
    mode = Modes::RACEABLE_HORSES;
    titleText = m_titleOverride.isEmpty() ? QStringLiteral("Raceable Horses") : m_titleOverride;
    ReadList(j);
    // The race being entered, while its list still shows.
    if (!m_entryText.isEmpty() && Navigator::instance()->isOpen(QStringLiteral("RaceList"))) {
        subTitleText_ = m_entryText;
        subTitle = true;
    }
    emit headingChanged();
    Populate();
}

void HorseList::OpenBreedable(std::function<void(const RunnerPtr &)> onPick)
{
    GameManager::instance()->RequestAPI(QString::fromLatin1(proto::breeding::GetBreedableMares),
                                        [onPick = std::move(onPick)](const Json &j) {
                                            HorseList *list = HorseList::instance();
                                            list->GotBreedableMares(j);
                                            // Comes last, because the handler has just cleared it.
                                            list->callback = onPick;
                                        });
}

void HorseList::GotBreedableMares(const Json &j)
{
    m_search = false;
    ShowResultPanel();
    subTitle = false;
    callback = {};
    mode = Modes::BREEDABLE_MARES;
    titleText = QStringLiteral("Breeding Mares");
    ReadList(j);
    emit headingChanged();
    Populate();
}

void HorseList::GotFrozenHorses(const Json &j)
{
    // m_search is left as it is, so after a search the form stays open and the results sit
    // searchOffset to the right.
    ShowResultPanel();
    subTitle = false;
    mode = Modes::FROZEN_HORSES;
    titleText = QStringLiteral("Frozen Horses");
    ReadList(j);
    emit headingChanged();
    Populate();
}

void HorseList::ShowResultPanel()
{
    MoveToTop();
    show();
    m_resultOffset = m_search ? searchOffset : 0;
    m_result = true;
    emit panelsChanged();
}

void HorseList::ShowSearchPanel()
{
    m_search = true;
    m_result = false;
    subTitle = false;
    emit headingChanged();
    emit panelsChanged();
    MoveToTop();
    show();
}

void HorseList::ClickSearch()
{
    if (mode != Modes::FROZEN_HORSES)
        return;
    // The fixed first parameter lets each filter below be added with "&": group 2 and ageMin "3"
    // give "?a=0&gr=2&amin=3". Choices at 0 and empty fields are left out.
    QString url = proto::items::GetFrozenHorses + QStringLiteral("?a=0");
    const std::pair<const char *, int> drops[] = {{"&gr=", group}, {"&g=", gender}, {"&r=", steroids}};
    for (auto &[k, v] : drops)
        if (v > 0)
            url += QLatin1String(k) + QString::number(v);
    const std::pair<const char *, const QString *> inputs[] = {
        {"&amin=", &ageMin}, {"&amax=", &ageMax}, {"&pmin=", &pedMin}, {"&pmax=", &pedMax}};
    for (auto &[k, v] : inputs)
        if (!v->isEmpty())
            // Typed text goes out escaped so it cannot add parameters of its own.
            url += QLatin1String(k) + QString::fromLatin1(QUrl::toPercentEncoding(*v));
    GameManager::instance()->RequestAPI(url, [](const Json &j) { HorseList::instance()->GotFrozenHorses(j); }, {},
                                        true);
}

void HorseList::Populate()
{
    // Announces a count of 0 first, so the view sees a change even when the new list is as long as
    // the old one.
    ClearList();
    MoveToTop();
    show();
    if (runnerList.empty())
        GameMessage::AddMessage(QStringLiteral("No matching horses found"), QStringLiteral("No Horses"));
    m_count = int(runnerList.size());
    emit listChanged();
}

void HorseList::ClearList()
{
    m_count = 0;
    emit listChanged();
    // deleteLater waits for the event loop, so a row whose own click led here stays valid until
    // that click has returned.
    for (auto &[i, r] : m_rowViews)
        r->deleteLater();
    m_rowViews.clear();
}

HorseSelectorItem *HorseList::row(int i)
{
    if (i < 0 || i >= int(runnerList.size()))
        return nullptr;
    // Inserts a null entry for an index seen for the first time, which is then filled below; the
    // row is reused for that index and belongs to this panel.
    HorseSelectorItem *&r = m_rowViews[i];
    if (!r)
        r = new HorseSelectorItem(this);
    PopulateListItem(r, i);
    return r;
}

void HorseList::PopulateListItem(HorseSelectorItem *r, int i)
{
    if (!r || i < 0 || i >= int(runnerList.size()))
        return;
    // Both fields are set before Init, which emits changed() and so makes bindings read them.
    r->runner = runnerList[size_t(i)];
    r->rowIndex = i;
    r->Init();
}

void HorseList::ClickItem(int index)
{
    if (index < 0 || index >= int(runnerList.size()))
        return;
    // A copy, not a reference, because the callback may replace runnerList while it runs.
    const RunnerPtr horse = runnerList[size_t(index)];
    if (callback) {
        callback(horse);
        return;
    }
    switch (mode) {
    case Modes::RACEABLE_HORSES:
        if (m_onEntry)
            m_onEntry(horse);
        break;
    case Modes::BREEDABLE_MARES:
        // A mare picked without a callback goes to the stud farm.
        Navigator::instance()->open(QStringLiteral("StudFarmPanel"), NavArgs::Horse(horse));
        break;
    case Modes::FROZEN_HORSES: break;
    }
}

void HorseList::Close()
{
    // The list, the callback and the search fields all survive closing.
    hide();
}

void HorseList::ResetForTests()
{
    hide();
    ClearList();
    runnerList.clear();
    callback = {};
    m_onEntry = {};
    m_entryText.clear();
    m_titleOverride.clear();
    mode = Modes::RACEABLE_HORSES;
    titleText.clear();
    subTitleText_.clear();
    subTitle = false;
    group = gender = steroids = 0;
    ageMin.clear(), ageMax.clear(), pedMin.clear(), pedMax.clear();
    m_search = false;
    m_result = true;
}

} // namespace qm
