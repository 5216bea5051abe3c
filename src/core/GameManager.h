#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QObject>
#include <QPair>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"

class QQmlEngine;
class QJSEngine;

namespace qm {

class PlayerData;
class RaceData;
class GameSettings;
class KvAdWrapper;

using Form = QList<QPair<QString, QString>>;

// The one object that lives for the whole run: the player, the settings, the race on the track,
// the request path and the scene switches.
class GameManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString scene READ scene NOTIFY sceneChanged)
    Q_PROPERTY(QString serverProblem READ serverProblem NOTIFY serverProblemChanged)
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
public:
    using Success = std::function<void(const Json &)>;
    using Failure = std::function<void()>;

    static GameManager *instance();
    static GameManager *create(QQmlEngine *, QJSEngine *);
    static inline GameManager *current = nullptr;

    // The "_preload" start: a second manager made while one lives destroys itself at once.
    static GameManager *Spawn();
    bool Awake();
    void Start();
    // Called by the first scene: starts the run once.
    Q_INVOKABLE void Boot();

    std::shared_ptr<PlayerData> player;
    GameSettings *gameSettings = nullptr;
    double timePaused = 0;
    std::shared_ptr<RaceData> currentRace;
    bool isPaused = false;
    KvAdWrapper *kvAds = nullptr;

    void RequestAPI(const QString &requestURL, Success successCallback = {}, Failure failureCallback = {},
                    bool modal = false, const Form &formData = {}, bool retry = false);
    // No request waits longer than this for its answer (tests shorten it).
    static inline int requestTimeoutMs = 15000;
    static inline const QString unreadableAnswerText =
        QStringLiteral("The game server sent an answer that could not be read. Please try again.");
    // Builds the full request URL with the envelope; logUrl receives it without the token.
    static QString BuildRequestURL(const QString &requestURL, const QString &token, QString *logUrl = nullptr);
    bool HandleGenericMessages(const Json &j);
    void SetCountryID(int countryID);
    // Travel: the chat room of the old country is emptied (the chat panel listens).
    void ClearChat() { emit chatCleared(); }
    // Requests the signed-in player's inventory.
    void UpdateItems();
    Q_INVOKABLE void HandleGenericLinks(const QString &link);
    void LoginSuccess(const Json &result);
    Q_INVOKABLE void AcceptUnfreezeOffer();
    static void ThrowError(const QString &message);

    QString scene() const { return m_scene; }
    Q_INVOKABLE void LoadScene(const QString &name);
    // The main scene's view is ready: open the first view.
    Q_INVOKABLE void StartMain();
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focus);

    QString serverProblem() const { return m_serverProblem; }
    void setServerProblem(const QString &p);
    bool embedded() const { return m_embedded; }
    void setEmbedded(bool e) { m_embedded = e; }

    // Tests: forget the single instance so the next test starts clean.
    static void ResetForTests();

signals:
    void sceneChanged();
    // "cash" arrived in an answer.
    void cashChanged();
    // The player's country was set (the chat follows its room).
    void countrySet(int previous, int countryID);
    // The chat's messages belong to the country that was left.
    void chatCleared();
    // The application is back in front after `elapsed` seconds away.
    void focusRegained(double elapsed);
    void serverProblemChanged();

private:
    GameManager();
    QString PlayerToken() const;
    void MakeEmptyPlayer();
    ~GameManager() override;
    QString m_scene;
    QString m_serverProblem;
    bool m_embedded = false;
    bool m_started = false;
};

// Scene switch components: each ignores its level name and loads a fixed scene.
struct Mainlog { static void MainScreen(const QString &) { GameManager::instance()->LoadScene("MainLogin"); } };
struct ExitScreen { static void ExitGame(const QString &) { GameManager::instance()->LoadScene("Exit"); } };
struct Settings { static void OpenSettings(const QString &) { GameManager::instance()->LoadScene("Settings"); } };
struct TrainHorse { static void HorseTrainers(const QString &) { GameManager::instance()->LoadScene("Trainers"); } };

} // namespace qm
