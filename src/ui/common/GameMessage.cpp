/*
 * Runs the message queue and the single dialog that shows it. The Add methods build a message and
 * Queue it; DisplayNextMessage moves the front one into currentMsg, and Display fills the dialog
 * or opens the award card. A click or key runs the button's action from currentMsg, then Close
 * clears added content, hides the dialog and shows the next message. Queue and currentMsg are
 * static, so they outlive any one view, while Register ties the dialog to the current scene's
 * view.
 */
#include "ui/common/GameMessage.h"

#include "platform/Log.h"
#include "ui/common/Navigator.h"
#include "ui/common/PriceSlider.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

#include <QQmlContext>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

// Searches depth first, starting with the item itself, and returns the first slider found.
PriceSlider *findSliderIn(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (auto *s = qobject_cast<PriceSlider *>(item))
        return s;
    const auto kids = item->childItems();
    for (QQuickItem *child : kids)
        if (PriceSlider *s = findSliderIn(child))
            return s;
    return nullptr;
}

// The award card: a panel that registers as "Achievement", opened with the message's texts.
const QString kAchievementCard = QStringLiteral("Achievement");

bool achievementDisplayExists()
{
    return Navigator::instance()->isRegistered(kAchievementCard);
}

// An achievement with nowhere to go waits; everything else in the queue can be shown now.
bool canShowNow(const MessageData &msg)
{
    return !GameMessage::IsAchievement(msg) || achievementDisplayExists();
}

} // namespace

bool GameMessage::DialogExists()
{
    return current && current->hasView();
}

bool GameMessage::IsAchievement(const MessageData &msg)
{
    static const QStringList codes = {"23", "24", "25", "26", "27", "28", "29",
                                      "30", "31", "32", "33", "34", "35"};
    // Either sign is enough: a listed icon code, or a body with this opening whatever its icon.
    return codes.contains(msg.icon) || msg.body.startsWith(QLatin1String("You have earned the"));
}

QString GameMessage::Filter(const QString &s)
{
    QString out = s;
    return out.replace(QLatin1String("&#44;"), QLatin1String(","));
}

void GameMessage::AddMessage(const QString &body, const QString &header, const QString &icon,
                             const QString &button1Text, MessageData::buttonDelegate button1Func,
                             const QString &button2Text, MessageData::buttonDelegate button2Func, bool forceCentered,
                             MessageData::buttonDelegate initCallback)
{
    MessageData msg;
    msg.header = header;
    msg.body = body;
    msg.button1Text = button1Text;
    msg.button2Text = button2Text;
    msg.icon = icon;
    msg.forceCentered = forceCentered;
    msg.initCallback = std::move(initCallback);
    msg.button1Func = std::move(button1Func);
    msg.button2Func = std::move(button2Func);
    Queue(std::move(msg));
}

void GameMessage::Queue(MessageData msg)
{
    // Copied because the log line below needs the text after msg has been moved away.
    const QString body = msg.body;
    messageQueue.push_back(std::move(msg));
    qCDebug(lcUi).noquote() << "Message added to queue with body " + body;

    if (DialogExists()) {
        if (current->isVisible())
            return;
        qCDebug(lcUi) << "display next message";
    }
    DisplayNextMessage();
}

void GameMessage::AddConfirmMessage(const QString &body, const QString &header, const QString &icon,
                                    MessageData::buttonDelegate button1Func, MessageData::buttonDelegate button2Func,
                                    MessageData::buttonDelegate initCallback)
{
    AddMessage(body, header, icon, QStringLiteral("YES"), std::move(button1Func), QStringLiteral("NO"),
               std::move(button2Func), false, std::move(initCallback));
}

void GameMessage::AddIrreversibleConfirmMessage(const QString &body, const QString &header,
                                                MessageData::buttonDelegate button1Func)
{
    MessageData msg;
    msg.header = header;
    msg.body = body;
    msg.button1Text = QStringLiteral("YES");
    msg.button2Text = QStringLiteral("NO");
    msg.button1Func = std::move(button1Func);
    // Makes Enter press button 2 and keeps Escape from pressing button 1.
    msg.noDefaultButton = true;
    Queue(std::move(msg));
}

void GameMessage::AskSignOut(MessageData::buttonDelegate signOut)
{
    if (current && current->isVisible())
        return; // the key went to the message on screen
    // The empty lambda still counts as an action, so answering NO does not set off
    // messageQueueEmptyCallback in ButtonClick.
    AddConfirmMessage(QStringLiteral("Do you want to sign out?"), QStringLiteral("Sign Out"), {}, std::move(signOut), [] {});
}

void GameMessage::DisplayNextMessage()
{
    // A message on screen leaves only through Close, which then shows the next one; replacing
    // it here would drop it and its button actions.
    if (DialogExists() && current->isVisible())
        return;
    // The award card holds the queue until it is closed.
    if (Navigator::instance()->isOpen(kAchievementCard))
        return;
    // Achievements that cannot be shown yet go to the back; the messages behind them still show.
    for (size_t tries = messageQueue.size(); tries > 0; --tries) {
        // The number of tries is fixed at the starting size, so a queue of nothing but waiting
        // achievements ends the loop. With an achievement A ahead of a notice M and no card, A
        // moves to the back, M is shown and A stays queued.
        currentMsg = std::move(messageQueue.front());
        messageQueue.pop_front();
        if (!canShowNow(currentMsg)) {
            qCDebug(lcUi) << "achievement display not ready";
            messageQueue.push_back(currentMsg);
            continue;
        }
        Display(currentMsg);
        return;
    }
}

void GameMessage::Display(MessageData &msg)
{
    if (IsAchievement(msg)) {
        // Copies: the card may show the next message at once, which replaces currentMsg.
        NavArgs award;
        award.extra = {{QStringLiteral("header"), msg.header}, {QStringLiteral("body"), msg.body},
                       {QStringLiteral("icon"), msg.icon}};
        Navigator::instance()->open(kAchievementCard, award);
        return;
    }
    // Without a dialog the message has already left the queue, so it is logged and not shown
    // later.
    if (!DialogExists()) {
        qCDebug(lcUi).noquote() << msg.header + " - " + msg.body;
        return;
    }
    GameMessage *d = current;

    d->m_header = msg.header;
    d->m_headerShown = !msg.header.isEmpty();

    // This icon overrides whatever buttons the caller set. "No Thanks" gets no action, so
    // ButtonClick treats it as a plain dismissal.
    if (msg.icon == QLatin1String("69")) {
        msg.button1Text = QStringLiteral("Okay!");
        // The session takes the offer up (GameManager::AcceptUnfreezeOffer).
        msg.button1Func = [] { emit GameMessage::instance()->unfreezeOfferAccepted(); };
        msg.button2Text = QStringLiteral("No Thanks");
        msg.button2Func = {};
    }

    // Size follows the raw length, before the orphan handling. A body of 150 characters gets width
    // 600 and font 40, one of 250 gets 900 and 34; neither is centered unless forced.
    const qsizetype len = msg.body.size();
    d->m_bodyCentered = len < 50 || msg.forceCentered;
    d->m_textBoxWidth = len <= 200 ? 600 : 900;
    d->m_body = Utils::NoOrphanTextMultiple(msg.body);
    d->m_fontSize = len > 300 ? 28 : len > 200 ? 34 : len > 100 ? 40 : 50;
    // Also refreshes button1Default, which reads currentMsg; msg is that same object when
    // DisplayNextMessage calls.
    emit d->messageChanged();

    d->m_button1Shown = !msg.button1Text.isEmpty();
    d->m_button1Text = msg.button1Text;
    d->m_button2Shown = !msg.button2Text.isEmpty();
    d->m_button2Text = msg.button2Text;
    emit d->buttonsChanged();

    qCDebug(lcUi).noquote() << "Display Message" + msg.body;

    // The extras of the previous message are switched off before initCallback runs, so the
    // callback can turn on the cash display or close button for this one.
    d->setCashDisplayShown(false);
    d->show();
    d->setCloseButtonShown(false);

    // A copy: the callback may queue or close messages, which replaces currentMsg.
    if (MessageData::buttonDelegate init = msg.initCallback)
        init();
}

void GameMessage::Register(QQuickItem *go, QQuickItem *content, QQmlComponent *slider)
{
    current = this;
    // Registering the same view again must not connect twice. When an old view dies after a new
    // one took its place, view() is not null and the new dialog stays up.
    if (go && go != view()) {
        // A scene that goes away takes its dialog with it: nothing shows any more.
        connect(go, &QObject::destroyed, this, [this] {
            if (!view())
                hide();
        });
    }
    setView(go);
    m_content = content;
    m_sliderTemplate = slider;
    // A newly registered view starts hidden, and nothing queued is shown from here.
    hide();
    setCloseButtonShown(false);
    setCashDisplayShown(false);
    qCDebug(lcUi) << "message awake";
}

void GameMessage::ButtonClick(const MessageData::buttonDelegate &func)
{
    // Read before the action, so the action finds the chosen figure in sliderValue.
    ReadSliderValue();
    const MessageData::buttonDelegate action = func; // currentMsg may change while it runs
    if (action)
        action();
    // Checked after the action, so messages it queued count as waiting. Achievements that have no
    // card yet do not count.
    const bool nothingWaiting = std::none_of(messageQueue.begin(), messageQueue.end(), canShowNow);
    if (nothingWaiting && !action && messageQueueEmptyCallback) {
        // Emptied before it runs, so it fires once and may install a successor.
        const MessageData::buttonDelegate done = std::exchange(messageQueueEmptyCallback, {});
        done();
    }
    // Comes after the action: while the dialog is still visible, Queue only appends, and this
    // Close then shows what was added.
    Close(true);
}

void GameMessage::Button1Click()
{
    ButtonClick(currentMsg.button1Func);
}

void GameMessage::Button2Click()
{
    ButtonClick(currentMsg.button2Func);
}

void GameMessage::ClickClose()
{
    // Runs no button action, unlike the two button clicks.
    Close(false);
}

bool GameMessage::KeyEscape()
{
    if (!isVisible())
        return false;
    // With YES and NO, Escape takes NO; with OK alone it runs OK's action. If button 1 is not the
    // default and stands alone, the dialog just closes.
    if (m_button2Shown)
        Button2Click();
    else if (m_button1Shown && !currentMsg.noDefaultButton)
        Button1Click();
    else
        ClickClose();
    return true;
}

bool GameMessage::KeyEnter()
{
    if (!isVisible())
        return false;
    if (!currentMsg.noDefaultButton) {
        if (m_button1Shown)
            Button1Click();
    } else if (m_button2Shown) {
        Button2Click(); // NO is the default of a question that cannot be undone
    }
    // The key counts as handled even when no button was pressed, so it does not pass on to what
    // lies behind the dialog.
    return true;
}

void GameMessage::HideButtons()
{
    // The actions in currentMsg remain, but the keys test these flags: Escape then only closes,
    // and Enter does nothing.
    m_button1Shown = false;
    m_button2Shown = false;
    emit buttonsChanged();
}

void GameMessage::Init()
{
    // Shows the dialog with the texts it last had; no message is taken from the queue.
    show();
}

void GameMessage::Close(bool closedByAffirmative)
{
    GameMessage *d = instance();
    // Has to precede the removal below, which may take the slider away.
    d->ReadSliderValue();
    if (!closedByAffirmative)
        SoundEffectPlayer::instance()->PlayTap();
    // The list is emptied first, and an item already destroyed elsewhere reads as null and is
    // skipped.
    for (const QPointer<QQuickItem> &added : std::exchange(d->m_added, {}))
        if (added) {
            // deleteLater acts only later, so the item is detached now; otherwise the next message
            // would still show it and FindSlider could return its slider.
            added->setParentItem(nullptr);
            added->deleteLater();
        }
    qCDebug(lcUi) << "Closing messages";
    // Must come before DisplayNextMessage, which returns at once while the dialog is visible.
    d->hide();
    if (!messageQueue.empty())
        DisplayNextMessage();
}

void GameMessage::ReadSliderValue()
{
    // With no slider present, sliderValue keeps its last figure.
    if (PriceSlider *s = FindSlider())
        sliderValue = s->GetValue();
}

PriceSlider *GameMessage::FindSlider() const
{
    // Added content is searched first, then the whole view, in case a slider sits outside the
    // content area.
    if (PriceSlider *s = findSliderIn(m_content))
        return s;
    return findSliderIn(view());
}

void GameMessage::AddContent(QQuickItem *element)
{
    GameMessage *d = instance();
    if (!element)
        return;
    if (!d->m_content) {
        qCDebug(lcUi) << "no dialog to add content to";
        return;
    }
    // A visual parent alone owns nothing: the content area owns the item too.
    element->setParent(d->m_content);
    element->setParentItem(d->m_content);
    d->m_added.append(element);
    // The new item goes right behind the first child, so later additions come before earlier ones:
    // first, buttons becomes first, A, buttons, and then first, B, A, buttons.
    const auto kids = d->m_content->childItems();
    if (kids.size() > 1 && kids.first() != element)
        element->stackAfter(kids.first());
    element->setScale(1);
}

PriceSlider *GameMessage::AddSlider(int64_t min, int64_t max, const QString &prefix)
{
    qCDebug(lcUi).noquote() << "SETUP SLIDER " + QString::number(min);
    GameMessage *d = instance();
    // Callers get null when no content area is registered.
    if (!d->m_content)
        return nullptr;
    QQuickItem *element = nullptr;
    if (d->m_sliderTemplate) {
        // Created in the template's own context, so its bindings can reach the names visible where
        // it was declared.
        QObject *obj = d->m_sliderTemplate->create(d->m_sliderTemplate->creationContext());
        element = qobject_cast<QQuickItem *>(obj);
        if (!element) {
            qCWarning(lcUi).noquote() << "slider template failed:" << d->m_sliderTemplate->errorString();
            delete obj;
        }
    }
    // A missing or failed template falls back to a bare PriceSlider.
    if (!element)
        element = new PriceSlider();
    // The slider may be nested inside the template's root item. If there is none, the item is
    // still added and null is returned.
    PriceSlider *slider = findSliderIn(element);
    AddContent(element);
    if (slider)
        slider->SetupSlider(min, min, max, prefix);
    return slider;
}

void GameMessage::ShowCashDisplay(int mode)
{
    if (!DialogExists())
        return;
    current->setCashDisplayShown(true);
    // The mode goes first, because UpdateValue picks the balance by it.
    current->m_cashDisplay.setMode(mode);
    current->m_cashDisplay.UpdateValue();
}

void GameMessage::ShowCloseButton()
{
    instance()->setCloseButtonShown(true);
}

void GameMessage::setCloseButtonShown(bool s)
{
    if (m_closeButtonShown == s)
        return;
    m_closeButtonShown = s;
    emit closeButtonShownChanged();
}

void GameMessage::setCashDisplayShown(bool s)
{
    if (m_cashDisplayShown == s)
        return;
    m_cashDisplayShown = s;
    emit cashDisplayShownChanged();
}

void GameMessage::ResetForTests()
{
    messageQueue.clear();
    currentMsg = {};
    GameMessage *d = instance();
    // current stays set; the null view is what makes DialogExists false.
    d->setView(nullptr);
    d->m_content = nullptr;
    d->m_added.clear();
    d->m_sliderTemplate = nullptr;
    d->hide();
    d->sliderValue = 0;
    d->messageQueueEmptyCallback = {};
    d->setCloseButtonShown(false);
    d->setCashDisplayShown(false);
}

} // namespace qm
