/*
 * Takes the player from the sign-in fields to the main scene. LoginWithPassword posts the fields,
 * LoginReturned saves them on success, GetPlayerInit fetches the player's details, and
 * GetPlayerInitReturn stores these and loads the scene, at once or after the messages on screen. A
 * password that arrives late is filled in by onPasswordLoaded. The account and forgotten-password
 * requests return to the login panel on success.
 */
#include "core/Login.h"

#include "art/ArtLibrary.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/Loading.h"
#include "core/WebLinks.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "ui/common/GameMessage.h"
#include "protocol/AccountsScripts.h"
#include "protocol/ServicesScripts.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace qm {

Login *Login::instance()
{
    static Login *s = new Login();
    current = s;
    return s;
}

Login *Login::create(QQmlEngine *, QJSEngine *)
{
    Login *s = instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

// Can run more than once, hence the unique connection below: with a plain one, a second visit
// would make each passwordLoaded signal call the slot twice.
void Login::Start()
{
    GameManager *gm = GameManager::current;
    if (!gm || !gm->gameSettings) {
        // Started straight in this scene: go through the start-up first.
        if (gm)
            gm->LoadScene(QStringLiteral("_preload"));
        return;
    }
    qCDebug(lcCore) << "Start Login";
    GameSettings *s = gm->gameSettings;
    username = s->un;
    password = s->pw;
    emit fieldsChanged();
    // The saved password is read from the credential store after the screen opens.
    connect(s, &GameSettings::passwordLoaded, this, &Login::onPasswordLoaded, Qt::UniqueConnection);
    qCDebug(lcCore) << "GameManager.current.gameSettings.gameSound" << s->gameSound;
    // Set directly, since setSoundOn would write the value just read straight back to the settings
    // file.
    m_soundOn = s->gameSound;
    emit soundOnChanged();
    showOnly(LoginPanel);
}

void Login::onPasswordLoaded()
{
    GameManager *gm = GameManager::current;
    // Fills only an empty field, and only while the name is still the saved one, so a late
    // password neither overwrites typing nor lands beside another user's name.
    if (gm && gm->gameSettings && password.isEmpty() && username == gm->gameSettings->un) {
        password = gm->gameSettings->pw;
        emit fieldsChanged();
    }
}

// Index 0 gives the default look and every other index the grey one. The look's key becomes part
// of the image address.
QUrl Login::meadowHorse(int i) const
{
    art::RunnerLook bay;
    art::RunnerLook grey;
    grey.col1 = QColor(0xd9, 0xd4, 0xcc);
    grey.col2 = QColor(0x6e, 0x6a, 0x66);
    grey.col3 = QColor(0x2f, 0x6f, 0xd6);
    grey.saddle = 3;
    return QUrl(QStringLiteral("image://art/runner/") + (i == 0 ? bay : grey).key() + QStringLiteral("/standing"));
}

QString Login::versionText() const
{
    return QStringLiteral("v") + Config::version;
}

void Login::setSoundOn(bool on)
{
    // Besides sparing a signal, this keeps an unchanged value from saving the settings again.
    if (m_soundOn == on)
        return;
    m_soundOn = on;
    emit soundOnChanged();
    SaveSoundState();
}

void Login::SaveSoundState()
{
    GameManager *gm = GameManager::current;
    if (!gm || !gm->gameSettings)
        return;
    gm->gameSettings->gameSound = m_soundOn;
    gm->gameSettings->Save();
}

void Login::LoginWithPassword()
{
    // The fields can be edited while the request runs, so LoginReturned saves this copy, the pair
    // that was really sent.
    m_sentUser = username;
    m_sentPassword = password;
    const Form form{{QStringLiteral("un"), username}, {QStringLiteral("pw"), password}};
    GameManager::instance()->RequestAPI(QString(proto::accounts::Login), [this](const Json &r) { LoginReturned(r); },
                                        &Login::SignInFailed, true, form);
}

void Login::LoginReturned(const Json &r)
{
    GameManager *gm = GameManager::instance();
    if (r.has("success")) {
        if (GameSettings *s = gm->gameSettings) {
            s->un = m_sentUser;
            s->pw = m_sentPassword;
            s->lastUserID = gm->player ? gm->player->id : 0;
            s->Save();
        }
        GetPlayerInit();
    } else if (r.str("fail") == QLatin1String("1")) {
        GameMessage::AddMessage(QStringLiteral("Your username/password are incorrect"), QStringLiteral("Error"),
                                QString(), QStringLiteral("OK"));
    }
}

void Login::GetPlayerInit()
{
    GameManager::instance()->RequestAPI(QString(proto::accounts::GetMyDetails),
                                        [this](const Json &j) { GetPlayerInitReturn(j); }, &Login::SignInFailed, true);
}

void Login::SignInFailed()
{
    // The spinner is already down; without a word the player would not know to try again.
    GameMessage::AddMessage(signInFailedText, QStringLiteral("Error"), QString(), QStringLiteral("OK"));
}

void Login::GetPlayerInitReturn(const Json &j)
{
    // Main::Start reads this flag to choose between the Races and Stables views. A reply with cid
    // but also newbie leaves it false.
    isInRaces = j.has("cid") && !j.has("newbie");
    GameManager *gm = GameManager::instance();
    if (j.has("tadmin") && gm->player) {
        // A value that isn't a number leaves the player's present teamAdmin as it was.
        bool ok = false;
        const int v = j.str("tadmin").toInt(&ok);
        if (ok)
            gm->player->teamAdmin = v;
        qCDebug(lcCore).noquote() << "Setting Team Admin to " + j.str("tadmin");
    }
    // Comes before the scene change because GetPlayerInitComplete may load the scene within this
    // very call.
    if (j.has("hrcount"))
        PopulateHorsesInRaces(j);
    // While a message is visible, the scene change is handed to the queue's callback so it doesn't
    // cut the message short.
    if (!GameMessage::instance()->isVisible())
        GetPlayerInitComplete();
    else
        GameMessage::instance()->messageQueueEmptyCallback = [] { GetPlayerInitComplete(); };
}

void Login::PopulateHorsesInRaces(const Json &j)
{
    GameManager *gm = GameManager::instance();
    // Entries are numbered pairs, hrr0 with hrh0, hrr1 with hrh1 and so on. The first missing hrr
    // key ends the loop, whatever hrcount says: with hrr0, hrr1 and hrr3, it stops at n = 2.
    for (int n = 0;; ++n) {
        const std::string race = "hrr" + std::to_string(n);
        if (!j.has(race))
            break;
        bool okHorse = false, okRace = false;
        const qint64 horseID = j.str("hrh" + std::to_string(n)).toLongLong(&okHorse);
        const qint64 raceID = j.str(race).toLongLong(&okRace);
        // A bad entry is passed over rather than ending the loop, so the ones after it are still
        // read.
        if (!okHorse || !okRace) {
            qCInfo(lcCore) << "skipping a malformed race entry at" << n;
            continue;
        }
        RunnerPtr horse = RunnerData::GetCachedCreate(horseID);
        horse->mine = true;
        // The link is kept on both sides, the horse's enteredIn and the race's hasHorse, so the
        // two must be set together.
        horse->enteredIn = raceID;
        RaceData::GetCachedCreate(raceID)->hasHorse = horse->id;
        if (gm->player)
            gm->player->AddRunner(horse);
    }
}

void Login::GetPlayerInitComplete()
{
    qCDebug(lcCore) << "No messages in queue, load game";
    // Covers the scene change without adding a count that a matching Hide would have to take back.
    Loading::ShowNoIncrement();
    GameManager::instance()->LoadScene(QStringLiteral("Main"));
}

// Goes straight to the details request without sending a name or password; the argument is
// ignored.
void Login::LoginNoVerify(const QString &)
{
    instance()->GetPlayerInit();
}

void Login::showOnly(int panel)
{
    if (m_panel == panel)
        return;
    m_panel = panel;
    emit panelChanged();
}

void Login::ClickForgottenPasword() { showOnly(ForgottenPasswordPanel); }
void Login::ClickSignUp() { showOnly(CreateAccountPanel); }
void Login::Back() { showOnly(LoginPanel); }

void Login::ForgottenPasswordLink()
{
    GameManager::instance()->RequestAPI(QString(proto::accounts::SendForgottenPassword),
                                        [this](const Json &j) { ForgottenPasswordReturn(j); }, {}, true,
                                        Form{{QStringLiteral("email"), forgottenUsername}});
}

void Login::ForgottenPasswordReturn(const Json &j)
{
    // Any other reply leaves this panel open with the typed text still in its field.
    if (j.has("success"))
        showOnly(LoginPanel);
}

void Login::SendSignUp()
{
    GameManager::instance()->RequestAPI(QString(proto::accounts::SendSignup),
                                        [this](const Json &j) { SignUpReturn(j); }, {}, true,
                                        Form{{QStringLiteral("email"), createUsername}});
}

void Login::SignUpReturn(const Json &j)
{
    if (j.has("success"))
        showOnly(LoginPanel);
}

void Login::HowToLinkAccounts()
{
    if (auto urls = Platform::get().urls)
        urls->open(WebLinks::Url(proto::services::site::WikiPassport));
}

void Login::PlayOffline()
{
    // Calling an empty std::function throws, so this does nothing until SetOfflineSignIn has
    // supplied one.
    if (m_offlineSignIn)
        m_offlineSignIn();
}

void Login::BackKey()
{
    QCoreApplication::quit();
}

// Writes the members directly, so no change signals go out and nothing is saved. The offline
// sign-in function stays set.
void Login::ResetForTests()
{
    isInRaces = false;
    Login *l = instance();
    l->username.clear();
    l->password.clear();
    l->createUsername.clear();
    l->forgottenUsername.clear();
    l->m_panel = LoginPanel;
    l->m_soundOn = true;
}

} // namespace qm
