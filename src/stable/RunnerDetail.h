/*
 * Declares the horse panel, a QML singleton, and the node type its pedigree is built from. QML
 * reads the panel through read-only properties and acts on it through the invokable methods, while
 * signals say which group of properties to read again. Most actions run in steps: a click asks the
 * server or the player, the answer comes back to another method here, and the last step sends the
 * binding request. These steps share `runner`, and the sale steps also share `tempPrice`, so both
 * must still hold the right values when a later step runs.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"
#include "platform/Json.h"
#include "stable/ActionButton.h"
#include "stable/RunnerDetailForm.h"
#include "ui/Panel.h"
#include "protocol/Rules.h"

namespace qm {

// One node of the pedigree tree: a horse or blank. Nodes sit in one array, heap-ordered: the
// sire of node i is node 2i+1 and its dam 2i+2; the outer generation has no parents.
struct PedigreeListItem
{
    // Equals the item's place in the array. It is written again after a node is blanked, because
    // the reset puts it back to 0.
    int index = 0;
    // Null on a blank node, which is what PedigreeClick and pedigreeNodes test.
    RunnerPtr runner;
    // Holds more than the name: the breeding rating and an icon tag come first, so a horse Star
    // rated 25 reads 25<sprite=1><br>Star.
    QString name;
    bool symbolShown = false;
    bool female = false;
    // Six hex digits without the hash, which pedigreeNodes puts in front. Empty on a blank node.
    QString symbolColor;
};

// The horse panel: one horse in full, its action buttons by owner, place and state, its progeny
// and pedigree. The actions behind the buttons live in RunnerDetailActions.cpp.
class RunnerDetail : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(RunnerDetail)
    Q_PROPERTY(double runnerId READ runnerIdValue NOTIFY shownChanged)
    Q_PROPERTY(int portraitSerial READ portraitSerial NOTIFY shownChanged)
    Q_PROPERTY(bool birthdayHat READ birthdayHat NOTIFY shownChanged)
    Q_PROPERTY(QString name READ name NOTIFY shownChanged)
    Q_PROPERTY(QString races READ races NOTIFY shownChanged)
    Q_PROPERTY(QString wins READ wins NOTIFY shownChanged)
    Q_PROPERTY(QString places READ places NOTIFY shownChanged)
    Q_PROPERTY(QString shows READ shows NOTIFY shownChanged)
    Q_PROPERTY(QString cups READ cups NOTIFY shownChanged)
    Q_PROPERTY(QString info READ info NOTIFY shownChanged)
    Q_PROPERTY(QString prize READ prize NOTIFY shownChanged)
    Q_PROPERTY(QString status READ status NOTIFY shownChanged)
    Q_PROPERTY(QString pedRatingText READ pedRatingText NOTIFY shownChanged)
    Q_PROPERTY(bool ownerDataShown READ ownerDataShown NOTIFY shownChanged)
    Q_PROPERTY(QString ownerName READ ownerName NOTIFY shownChanged)
    Q_PROPERTY(QString happiness READ happiness NOTIFY shownChanged)
    Q_PROPERTY(QString health READ health NOTIFY shownChanged)
    Q_PROPERTY(QString strength READ strength NOTIFY shownChanged)
    Q_PROPERTY(QString endurance READ endurance NOTIFY shownChanged)
    Q_PROPERTY(QString trackPrefs READ trackPrefs NOTIFY shownChanged)
    Q_PROPERTY(QString form READ form NOTIFY shownChanged)
    Q_PROPERTY(bool friendNotice READ friendNotice NOTIFY shownChanged)
    Q_PROPERTY(qm::ActionButton *feedButton READ feedButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *feedPlusButton READ feedPlusButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *geldButton READ geldButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *trainButton READ trainButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *brushButton READ brushButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *sellButton READ sellButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *sellNowButton READ sellNowButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *studButton READ studButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *raceButton READ raceButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *nameButton READ nameButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *setFreeButton READ setFreeButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *eventButton READ eventButton CONSTANT)
    Q_PROPERTY(qm::ActionButton *visitStablesButton READ visitStablesButton CONSTANT)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY layoutChanged)
    Q_PROPERTY(bool infoShown READ infoShown NOTIFY layoutChanged)
    Q_PROPERTY(bool breedingStatsShown READ breedingStatsShown NOTIFY layoutChanged)
    Q_PROPERTY(bool progenyShown READ progenyShown NOTIFY layoutChanged)
    Q_PROPERTY(bool pedigreeShown READ pedigreeShown NOTIFY layoutChanged)
    Q_PROPERTY(bool formShown READ formShown NOTIFY layoutChanged)
    Q_PROPERTY(qm::RunnerDetailForm *formPage READ formPage CONSTANT)
    Q_PROPERTY(QString progenyEmptyText READ progenyEmptyText NOTIFY progenyChanged)
    Q_PROPERTY(QString txtBreedingBreeder READ txtBreedingBreeder NOTIFY layoutChanged)
    Q_PROPERTY(QString txtBreedingPed READ txtBreedingPed NOTIFY layoutChanged)
    Q_PROPERTY(QString txtBreedingStrength READ txtBreedingStrength NOTIFY layoutChanged)
    Q_PROPERTY(QString txtBreedingEndurance READ txtBreedingEndurance NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList progenyRows READ progenyRows NOTIFY progenyChanged)
    Q_PROPERTY(QVariantList pedigreeNodes READ pedigreeNodes NOTIFY pedigreeChanged)
    Q_PROPERTY(double pedigreeScroll READ pedigreeScroll NOTIFY pedigreeChanged)
public:
    // SelectTab accepts the range from InfoTab to FormTab, so a tab added at either end needs that
    // check widened as well as a case in ClickSideTab.
    enum Tab { InfoTab = 0, ItemTab = 1, ProgenyTab = 2, PedigreeTab = 3, FormTab = 4 };
    // Four generations: 1 + 2 + 4 + 8 = 15. Node 6 has its parents at 13 and 14; node 7 would need
    // 15 and so is in the outer generation. ShowPedigree reads levels 0 to 3 to match.
    static constexpr int kPedigreeNodes = 15;

    // Timer values written after a successful action, in seconds remaining.
    static constexpr int64_t kFeedWait = proto::rules::kFeedWait;
    static constexpr int64_t kFeedPlusWait = proto::rules::kFeedPlusWait;
    static constexpr int64_t kTrainWait = proto::rules::kTrainWait;
    static constexpr int64_t kBrushWait = proto::rules::kBrushWait;

    // The horse on show, null until the first Init. Late answers compare their own pointer with
    // this one to find out whether the panel has moved on to another horse.
    RunnerPtr runner;
    // The foals from the last progeny answer. A pedigree answer empties it too.
    std::vector<RunnerPtr> runnerList;
    // The price last quoted by the server, kept between the question to the player and the
    // confirming request. Both kinds of sale use it, so a newer quote replaces an older one.
    int64_t tempPrice = 0;
    std::array<PedigreeListItem, kPedigreeNodes> pedigree;

    // Keeps the shared pointer and not a copy, so edits to the record by the action handlers are
    // what the next redraw shows.
    void Init(const RunnerPtr &runnerData);
    // The modal flag is handed on to RequestAPI unchanged.
    Q_INVOKABLE void GetHorse(qint64 runnerID, bool modal = false);
    void GotHorse(const Json &json);
    void ShowHorse(const RunnerPtr &r);
    // The texts and buttons of the horse on show, from its record.
    void ShowTexts(const RunnerData &r);
    Q_INVOKABLE void ShowProgenyHorse(int row);
    Q_INVOKABLE void SelectTab(int tab);
    Q_INVOKABLE void ClickSideTab();
    // Can be run alone when only the horse's state has changed, as after a scratch. Each path
    // through it ends by emitting shownChanged.
    void SetupButtons(const RunnerData &r);
    Q_INVOKABLE void ClickName();
    Q_INVOKABLE void ClickBreeder();
    Q_INVOKABLE void ClickOwner();
    Q_INVOKABLE void ClickVisitStables();
    Q_INVOKABLE void Close();
    void ShowBreedingStats();
    void ShowProgeny(const Json &json);
    void ShowPedigree(const Json &json);
    // Indexes outside the array are ignored, which is also how the recursion stops.
    void PedigreeInit(int node, const RunnerPtr &horse);
    void PedigreeInitBlank(int node);
    Q_INVOKABLE void PedigreeClick(int node);

    // Actions.
    Q_INVOKABLE void Feed();
    // The Click method just asks for confirmation, and FeedPlus sends the request once the player
    // agrees. ClickGeld and Geld are split the same way.
    Q_INVOKABLE void ClickFeedPlus();
    void FeedPlus();
    Q_INVOKABLE void ClickGeld();
    void Geld();
    Q_INVOKABLE void Brush();
    Q_INVOKABLE void Train();
    // A trainType of 1 reports the gain in strength; any other value reports endurance.
    void TrainConfirm(int trainType);
    Q_INVOKABLE void Sell();
    // The middle step of a sale: Sell asks for a price, this method stores it and puts the
    // question, and SellConfirm sends it back. SellNow, SellNowPriceReturn and SellNowConfirm
    // follow the same pattern.
    void SellPriceReturn(const Json &json);
    void SellConfirm();
    Q_INVOKABLE void SellNow();
    void SellNowPriceReturn(const Json &json);
    void SellNowConfirm();
    void GetSellersLicense();
    void BuyPlayerHorse();
    Q_INVOKABLE void SetFree();
    void ConfirmSetFree();
    // For a horse not yet at stud the path is Stud, then StudSelect through one of the two price
    // methods, then StudConfirm or PrivateStudConfirm, and finally studRequest.
    Q_INVOKABLE void Stud();
    void StudSelectPrice();
    void StudSelectPrivatePrice();
    void StudConfirm();
    void StudAdShown();
    void PrivateStudConfirm();
    Q_INVOKABLE void Race();
    Q_INVOKABLE void EnterXmasRace();
    // Handles the answer for both the Xmas race and a new player's first race.
    void EventRaceEntered(const Json &json);
    // A new player's instant first race (the tutorial's "Let's Race").
    void SendNewbieRace(qint64 horseId);
    // The fixed fee of a stallion rated above 30: GetSalePriceEvo() * 0.09 in 32-bit float.
    static int64_t FixedStudFee(const RunnerData &r);

    qint64 runnerId() const { return runner ? runner->id : 0; }
    // QML numbers are doubles, so the id is passed as one; whole numbers stay exact up to 2^53.
    double runnerIdValue() const { return double(runnerId()); }
    int portraitSerial() const { return m_portraitSerial; }
    bool birthdayHat() const { return m_birthdayHat; }
    QString name() const { return m_name; }
    QString races() const { return m_races; }
    QString wins() const { return m_wins; }
    QString places() const { return m_places; }
    QString shows() const { return m_shows; }
    QString cups() const { return m_cups; }
    QString info() const { return m_info; }
    QString prize() const { return m_prize; }
    QString status() const { return m_status; }
    QString pedRatingText() const { return m_pedRatingText; }
    bool ownerDataShown() const { return m_ownerDataShown; }
    QString ownerName() const { return m_ownerName; }
    QString happiness() const { return m_happiness; }
    QString health() const { return m_health; }
    QString strength() const { return m_strength; }
    QString endurance() const { return m_endurance; }
    QString trackPrefs() const { return m_trackPrefs; }
    QString form() const { return m_form; }
    bool friendNotice() const { return m_friendNotice; }
    // These accessors return the address of a member, so the pointer stays the same as long as the
    // panel lives and the properties can be CONSTANT. A change has to be made on the button
    // itself, not by swapping it.
    ActionButton *feedButton() { return &m_feed; }
    ActionButton *feedPlusButton() { return &m_feedPlus; }
    ActionButton *geldButton() { return &m_geld; }
    ActionButton *trainButton() { return &m_train; }
    ActionButton *brushButton() { return &m_brush; }
    ActionButton *sellButton() { return &m_sell; }
    ActionButton *sellNowButton() { return &m_sellNow; }
    ActionButton *studButton() { return &m_stud; }
    ActionButton *raceButton() { return &m_race; }
    ActionButton *nameButton() { return &m_nameBtn; }
    ActionButton *setFreeButton() { return &m_setFree; }
    ActionButton *eventButton() { return &m_event; }
    ActionButton *visitStablesButton() { return &m_visit; }
    int currentTab() const { return m_tab; }
    bool infoShown() const { return m_infoShown; }
    bool breedingStatsShown() const { return m_breedingStatsShown; }
    bool progenyShown() const { return m_progenyShown; }
    bool pedigreeShown() const { return m_pedigreeShown; }
    bool formShown() const { return m_formShown; }
    RunnerDetailForm *formPage() { return &m_formPage; }
    // Said in the progeny page of a horse with no foals.
    QString progenyEmptyText() const;
    QString txtBreedingBreeder() const { return m_breeder; }
    QString txtBreedingPed() const { return m_ped; }
    QString txtBreedingStrength() const { return m_bStrength; }
    QString txtBreedingEndurance() const { return m_bEndurance; }
    // Built anew at each read, so progenyChanged must follow a change to runnerList or QML keeps
    // the old rows.
    QVariantList progenyRows() const;
    QVariantList pedigreeNodes() const;
    double pedigreeScroll() const { return m_pedigreeScroll; }

    static void ResetForTests();

signals:
    // One signal stands for all texts and for the friend notice, so emit it after the last of them
    // is written.
    void shownChanged();
    // A player horse was bought from the market: the market finishes the purchase (BoughtHorse).
    void horseBought(const qm::Json &answer);
    // An instant event race was entered: the race view starts with this race.
    void eventRaceStarted(const qm::Json &race);
    // Covers the page flags, the current tab and the four breeding texts.
    void layoutChanged();
    void progenyChanged();
    void pedigreeChanged();

private:
    RunnerDetail();
    void setLayouts(bool info, bool breeding, bool progeny, bool pedigree);
    void closeEquipmentPanel();
    void buyButton(const RunnerData &r);
    void reloadStables();
    // Feeds the horse on show through script and marks it fed for wait seconds.
    void feedWith(const QString &script, int64_t wait);
    // Private and public stud differ in the request by the extra p=1.
    void studRequest(bool priv);
    void StudSelect(bool priv);
    static bool stablesVisible();
    static int viewType();
    static QString horseId(const RunnerData &r) { return QString::number(r.id); }

    // Counts up with each ShowTexts and carries no meaning beyond being different from the last
    // value.
    int m_portraitSerial = 0;
    bool m_birthdayHat = false;
    QString m_name, m_races, m_wins, m_places, m_shows, m_cups, m_info, m_prize, m_status, m_pedRatingText;
    // True for a horse that is not the player's own.
    bool m_ownerDataShown = false;
    QString m_ownerName, m_happiness, m_health, m_strength, m_endurance, m_trackPrefs, m_form;
    bool m_friendNotice = false;
    // SetupButtons decides their state. Brush and TrainConfirm afterwards overwrite a caption with
    // the gain, which lasts until SetupButtons runs again.
    ActionButton m_feed, m_feedPlus, m_geld, m_train, m_brush, m_sell, m_sellNow, m_stud, m_race, m_nameBtn,
        m_setFree, m_event, m_visit;
    // The tab chosen by the player, which may be ahead of the page flags while an answer is
    // awaited.
    int m_tab = InfoTab;
    // The flags do not exclude each other: the breeding stats are shown together with either the
    // progeny or the pedigree.
    bool m_infoShown = true, m_breedingStatsShown = false, m_progenyShown = false, m_pedigreeShown = false;
    bool m_formShown = false;
    // Tells an answer without foals from no answer yet, as both leave runnerList empty.
    bool m_progenyRead = false;
    RunnerDetailForm m_formPage;
    QString m_breeder, m_ped, m_bStrength, m_bEndurance;
    double m_pedigreeScroll = 0.5;
};

} // namespace qm
