#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include <QJSEngine>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"
#include "ui/common/CashDisplay.h"
#include "ui/common/MessageData.h"

namespace qm {

class PriceSlider;

// The one modal message dialog. Messages wait in a queue that belongs to the program and is
// shown one at a time by whichever scene's dialog view is registered.
class GameMessage : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(GameMessage)
    Q_PROPERTY(bool showing READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString header READ header NOTIFY messageChanged)
    Q_PROPERTY(bool headerShown READ headerShown NOTIFY messageChanged)
    Q_PROPERTY(QString body READ body NOTIFY messageChanged)
    Q_PROPERTY(bool bodyCentered READ bodyCentered NOTIFY messageChanged)
    Q_PROPERTY(int textBoxWidth READ textBoxWidth NOTIFY messageChanged)
    Q_PROPERTY(int fontSize READ fontSize NOTIFY messageChanged)
    Q_PROPERTY(QString button1Text READ button1Text NOTIFY buttonsChanged)
    Q_PROPERTY(bool button1Shown READ button1Shown NOTIFY buttonsChanged)
    Q_PROPERTY(QString button2Text READ button2Text NOTIFY buttonsChanged)
    Q_PROPERTY(bool button2Shown READ button2Shown NOTIFY buttonsChanged)
    Q_PROPERTY(bool closeButtonShown READ closeButtonShown NOTIFY closeButtonShownChanged)
    Q_PROPERTY(bool button1Default READ button1Default NOTIFY messageChanged)
    Q_PROPERTY(bool cashDisplayShown READ cashDisplayShown NOTIFY cashDisplayShownChanged)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
public:
    // Achievement messages go to the award card (the panel registered as "Achievement", opened
    // with the texts in NavArgs::extra: header, body, icon); until it exists they wait.

    static inline std::deque<MessageData> messageQueue;
    static inline MessageData currentMsg;

    int64_t sliderValue = 0;
    MessageData::buttonDelegate messageQueueEmptyCallback;

    static void AddMessage(const QString &body, const QString &header = {}, const QString &icon = {},
                           const QString &button1Text = QStringLiteral("OK"),
                           MessageData::buttonDelegate button1Func = {}, const QString &button2Text = {},
                           MessageData::buttonDelegate button2Func = {}, bool forceCentered = false,
                           MessageData::buttonDelegate initCallback = {});
    static void AddConfirmMessage(const QString &body, const QString &header, const QString &icon,
                                  MessageData::buttonDelegate button1Func, MessageData::buttonDelegate button2Func,
                                  MessageData::buttonDelegate initCallback = {});
    // YES and NO for a step that cannot be undone: NO is the default button, so Enter declines.
    static void AddIrreversibleConfirmMessage(const QString &body, const QString &header,
                                              MessageData::buttonDelegate button1Func);
    static void DisplayNextMessage();
    // "Sign out?" asked before the back key leaves the game's main places.
    static void AskSignOut(MessageData::buttonDelegate signOut);
    static void AddContent(QQuickItem *element);
    static PriceSlider *AddSlider(int64_t min, int64_t max, const QString &prefix);
    static void ShowCashDisplay(int mode);
    static void ShowCloseButton();
    static void Close(bool closedByAffirmative);
    static QString Filter(const QString &s);
    static bool IsAchievement(const MessageData &msg);

    // Called by the scene's dialog view when it is created: the view, the container of body,
    // added content and buttons, and the slider template.
    void Register(QQuickItem *go, QQuickItem *content, QQmlComponent *slider);
    Q_INVOKABLE void Button1Click();
    Q_INVOKABLE void Button2Click();
    Q_INVOKABLE void ClickClose();
    Q_INVOKABLE void HideButtons();
    // Keys go to the dialog first while it shows. Escape answers no (or closes a notice),
    // Enter presses the default button (button 1, or button 2 when the message has no default
    // yes). False when no dialog shows.
    Q_INVOKABLE bool KeyEscape();
    Q_INVOKABLE bool KeyEnter();
    Q_INVOKABLE void Init();

    // The dialog of the current scene exists (its view is alive).
    static bool DialogExists();
    QQuickItem *content() const { return m_content; }
    PriceSlider *FindSlider() const;

    QString header() const { return m_header; }
    bool headerShown() const { return m_headerShown; }
    QString body() const { return m_body; }
    bool bodyCentered() const { return m_bodyCentered; }
    int textBoxWidth() const { return m_textBoxWidth; }
    int fontSize() const { return m_fontSize; }
    QString button1Text() const { return m_button1Text; }
    bool button1Shown() const { return m_button1Shown; }
    QString button2Text() const { return m_button2Text; }
    bool button2Shown() const { return m_button2Shown; }
    bool closeButtonShown() const { return m_closeButtonShown; }
    bool button1Default() const { return !currentMsg.noDefaultButton; }
    bool cashDisplayShown() const { return m_cashDisplayShown; }
    CashDisplay *cashDisplay() { return &m_cashDisplay; }

    // Tests: empty queue, no view, no hooks.
    static void ResetForTests();

signals:
    void unfreezeOfferAccepted();
    void messageChanged();
    void buttonsChanged();
    void closeButtonShownChanged();
    void cashDisplayShownChanged();

private:
    GameMessage() = default;
    static void Queue(MessageData msg);
    static void Display(MessageData &msg);
    void ButtonClick(const MessageData::buttonDelegate &func);
    void ReadSliderValue();
    void setCloseButtonShown(bool s);
    void setCashDisplayShown(bool s);

    QPointer<QQuickItem> m_content;
    QList<QPointer<QQuickItem>> m_added; // owned by m_content, removed again on Close
    QPointer<QQmlComponent> m_sliderTemplate;
    CashDisplay m_cashDisplay;
    QString m_header;
    bool m_headerShown = false;
    QString m_body;
    bool m_bodyCentered = true;
    int m_textBoxWidth = 600;
    int m_fontSize = 50;
    QString m_button1Text;
    bool m_button1Shown = false;
    QString m_button2Text;
    bool m_button2Shown = false;
    bool m_closeButtonShown = false;
    bool m_cashDisplayShown = false;
};

} // namespace qm
