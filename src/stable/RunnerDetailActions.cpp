// The care and trade actions of the horse panel: one request each; the server decides, and a
// successful answer updates the horse's record at once.
#include <QMetaMethod>

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "stable/TrainerSelection.h"
#include "ui/common/KvAdWrapper.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"
#include "protocol/RaceScripts.h"
#include "protocol/StableScripts.h"


namespace qm {

namespace {

// May be null; the uses below then fall back to brush type 0 or to a player without VIP.
const PlayerData *player()
{
    return GameManager::instance()->player.get();
}

// A refused action also reaches the handler as an answer, so the handlers test for `success` or
// for the field they need before they treat the action as done.
void send(const QString &url, GameManager::Success done, bool modal = false)
{
    GameManager::instance()->RequestAPI(url, std::move(done), {}, modal);
}

// Leaves out untouched when the key is missing or is not a whole number, so the caller's old value
// survives: " 17 " gives 17, while "17.5" gives false. The callers here rely on that and ignore
// the result.
bool readInt(const Json &j, std::string_view key, int &out)
{
    if (!j.has(key))
        return false;
    bool ok = false;
    const int v = j.str(key).trimmed().toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

} // namespace

// Used after a sale, purchase, stud booking or release. The handlers for these do not edit the
// horse's record but fetch the stables again.
void RunnerDetail::reloadStables()
{
    Stables::instance()->GetStables(QString());
}

namespace {

// A confirmed action changed h: the panel redraws when it still shows h (a late answer leaves
// another horse alone), and every other view holding h hears of it (the stall it stands in).
void redrawIfShown(const RunnerPtr &h)
{
    RunnerDetail *d = RunnerDetail::instance();
    // Compares the pointers and not the ids, so the very record that was changed has to be on
    // show. If both are null, Init returns without doing anything.
    if (d->runner == h)
        d->Init(h);
    if (h)
        h->Changed();
}

} // namespace

// Shared by Feed and Feed+, which differ in the script and in the wait that is set.
void RunnerDetail::feedWith(const QString &script, int64_t wait)
{
    if (!runner)
        return;
    // The copied pointer keeps the record alive until the answer and ties the result to the horse
    // that was fed, even if the player has opened another one meanwhile.
    RunnerPtr h = runner;
    send(script + QStringLiteral("?h=") + horseId(*h), [h, wait](const Json &j) {
        if (!j.has("success"))
            return;
        // These two fields belong together: feed false makes SetupButtons show the countdown, and
        // feedTime is the number it counts from. Without them the button would offer feeding
        // again.
        h->feed = false;
        h->feedTime = wait;
        redrawIfShown(h);
    });
}

void RunnerDetail::Feed()
{
    feedWith(QString(proto::stable::FeedHorse), kFeedWait);
}

void RunnerDetail::ClickFeedPlus()
{
    GameMessage::AddConfirmMessage(
        QStringLiteral("Feed+ will feed your horses twice as much and keep them fed for 3 days at a cost of $5,000"),
        QString(), QString(), [] { RunnerDetail::instance()->FeedPlus(); }, {});
}

void RunnerDetail::FeedPlus()
{
    feedWith(QString(proto::stable::FeedHorsePlus), kFeedPlusWait);
}

void RunnerDetail::ClickGeld()
{
    GameMessage::AddConfirmMessage(
        QStringLiteral("Are you sure you want to geld your stallion, it will gain a boost to its stats but be unable to "
                       "breed?\n\nNote: This also lowers the selling price"),
        QString(), QString(), [] { RunnerDetail::instance()->Geld(); }, {});
}

// Edits no field itself. On success it loads the horse again, so the changed stats come from the
// server's record and GotHorse redraws the panel.
void RunnerDetail::Geld()
{
    if (!runner)
        return;
    const qint64 id = runner->id;
    send(proto::stable::GeldHorse + QStringLiteral("?h=%1").arg(id), [id](const Json &j) {
        if (!j.has("success"))
            return;
        SoundEffectPlayer::instance()->PlaySnip();
        RunnerDetail::instance()->GetHorse(id);
    });
}

void RunnerDetail::Brush()
{
    if (!runner)
        return;
    // In anyone else's stables brushing has its own panel, which also gets the player's brush
    // type. The direct request below is for viewType 0.
    if (viewType() != 0) {
        Navigator::instance()->open(QStringLiteral("BrushingPanel"),
                                    NavArgs::Horse(runner, player() ? player()->brushType : 0));
        return;
    }
    RunnerPtr h = runner;
    send(proto::stable::BrushHorse + QStringLiteral("?h=") + horseId(*h), [h](const Json &j) {
        if (!j.has("success"))
            return;
        // A missing or unreadable value leaves the old happiness standing, and the brushing still
        // counts.
        readInt(j, "happy", h->happy);
        h->brush = false;
        h->brushTime = kBrushWait;
        SoundEffectPlayer::instance()->PlayBrushing();
        RunnerDetail *d = RunnerDetail::instance();
        // Checked after the record is updated, so the horse that was brushed is right even when
        // another one is on show.
        if (d->runner != h)
            return;
        d->Init(h);
        if (j.has("brushcash")) {
            bool ok = false;
            const int64_t cash = Utils::GetLongFromDecimalString(j.str("brushcash"), &ok);
            // Written after Init, because SetupButtons has just put the countdown into this
            // caption. An amount that does not parse leaves the countdown there.
            if (ok)
                d->m_brush.setText(QStringLiteral("+ ") + Utils::FormatAsDollars(cash));
        }
    });
}

// Sends nothing yet: it opens the choice of training, and TrainConfirm makes the request with the
// chosen type.
void RunnerDetail::Train()
{
    TrainerSelection::instance()->Init();
}

void RunnerDetail::TrainConfirm(int trainType)
{
    if (!runner)
        return;
    RunnerPtr h = runner;
    send(proto::stable::TrainHorse + QStringLiteral("?t=%1&h=%2").arg(trainType).arg(h->id), [h, trainType](const Json &j) {
        // Taken before the next two lines overwrite the ratings; read later, the gain would come
        // out as 0.
        const int before = trainType == 1 ? h->strength : h->endurance;
        // Ratings are read ahead of the success test, so a refusal that carries them still brings
        // the record up to date and is redrawn.
        readInt(j, "strength", h->strength);
        readInt(j, "endurance", h->endurance);
        if (!j.has("success")) {
            redrawIfShown(h);
            return;
        }
        // Closed on success alone, so after a refusal the player can still choose another
        // training.
        TrainerSelection::instance()->Close();
        h->train = false;
        h->trainTime = kTrainWait;
        // Training uses up one portion of the type 3 item if the horse has one; with none the
        // pointer is null and nothing is counted.
        if (ItemPtr treat = h->GetItemOfType(3))
            treat->treatLeft -= 1;
        redrawIfShown(h);
        // The rating shows in whole stars, so a session's gain would not show otherwise.
        const int gain = (trainType == 1 ? h->strength : h->endurance) - before;
        RunnerDetail *d = RunnerDetail::instance();
        // Has to follow the redraw, which sets the countdown caption. Strength going from 41 to 43
        // with type 1 reads Strength +2; without a gain the countdown stays.
        if (gain > 0 && d->runner == h)
            d->m_train.setText((trainType == 1 ? QStringLiteral("Strength +%1") : QStringLiteral("Endurance +%1")).arg(gain));
    });
}

// One button with three meanings, picked in this order: take the player's own horse off the
// market, buy someone else's, or ask for a price to put an own horse up for sale.
void RunnerDetail::Sell()
{
    if (!runner)
        return;
    RunnerPtr h = runner;
    if (h->stud == 3 && h->mine) {
        send(proto::stable::StudReturn + QStringLiteral("?h=") + horseId(*h), [h](const Json &j) {
            if (!j.has("success"))
                return;
            // With stud back at 0 the horse no longer counts as being on the market, so the redraw
            // gives it the normal care buttons.
            h->stud = 0;
            redrawIfShown(h);
        });
        return;
    }
    if (h->stud == 3) {
        GameMessage::AddConfirmMessage(QStringLiteral("Buy ") + h->name + QStringLiteral(" for ")
                                           + Utils::FormatAsDollars(h->studCost)
                                           + QStringLiteral("?\n\nNote: You can only buy 1 player horse per 24 hours"),
                                       QString(), QString(), [] { RunnerDetail::instance()->BuyPlayerHorse(); }, {});
        return;
    }
    // Sent without a price, this only asks for one; nothing is sold until SellConfirm.
    send(proto::stable::SellHorse + QStringLiteral("?h=") + horseId(*h), [](const Json &j) { RunnerDetail::instance()->SellPriceReturn(j); });
}

void RunnerDetail::SellPriceReturn(const Json &json)
{
    // A fail value of 1 means the sellers license is missing. After the message the player is
    // offered one, and once it is granted GetSellersLicense starts Sell again.
    if (json.str("fail") == QLatin1String("1")) {
        GameMessage::AddMessage(
            QStringLiteral("You need to have a horse sellers license in order to put horses on the market to other "
                           "players\n\nNOTE: You cannot use the 'Sell Now' feature whilst you have a sellers license."),
            QStringLiteral("Cannot Sell"), QString(), QStringLiteral("OK"), [] {
                GameMessage::AddConfirmMessage(QStringLiteral("Acquire a free 7 day horse sellers license now?"), QString(),
                                               QString(), [] { RunnerDetail::instance()->GetSellersLicense(); }, {});
            });
        return;
    }
    if (!json.has("price") || !runner)
        return;
    // A price that cannot be read ends the sale here, before tempPrice changes or a question is
    // put.
    bool ok = false;
    const int64_t price = Utils::GetLongFromDecimalString(json.str("price"), &ok);
    if (!ok)
        return;
    // Kept in the panel because the confirm callback captures nothing and SellConfirm reads it
    // from there.
    tempPrice = price;
    GameMessage::AddConfirmMessage(QStringLiteral("Put ") + runner->name + QStringLiteral(" up for sale for ")
                                       + Utils::NiceNumber(tempPrice) + QStringLiteral("?"),
                                   QStringLiteral("Sell Horse"), QString(), [] { RunnerDetail::instance()->SellConfirm(); },
                                   {});
}

void RunnerDetail::SellConfirm()
{
    if (!runner)
        return;
    // The same script as in Sell, now with the price and the confirm flag: horse 7 at 5000 sends
    // ?h=7&p=5000&confirm=1.
    send(proto::stable::SellHorse + QStringLiteral("?h=%1&p=%2&confirm=1").arg(runner->id).arg(tempPrice), [](const Json &j) {
        if (!j.has("success"))
            return;
        RunnerDetail::instance()->Close();
        RunnerDetail::instance()->reloadStables();
    });
}

void RunnerDetail::GetSellersLicense()
{
    send(QString(proto::stable::BuySellerLicense), [](const Json &j) {
        // Compares the value and not just the presence of the field, so an answer with success 0
        // does not lead back into Sell.
        if (j.str("success") == QLatin1String("1"))
            RunnerDetail::instance()->Sell();
    });
}

void RunnerDetail::BuyPlayerHorse()
{
    if (!runner)
        return;
    RunnerPtr h = runner;
    send(proto::stable::BuyMarketPlayerHorse + QStringLiteral("?h=") + horseId(*h), [this, h](const Json &j) {
        // Here too success must equal 1. Most other handlers accept the field with any value, so
        // the two tests are not interchangeable.
        if (j.str("success") != QLatin1String("1"))
            return;
        GameMessage::AddMessage(QStringLiteral("You have purchased ") + h->name + QStringLiteral(" from ") + h->ownerName
                                    + QStringLiteral("."),
                                QString(), QString(), QStringLiteral("OK"));
        // The market finishes the purchase when it is there to listen.
        if (isSignalConnected(QMetaMethod::fromSignal(&RunnerDetail::horseBought))) {
            // With a listener connected the panel neither closes nor reloads the stables, since
            // the listener takes over from here. Without one it does both itself.
            emit horseBought(j);
        } else {
            RunnerDetail::instance()->Close();
            RunnerDetail::instance()->reloadStables();
        }
    });
}

void RunnerDetail::SellNow()
{
    if (!runner)
        return;
    // Refused before any request is sent, so a horse aged 0 costs no round trip.
    if (runner->age <= 0) {
        GameMessage::AddMessage(QStringLiteral("Your horse needs to be at least 1 day old before you can sell now."),
                                QStringLiteral("Cannot Sell"), QString(), QStringLiteral("OK"));
        return;
    }
    send(proto::stable::SellHorseNow + QStringLiteral("?h=") + horseId(*runner),
         [](const Json &j) { RunnerDetail::instance()->SellNowPriceReturn(j); });
}

void RunnerDetail::SellNowPriceReturn(const Json &json)
{
    // The runner is tested again because the answer comes later than the click, and the question
    // needs the horse's name.
    if (!json.has("price") || !runner)
        return;
    bool ok = false;
    const int64_t price = Utils::GetLongFromDecimalString(json.str("price"), &ok);
    if (!ok)
        return;
    tempPrice = price;
    GameMessage::AddConfirmMessage(QStringLiteral("Quellmare offers ") + Utils::NiceNumber(tempPrice) + QStringLiteral(" for ")
                                       + runner->name + QStringLiteral("?"),
                                   QStringLiteral("Sell Horse"), QString(),
                                   [] { RunnerDetail::instance()->SellNowConfirm(); }, {});
}

void RunnerDetail::SellNowConfirm()
{
    if (!runner)
        return;
    send(proto::stable::SellHorseNow + QStringLiteral("?h=%1&p=%2&confirm=1").arg(runner->id).arg(tempPrice), [](const Json &j) {
        if (!j.has("success"))
            return;
        RunnerDetail::instance()->Close();
        RunnerDetail::instance()->reloadStables();
    });
}

void RunnerDetail::SetFree()
{
    if (!runner)
        return;
    // The horse is gone for good: the question says so and Enter answers no.
    GameMessage::AddIrreversibleConfirmMessage(
        QStringLiteral("Really set ") + runner->name + QStringLiteral(" free? This cannot be undone."), QString(),
        [] { RunnerDetail::instance()->ConfirmSetFree(); });
}

void RunnerDetail::ConfirmSetFree()
{
    if (!runner)
        return;
    send(proto::stable::SetFreeHorse + QStringLiteral("?h=") + horseId(*runner), [](const Json &j) {
        if (!j.has("success"))
            return;
        // Hides the panel directly and skips the refresh that Close would make, as the stables are
        // fetched again in the next step.
        RunnerDetail::instance()->hide();
        RunnerDetail::instance()->reloadStables();
    });
}

void RunnerDetail::Stud()
{
    if (!runner)
        return;
    RunnerPtr h = runner;
    // A gender of 1 goes to the stud farm panel to breed; all that follows is for horses offered
    // at stud.
    if (h->gender == 1) {
        Navigator::instance()->open(QStringLiteral("StudFarmPanel"), NavArgs::Horse(h));
        return;
    }
    // Values 1 and 2 both mean the horse is already out at stud, so the same button calls it back.
    if (h->stud == 1 || h->stud == 2) {
        send(proto::stable::StudReturn + QStringLiteral("?h=") + horseId(*h), [h](const Json &j) {
            if (!j.has("success"))
                return;
            h->stud = 0;
            redrawIfShown(h);
        });
        return;
    }
    const PlayerData *p = player();
    // Without VIP, or without player data, there is no choice to make and the public offer comes
    // up at once.
    if (!p || !p->vip) {
        StudSelectPrice();
        return;
    }
    GameMessage::AddMessage(QStringLiteral("As a VIP you may stud your horse privately to your friends."),
                            QStringLiteral("Private Stud?"), QString(), QStringLiteral("Private"),
                            [] { RunnerDetail::instance()->StudSelectPrivatePrice(); }, QStringLiteral("Public"),
                            [] { RunnerDetail::instance()->StudSelectPrice(); }, false, [] { GameMessage::ShowCloseButton(); });
}

// The cast drops the fraction and does not round: a sale price of 1050 gives 94.5 and so a fee of
// 94.
int64_t RunnerDetail::FixedStudFee(const RunnerData &r)
{
    const float fee = r.GetSalePriceEvo() * 0.09f;
    return int64_t(fee);
}

// Puts the price question for both kinds of stud. They differ in the wording and in the method
// called on yes, not in how the price is settled.
void RunnerDetail::StudSelect(bool priv)
{
    if (!runner)
        return;
    const QString header = priv ? QStringLiteral("Private Stud") : QStringLiteral("Stud Your Horse?");
    MessageData::buttonDelegate yes = priv ? MessageData::buttonDelegate([] { RunnerDetail::instance()->PrivateStudConfirm(); })
                                           : MessageData::buttonDelegate([] { RunnerDetail::instance()->StudConfirm(); });
    // A rating of 31 gets the fixed fee, while 30 still gets the slider.
    if (runner->breeding > 30) {
        const QString fee = Utils::FormatAsDollars(FixedStudFee(*runner));
        const QString body = priv ? QStringLiteral("Private stud your stallion for ") + fee + QStringLiteral(" Zelcoins?")
                                  : QStringLiteral("Stud your stallion for ") + fee + QStringLiteral(" Zelcoins?");
        GameMessage::AddConfirmMessage(body, header, QString(), yes, {});
        return;
    }
    // Copied by value, since the slider callback runs later and must not depend on which horse is
    // on show by then.
    const int b = runner->breeding;
    GameMessage::AddConfirmMessage(QStringLiteral("Move the slider below to choose a stud price for this stallion.  The stud "
                                                  "farm will take a 5 % cut of the sale."),
                                   header, QString(), yes, {}, [b] {
                                       GameMessage::AddSlider(RunnerData::GetStudMin(b), RunnerData::GetStudMax(b),
                                                              QStringLiteral("$"));
                                   });
}

void RunnerDetail::StudSelectPrice()
{
    StudSelect(false);
}

void RunnerDetail::StudSelectPrivatePrice()
{
    StudSelect(true);
}

void RunnerDetail::StudConfirm()
{
    const PlayerData *p = player();
    const bool vip = p && p->vip;
    KvAdWrapper *ads = KvAdWrapper::instance();
    // Without VIP an ad comes first if one is ready, and the request then waits for StudAdShown.
    // If none is ready the request goes out directly, so a missing ad does not block the offer.
    if (!vip && ads->isReady()) {
        ads->ShowAd([] { RunnerDetail::instance()->StudAdShown(); });
        return;
    }
    studRequest(false);
}

void RunnerDetail::StudAdShown()
{
    studRequest(false);
}

void RunnerDetail::PrivateStudConfirm()
{
    studRequest(true);
}

void RunnerDetail::studRequest(bool priv)
{
    if (!runner)
        return;
    const int64_t fee = GameMessage::instance()->sliderValue;
    const QString url = priv ? proto::stable::StudHorse + QStringLiteral("?p=1&h=%1&cost=%2").arg(runner->id).arg(fee)
                             : proto::stable::StudHorse + QStringLiteral("?h=%1&cost=%2").arg(runner->id).arg(fee);
    send(url, [](const Json &j) {
        if (!j.has("success"))
            return;
        RunnerDetail::instance()->Close();
        RunnerDetail::instance()->reloadStables();
    });
}

void RunnerDetail::Race()
{
    if (!runner)
        return;
    RunnerPtr h = runner;
    // A horse in no race goes to the race list. Otherwise the button reads Scratch, and the rest
    // of the method takes the horse out.
    if (h->enteredIn <= 0) {
        Navigator::instance()->open(QStringLiteral("RaceList"), NavArgs::Horse(runner, 1));
        return;
    }
    // Noted before sending, because the answer needs the race's id to update its record while
    // enteredIn is being cleared.
    const int64_t race = h->enteredIn;
    send(proto::race::ScratchHorse + QStringLiteral("?h=") + horseId(*h), [h, race](const Json &j) {
        if (!j.has("success"))
            return;
        // The race's own record is corrected together with the horse's, so the two agree without
        // another request.
        RaceData::GetCachedCreate(race)->hasHorse = 0;
        h->enteredIn = 0;
        h->enteredInShort = 0;
        RunnerDetail *d = RunnerDetail::instance();
        // Refreshes the buttons alone, so unlike Init it keeps the player on the current tab.
        if (d->runner == h)
            d->SetupButtons(*h);
    });
}

void RunnerDetail::EnterXmasRace()
{
    if (!runner)
        return;
    send(proto::stable::WinterRace + QStringLiteral("?h=") + horseId(*runner), [](const Json &j) { RunnerDetail::instance()->EventRaceEntered(j); },
         true);
}

// Takes the id as a parameter and does not use `runner`, so it works with no horse on show.
void RunnerDetail::SendNewbieRace(qint64 horseId)
{
    send(proto::race::NewbieRace + QStringLiteral("?h=") + QString::number(horseId),
         [](const Json &j) { RunnerDetail::instance()->EventRaceEntered(j); }, true);
}

void RunnerDetail::EventRaceEntered(const Json &json)
{
    // An answer without a race id starts nothing, and the panel stays open.
    if (!json.has("raceid"))
        return;
    // Hidden before the signal goes out, so the panel is out of the way when the race view starts.
    hide();
    emit eventRaceStarted(json);
}

} // namespace qm
