/*
 * Chooses messages from the state at the moment of the call: the signed-in player's first horse,
 * the open panels and the flags of messages already given. CheckForStep does the choosing and
 * hands the text to queue, which drops a message whose header is already on screen or waiting. Two
 * messages carry a button action that calls back into this object, to open the horse's panel or to
 * request an instant race by signal.
 */
#include "ui/common/Tutorial.h"

#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "platform/Log.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"

namespace qm {

namespace {

bool showing(const QString &panel)
{
    return Navigator::instance()->isOpen(panel);
}

// The repeating steps are checked after every stables refresh; one copy waiting is enough.
bool waiting(const QString &header)
{
    // currentMsg counts only while the message panel is visible; messages behind it are searched
    // below.
    if (GameMessage::instance()->isVisible() && GameMessage::currentMsg.header == header)
        return true;
    for (const MessageData &m : GameMessage::messageQueue)
        if (m.header == header)
            return true;
    return false;
}

void queue(const QString &header, const QString &body, const QString &button, MessageData::buttonDelegate action = {})
{
    // The header alone identifies a message, so two texts under one header can't wait together.
    // Give a new step its own header.
    if (waiting(header))
        return;
    // AddMessage takes the body before the header, the reverse of this function's order.
    GameMessage::AddMessage(body, header, QString(), button, std::move(action));
}

} // namespace

Tutorial *Tutorial::instance()
{
    static Tutorial *s = new Tutorial();
    // Lets static code such as ResetForTests reach the object without creating it.
    current = s;
    return s;
}

void Tutorial::InitTutorial()
{
    qCDebug(lcUi) << "tutorial: start";
    tutorialActive = true;
    dialog3Shown = false;
    emit started();
}

void Tutorial::ResetForTests()
{
    tutorialActive = dialog3Shown = dialog4Shown = dialog5Shown = dialog6Shown = dialog7Shown = false;
    // This field belongs to the object, unlike the static flags, so there is nothing to clear
    // before the first instance() call.
    if (current)
        current->m_raceProfileButton = false;
}

void Tutorial::CheckForStep()
{
    // Sent before the checks below, so listeners hear of every call, even with the tutorial off or
    // nobody signed in.
    emit stepChecked();
    if (!tutorialActive)
        return;
    const PlayerPtr player = PlayerData::SignedIn();
    if (!player)
        return;
    const bool S = showing(kStables);
    const RunnerPtr H = player->runners.empty() ? nullptr : player->runners[0];
    // A horse with colored 0 still gets the naming messages; the later horse steps need exactly 1.
    const bool designed = H && H->colored == 1;

    // 1. The first horse still needs a name.
    if (S && player->runners.size() == 1 && H && H->colored == 0) {
        // The two messages have different headers, so opening the designer can queue the second
        // while the first still waits.
        if (showing(kDesigner))
            queue(QStringLiteral("Naming your horse"),
                  QStringLiteral("Pick out an appropriate name for your horse, select its colours and click OK."),
                  QStringLiteral("I'm Ready"));
        else
            queue(QStringLiteral("Welcome to Quellmare"),
                  QStringLiteral("This is your stables where you can see your first horse.\n\nBefore you can race it "
                                 "you need to name your horse.\n\nClick the button called \"Name\"."),
                  QStringLiteral("See My Horse"), [this] { OpenFirstRunner(); });
        // Stops here because the betting step doesn't look at colored and could otherwise match
        // while the horse is unnamed.
        return;
    }
    // Without a first horse no step applies, not even betting, which reads nothing from the horse.
    if (!H)
        return;
    const int races = H->races;
    // Zero means the horse is in no race; the steps about watching one need a value above zero.
    const int64_t entered = H->enteredIn;

    // 2. Named but never raced: straight into an instant race.
    if (S && designed && races == 0 && entered == 0 && player->races == 0)
        queue(QStringLiteral("Your first race"),
              QStringLiteral("Now that you have named your horse, you can enter it in a race.\n\nNormally you will pick "
                             "from the Race List which has all the upcoming races but let's jump straight into a race "
                             "now.\n\n"),
              QStringLiteral("Let's Race"), [this] { InstantRace(); });

    // 3. The first step that applies.
    if (S && !showing(kRaceList) && designed && entered == 0 && races == 1 && !dialog3Shown) {
        // No flag is set here or in the race list step, so either can come back on a later check
        // once its message is gone. They end when dialog3Shown is set or the horse's race count
        // leaves 1.
        queue(QStringLiteral("Entering races"),
              QStringLiteral("Races in Quellmare are run every 2 minutes. To get to the race list you can either tap "
                             "the horse icon in the bottom right or tap your horse and then the 'Race' button."),
              QStringLiteral("OK"));
    } else if (showing(kRaceList) && designed && entered == 0 && races == 1 && !dialog3Shown) {
        queue(QStringLiteral("The Race List"),
              QStringLiteral("Races have restrictions based on Group (which is like ranking), Age and Gender.\n\nYour "
                             "horse can run in Group 3 or Newborn races (also No Wins if you haven't won a race).\n\n"
                             "Choose a race to enter your horse in, the panel on the right states how until the race "
                             "runs."),
              QStringLiteral("Let's Race"));
    } else if (S && designed && entered > 0 && races == 1 && !dialog3Shown) {
        // With one race run and enteredIn 57 on the stables, the chain lands here; with enteredIn
        // 0 the same horse gets "Entering races" instead. Setting dialog3Shown also silences the
        // two repeating steps above.
        dialog3Shown = true;
        queue(QStringLiteral("Watching races"),
              QStringLiteral("Now that your horse is entered in a race you can go to the races and wait for it to "
                             "run.\n\nClick the blue map icon in the bottom right"),
              QStringLiteral("OK"));
    } else if (showing(kMap) && designed && entered > 0 && !dialog4Shown) {
        // Reached only if the branches above fail. With stables and map both open and dialog3Shown
        // unset, a horse with one race gets "Watching races" first and this message on the next
        // check.
        dialog4Shown = true;
        queue(QStringLiteral("The map"),
              QStringLiteral("This map screen is the main way to move around Quellmare. For now let's just visit the "
                             "races so you can watch the race your horse is entered in.\n\nClick the 'Races' sign on "
                             "the right."),
              QStringLiteral("OK"));
    } else if (showing(kRaces) && designed && entered > 0 && races == 0 && !dialog5Shown) {
        // Someone already watching the first race no longer needs directions there, so the flags
        // of the stables and map hints are set too. Once the race count becomes 1, "Entering
        // races" therefore stays quiet unless InitTutorial clears dialog3Shown.
        dialog3Shown = dialog4Shown = dialog5Shown = true;
        const QString who = m_raceProfileButton ? QStringLiteral("your profile") : QStringLiteral("chat");
        queue(QStringLiteral("The races"),
              QStringLiteral("You are now watching the races, in the top right you'll find buttons for ") + who +
                  QStringLiteral(", race list, betting and the map. When your horse runs in it's race you'll see it "
                                 "here."),
              QStringLiteral("OK"));
    } else if (showing(kBetting) && !dialog6Shown) {
        // Tests neither the horse's name nor its races, so it can appear at any stage that gets
        // this far down the chain.
        dialog6Shown = true;
        queue(QStringLiteral("Betting"),
              QStringLiteral("This is where you can place bets on upcoming races.\n\nBetting will close just before a "
                             "race runs so you need to enter your bets before then.\n\nMake sure you save some money "
                             "to buy more horses and expand your stables."),
              QStringLiteral("OK"));
    } else if (S && designed && races >= 2 && !dialog7Shown) {
        // Two races are enough whether or not the horse is entered again. tutorialActive stays
        // true afterwards, so steps not yet given, such as betting, can still appear.
        dialog7Shown = true;
        queue(QStringLiteral("Where to now?"),
              QStringLiteral("Feed and Train your horses in the stable (this may be done every 8 hours).\n\nRace your "
                             "horses as much as possible as every race means a chance to win prize money.\n\nExpand "
                             "your stables and buy another horse to enter in more races.\n\nWhen your horses are two "
                             "days old they can breed and give you new and improved horses.\n\nClick on the ? on the "
                             "game map for more info and lastly, enjoy yourself!"),
              QStringLiteral("Play Quellmare"));
    }
}

void Tutorial::OpenFirstRunner()
{
    // Looked up again at the click, because the player or the horses may have changed while the
    // message waited.
    const PlayerPtr player = PlayerData::SignedIn();
    if (!player || player->runners.empty())
        return;
    Navigator::instance()->open(QStringLiteral("RunnerDetail"), NavArgs::Horse(player->runners[0]));
}

void Tutorial::InstantRace()
{
    const PlayerPtr player = PlayerData::SignedIn();
    // Also tests the horse pointer itself, since its id is read below.
    if (!player || player->runners.empty() || !player->runners[0])
        return;
    qCDebug(lcUi) << "tutorial: instant race";
    emit instantRaceRequested(player->runners[0]->id);
}

void Tutorial::OpenRaces()
{
    Navigator *nav = Navigator::instance();
    // The stables close first, so they no longer count as showing when the races open.
    nav->close(kStables);
    nav->open(kRaces);
}

} // namespace qm
