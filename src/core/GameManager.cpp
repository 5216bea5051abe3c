/*
 * Keeps the single manager alive, carries requests to the game server and switches scenes. Boot
 * runs Start once, which prepares adverts, settings and an empty player before showing the sign-in
 * scene. RequestAPI adds the token and version to an address, sends it, and turns the answer into
 * a Json tree from either JSON or query text. A readable answer first updates the shared player
 * through HandleGenericMessages and then reaches the caller's success callback. Scene and server
 * problem changes are announced by signals, and only when the value differs.
 */
#include "core/GameManager.h"

#include "core/Config.h"
#include "core/GameSettings.h"
#include "core/Loading.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "ui/common/KvAdWrapper.h"
#include "platform/Random.h"
#include "ui/common/ConnectionBanner.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "util/Utils.h"
#include "protocol/StableScripts.h"

#include <QJSEngine>
#include <QUrl>

#include <algorithm>

namespace qm {

namespace {
// One notice for a run of unreadable answers, not one per poll.
bool s_unreadableNoticeQueued = false;
} // namespace

GameManager::GameManager()
{
    qCInfo(lcCore) << "GameManager Init";
    connect(GameMessage::instance(), &GameMessage::unfreezeOfferAccepted, this, &GameManager::AcceptUnfreezeOffer);
}

// A rejected second manager is deleted while another one is current, so the pointer is cleared
// only by its owner.
GameManager::~GameManager()
{
    if (current == this)
        current = nullptr;
}

GameManager *GameManager::Spawn()
{
    auto *gm = new GameManager();
    // A rejected manager is still waiting for its deferred deletion here, so the caller gets the
    // living one instead.
    return gm->Awake() ? gm : current;
}

bool GameManager::Awake()
{
    if (current && current != this) {
        // Deletion waits for the event loop, which lets Spawn finish its call on this object
        // first.
        deleteLater();
        return false;
    }
    current = this;
    return true;
}

GameManager *GameManager::instance()
{
    return current ? current : Spawn();
}

GameManager *GameManager::create(QQmlEngine *, QJSEngine *)
{
    GameManager *gm = instance();
    // Without this the QML engine could take ownership of the singleton and delete it, leaving C++
    // code with a dangling pointer.
    QJSEngine::setObjectOwnership(gm, QJSEngine::CppOwnership);
    return gm;
}

void GameManager::ResetForTests()
{
    s_unreadableNoticeQueued = false;
    // Puts back the header's default, so a timeout shortened by one test does not carry over into
    // the next.
    requestTimeoutMs = 15000;
    ConnectionBanner::instance()->ResetForTests();
    delete current;
    current = nullptr;
    KvAdWrapper::instance()->ResetForTests();
}

// Sends a POST even when there is no form data. A caller gets at most one of its two callbacks,
// and failure carries no reason. With modal set, the loading display is shown here and hidden on
// each way out, before the callback runs.
void GameManager::RequestAPI(const QString &requestURL, Success successCallback, Failure failureCallback,
                             bool modal, const Form &formData, bool retry)
{
    Q_UNUSED(retry); // carried for callers; the layer never repeats a request itself
    if (modal)
        Loading::Show();

    QString logUrl;
    // Two addresses are built together: the one to send, and a copy with an empty token for the
    // log.
    const QString url = BuildRequestURL(requestURL, PlayerToken(), &logUrl);
    qCDebug(lcNet).noquote() << logUrl;

    HttpRequest req;
    req.url = QUrl(url);
    req.method = "POST";
    req.timeoutMs = requestTimeoutMs;
    if (!formData.isEmpty()) {
        qCDebug(lcNet) << "sending post";
        QByteArray body;
        for (const auto &[k, v] : formData) {
            if (!body.isEmpty())
                body += '&';
            // Keys and values are encoded separately so that an '&' or '=' inside a value cannot
            // split the field: "a&b" is sent as "a%26b".
            body += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
        }
        req.contentType = "application/x-www-form-urlencoded";
        req.body = body;
    }

    auto http = Platform::get().http;
    // Without an HTTP service the failure callback runs before RequestAPI returns, so callers must
    // have their state ready before they call.
    if (!http) {
        if (modal)
            Loading::Hide();
        if (failureCallback)
            failureCallback();
        return;
    }
    // The handler holds no pointer to the manager and looks up the current one when the answer
    // arrives. If the manager is gone by then, the generic fields are skipped but the success
    // callback still runs.
    http->send(req, [modal, success = std::move(successCallback), failure = std::move(failureCallback)](
                        const HttpResponse &r) {
        if (modal)
            Loading::Hide();
        if (r.networkError) {
            // Qt's error texts quote the address, token and all.
            qCWarning(lcNet).noquote() << RedactSecrets(r.errorText);
            if (failure)
                failure();
            return;
        }
        // Any status other than 200 counts as failure, other 2xx codes included, and the body is
        // not looked at.
        if (r.status != 200) {
            if (failure)
                failure();
            return;
        }
        bool readable = true;
        Json tree;
        // The first byte selects the format: '{' means JSON, anything else is tried as query text.
        // An empty body passes the text checks and so counts as a readable answer.
        if (r.body.startsWith('{')) {
            tree = Json::parse(std::string_view(r.body.constData(), size_t(r.body.size())), &readable);
        } else {
            const QString text = QString::fromUtf8(r.body);
            // Query text is printable: control bytes, broken UTF-8 or a markup page are no answer.
            readable = !r.body.startsWith('<') && !text.contains(QChar::ReplacementCharacter)
                && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
                       return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
                   });
            if (readable)
                tree = Utils::ParseQueryString(text, true);
        }
        if (!readable) {
            // Passing an empty answer on would let a panel tell a wrong story ("no races").
            qCWarning(lcNet) << "unreadable answer of" << r.body.size() << "bytes";
            // A caller with a failure callback handles the problem itself; the general notice is
            // for requests that have none.
            if (failure) {
                failure();
            } else if (!s_unreadableNoticeQueued) {
                s_unreadableNoticeQueued = true;
                GameMessage::AddMessage(unreadableAnswerText, QStringLiteral("Error"), QString(), QStringLiteral("OK"));
            }
            return;
        }
        // A readable answer ends the run, so the next unreadable one may show a notice again.
        s_unreadableNoticeQueued = false;
        ConnectionBanner::instance()->ServerAnswered();
        // This comes before the success callback so that the callback sees the new token, cash and
        // other player fields.
        if (GameManager *gm = GameManager::current)
            gm->HandleGenericMessages(tree);
        if (success)
            success(tree);
    });
}

QString GameManager::BuildRequestURL(const QString &requestURL, const QString &token, QString *logUrl)
{
    QString url = requestURL;
    // Script names are relative to the game's server base, while addresses that already name a
    // host are left as they are.
    if (!url.startsWith("http") && !url.startsWith("www") && !url.startsWith("//"))
        url = Config::appURL + url;
    // "x.php" continues as "x.php?tok=", and "x.php?c=5" as "x.php?c=5&tok=".
    url += url.endsWith(".php") ? '?' : '&';
    // A truncated uniform float in [0, 1e9): the server's caches never see the same address twice.
    const int chc = int(float(randomUnit() * 1000000000.0));
    const QString tail = QStringLiteral("&ver=") + Config::version + QStringLiteral("&pfrm=")
        + QString::number(Config::platform) + QStringLiteral("&chc=") + QString::number(chc);
    if (logUrl)
        *logUrl = url + QStringLiteral("tok=") + tail;
    return url + QStringLiteral("tok=") + QString::fromUtf8(QUrl::toPercentEncoding(token)) + tail;
}

void GameManager::HandleGenericLinks(const QString &link)
{
    // The log gets the part before the first space; the navigator receives the whole link.
    qCDebug(lcCore).noquote() << link.section(' ', 0, 0);
    Navigator::instance()->followLink(link);
}

void GameManager::LoginSuccess(const Json &result)
{
    // The presence of the "fail" key decides, whatever its value.
    if (!result.has("fail"))
        LoadScene(QStringLiteral("Race"));
}

void GameManager::AcceptUnfreezeOffer()
{
    // No callbacks are needed: messages and changed player values in the answer are applied by
    // HandleGenericMessages.
    RequestAPI(QString(proto::stable::UnfreezeHorse), {}, {}, true, {}, true);
}

void GameManager::ThrowError(const QString &message)
{
    qCWarning(lcCore).noquote() << message;
}

void GameManager::LoadScene(const QString &name)
{
    if (m_scene == name)
        return;
    qCInfo(lcCore).noquote() << "load scene" << name;
    m_scene = name;
    emit sceneChanged();
}

void GameManager::Start()
{
    // Advert wrapper and settings come first: sign-in reads the saved name and password.
    if (!kvAds) {
        kvAds = KvAdWrapper::instance();
        KvAdWrapper::isDev = Config::isDev;
        qCInfo(lcCore) << "Advertisement Init";
        kvAds->Init();
    }
    if (!gameSettings) {
        gameSettings = new GameSettings(this);
        gameSettings->Load();
    }
    // The player must exist before the scene changes, so that code woken by sceneChanged finds a
    // non-null pointer.
    MakeEmptyPlayer();
    LoadScene(QStringLiteral("Auth"));
}

void GameManager::Boot()
{
    if (!m_started) {
        // Set before Start, so a call to Boot made from within Start does nothing.
        m_started = true;
        Start();
    }
}

void GameManager::OnApplicationPause(bool)
{
    isPaused = true;
    timePaused = Clock::sinceStartSeconds();
}

void GameManager::OnApplicationFocus(bool focus)
{
    qCDebug(lcCore).noquote() << "Time =  " + QString::number(Utils::GetTime());
    if (focus) {
        // A pause at 120 seconds and a return at 150 reports 30 seconds away.
        emit focusRegained(Clock::sinceStartSeconds() - timePaused);
    }
    qCDebug(lcCore) << "Application Focus";
    isPaused = false;
}

void GameManager::setServerProblem(const QString &p)
{
    if (m_serverProblem == p)
        return;
    m_serverProblem = p;
    emit serverProblemChanged();
}

} // namespace qm
