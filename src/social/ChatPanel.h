#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "social/KvChatHandler.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// The country chat: the room's recent lines, the players in the country, one line at a time to
// send. Polls every 7 seconds while it shows. On a wide screen a popup with a close button; on a
// tall screen (`tall`) it sits in a given rectangle for good and reverses its list.
class ChatPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(ChatPanel)
    Q_PROPERTY(qm::RowListModel *lines READ lineModel CONSTANT)
    Q_PROPERTY(qm::RowListModel *users READ userModel CONSTANT)
    Q_PROPERTY(bool tall READ tall WRITE setTall NOTIFY stateChanged)
    Q_PROPERTY(bool closeShown READ closeShown NOTIFY stateChanged)
    Q_PROPERTY(bool lineAreaShown READ lineAreaShown NOTIFY stateChanged)
    Q_PROPERTY(bool directionShown READ directionShown NOTIFY stateChanged)
    Q_PROPERTY(bool noCountryShown READ noCountryShown NOTIFY stateChanged)
    Q_PROPERTY(bool reversed READ reversed NOTIFY stateChanged)
    Q_PROPERTY(bool entryEnabled READ entryEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString playerCount READ playerCount NOTIFY stateChanged)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY inputTextChanged)
    Q_PROPERTY(bool dragging READ dragging WRITE setDragging NOTIFY draggingChanged)
public:
    static constexpr int kMaxLines = 60;
    static constexpr int kMaxInput = 60;
    static constexpr float kPollSeconds = 7;
    static constexpr float kEntryLockSeconds = 3.5f;
    static constexpr const char *kTimerKey = "ChatUpdate";
    static constexpr const char *kEntryKey = "ChatEntry";

    static void Register(Navigator *nav);

    KvChatHandler chatHandler;

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    void UpdateChat(bool userOpened);
    void AddChat(const std::vector<ChatMessage> &messages);
    Q_INVOKABLE void ClearChat();
    void UserlistUpdate(const Json &r);
    void MessageSent(const Json &result);
    Q_INVOKABLE void ClickReverse();
    Q_INVOKABLE void ScrollToEnd();
    Q_INVOKABLE void ClickSendChat();
    // Return or Enter in the input.
    Q_INVOKABLE void OnEnterSend();
    // The on-screen keyboard's "done": sends without locking the entry.
    Q_INVOKABLE void EndInput(bool keyboardDone);
    void DisableChatEntry();
    void ReenableChatEntry();
    // Parses the "users" text: a JSON array, possibly with its quotes escaped.
    static Json ParseUsers(const QString &users);

    RowListModel *lineModel() { return &m_lineModel; }
    RowListModel *userModel() { return &m_userModel; }
    const QList<QObject *> &lineRows() const { return m_lines; }
    const QList<QObject *> &userRows() const { return m_users; }
    bool tall() const { return m_tall; }
    void setTall(bool t);
    bool closeShown() const { return !m_tall; }
    bool lineAreaShown() const { return m_lineArea; }
    bool directionShown() const { return m_direction; }
    bool noCountryShown() const { return m_noCountry; }
    bool reversed() const { return m_reversed; }
    bool entryEnabled() const { return m_entryEnabled; }
    QString playerCount() const { return m_playerCount; }
    QString inputText() const { return m_input; }
    void setInputText(const QString &t);
    bool dragging() const { return m_dragging; }
    void setDragging(bool d);

    void ResetForTests();

signals:
    void stateChanged();
    void inputTextChanged();
    void draggingChanged();
    // The view brings the newest line into view: the top when reversed, else the bottom.
    void scrollRequested(bool toTop);
    void focusInput();

private:
    ChatPanel();
    void ApplyAgeRestriction();
    void StartTimer();
    void ShowLines();
    void Send(bool lockEntry);
    int ageRestricted() const;
    int countryId() const;

    QList<QObject *> m_lines, m_users;
    RowListModel m_lineModel, m_userModel;
    bool m_tall = false;
    bool m_lineArea = true;
    bool m_direction = false;
    bool m_noCountry = false;
    bool m_reversed = true;
    bool m_entryEnabled = true;
    bool m_dragging = false;
    QString m_playerCount;
    QString m_input;
};

} // namespace qm
