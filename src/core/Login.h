#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"

class QQmlEngine;
class QJSEngine;

namespace qm {

// The sign-in screen: sign in, ask for an account or a forgotten password, the sound toggle.
// After sign-in it reads the player's details and opens the main scene once every notice that
// arrived with them has been read.
class Login : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString username MEMBER username NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER password NOTIFY fieldsChanged)
    Q_PROPERTY(QString createUsername MEMBER createUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString forgottenUsername MEMBER forgottenUsername NOTIFY fieldsChanged)
    Q_PROPERTY(bool soundOn READ soundOn WRITE setSoundOn NOTIFY soundOnChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(int panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(bool offlineAvailable READ offlineAvailable CONSTANT)
public:
    enum Panels { LoginPanel = 0, CreateAccountPanel = 1, ForgottenPasswordPanel = 2 };
    Q_ENUM(Panels)

    static Login *instance();
    static Login *create(QQmlEngine *, QJSEngine *);
    static inline Login *current = nullptr;

    static inline bool isInRaces = false;
    // How to sign in as the embedded world's demo player; set by the start-up in embedded mode.
    void SetOfflineSignIn(std::function<void()> signIn) { m_offlineSignIn = std::move(signIn); }

    QString username, password, createUsername, forgottenUsername;

    // The screen was shown: fills the saved sign-in and the sound toggle.
    Q_INVOKABLE void Start();
    Q_INVOKABLE void LoginWithPassword();
    Q_INVOKABLE void ClickForgottenPasword();
    Q_INVOKABLE void ForgottenPasswordLink();
    Q_INVOKABLE void ClickSignUp();
    Q_INVOKABLE void SendSignUp();
    Q_INVOKABLE void Back();
    Q_INVOKABLE void SaveSoundState();
    Q_INVOKABLE void HowToLinkAccounts();
    Q_INVOKABLE void PlayOffline();
    // The platform back key (escape) on this screen quits.
    Q_INVOKABLE void BackKey();

    void LoginReturned(const Json &r);
    void ForgottenPasswordReturn(const Json &j);
    void SignUpReturn(const Json &j);
    void GetPlayerInit();
    void GetPlayerInitReturn(const Json &j);
    static void PopulateHorsesInRaces(const Json &j);
    static void GetPlayerInitComplete();
    // login or get-my-details got no usable answer (no connection, timeout, error, unreadable).
    static void SignInFailed();
    static inline const QString signInFailedText =
        QStringLiteral("Can't reach the game server. Please check your connection and try again.");
    static void LoginNoVerify(const QString &levelName);

    bool soundOn() const { return m_soundOn; }
    void setSoundOn(bool on);
    QString versionText() const;
    int panel() const { return m_panel; }
    bool offlineAvailable() const { return bool(m_offlineSignIn); }
    // Pictures of the horses grazing behind the sign-in card.
    Q_INVOKABLE QUrl meadowHorse(int i) const;

    static void ResetForTests();

signals:
    void fieldsChanged();
    void soundOnChanged();
    void panelChanged();

private slots:
    void onPasswordLoaded();

private:
    Login() = default;
    void showOnly(int panel);

    bool m_soundOn = true;
    int m_panel = LoginPanel;
    QString m_sentUser, m_sentPassword;
    std::function<void()> m_offlineSignIn;
};

} // namespace qm
