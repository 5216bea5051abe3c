/*
 * Runs the city hall: it builds the service rows, sends each button to its service and handles the
 * passport form. A row's click comes back through ClickCTA with the row's index, which leads to
 * the horse list for renaming or to the stables for painting. The passport is a form inside this
 * panel, switched by m_passport, and its request closes it on success. Other panels are reached by
 * name through the Navigator.
 */
#include "world/CityHall.h"

#include <QUrl>

#include "core/Config.h"
#include "core/GameManager.h"
#include "model/RunnerData.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "protocol/AccountsScripts.h"
#include "ui/common/Navigator.h"
#include "world/CityHallRow.h"

namespace qm {

CityHall::CityHall()
{
    // The balance follows the answers while the office is open.
    connect(GameManager::instance(), &GameManager::cashChanged, this, [this] { m_cash.UpdateValue(); });
}

void CityHall::Register(Navigator *nav)
{
    CityHall *c = instance();
    nav->registerPanel(QStringLiteral("CityHall"), c, [c](const NavArgs &) { c->Init(); });
}

void CityHall::ResetForTests()
{
    if (!current)
        return;
    current->hide();
    current->ClearRows();
    current->m_passport = false;
    current->m_email.clear();
    current->m_selection = 0;
}

QString CityHall::speech() const
{
    return QStringLiteral("Welcome to City Hall. We handle the license and administration side of Quellmare.");
}

// Starts afresh at each call, with the passport form closed and the rows rebuilt. Passport has no
// row here; its form opens through OpenPassport or ClickCTA.
void CityHall::Init()
{
    qCDebug(lcWorld) << "city hall: init";
    m_passport = false;
    emit passportChanged();
    show();
    m_reloadStables = false;
    MoveToTop();
    // Without this a second opening would add the same rows again.
    ClearRows();
    const QColor background(0xF4, 0x9B, 0x61);
    // The first argument comes back to ClickCTA as the index, so it needs a case there.
    m_rows.append(new CityHallRow(Rename, QStringLiteral("horse"),
                                  QStringLiteral("Rename a Horse\nNeed a horse renamed? Enquire within."),
                                  QStringLiteral("OK"), background, this));
    m_rows.append(new CityHallRow(Renovate, QStringLiteral("paint"),
                                  QStringLiteral("Renovate Stables\nPaint and style your stables to make them unique"),
                                  QStringLiteral("OK"), background, this));
    m_rowModel.SetRows(m_rows);
    m_cash.setMode(CashDisplay::Tokens);
    m_cash.UpdateValue();
}

// The model lets go of the rows before they are deleted.
void CityHall::ClearRows()
{
    m_rowModel.Clear();
    qDeleteAll(m_rows);
    m_rows.clear();
}

void CityHall::Close()
{
    Navigator::instance()->open(QStringLiteral("MapPanel"));
    hide();
}

void CityHall::ClickCTA(int index)
{
    m_selection = index;
    switch (index) {
    case Passport:
        OpenPassport();
        break;
    case Rename:
        StartRenaming();
        break;
    case Renovate: {
        Navigator *nav = Navigator::instance();
        // The painter works over the stables; until it exists the navigator says it is coming.
        if (!nav->isRegistered(QStringLiteral("StablePainter"))) {
            nav->open(QStringLiteral("StablePainter"));
            break;
        }
        // The stables are opened first and the painter after them. The office then hides itself
        // directly, because Close would also open the map.
        nav->open(QStringLiteral("Stables"));
        nav->open(QStringLiteral("StablePainter"));
        hide();
        break;
    }
    default:
        break;
    }
}

// Lets the player pick a horse, then opens the designer for it. The callback closes the list in
// either case, and a null horse ends the renaming there.
void CityHall::StartRenaming()
{
    NavArgs args;
    args.extra[QStringLiteral("title")] = QStringLiteral("Rename which horse?");
    args.onHorse = [](const RunnerPtr &horse) {
        Navigator *nav = Navigator::instance();
        nav->close(QStringLiteral("HorseList"));
        if (horse)
            nav->open(QStringLiteral("HorseDesigner"), NavArgs::Horse(horse, 0));
    };
    Navigator::instance()->open(QStringLiteral("HorseList"), args);
}

void CityHall::OpenPassport()
{
    m_passport = true;
    emit passportChanged();
}

void CityHall::ClosePassport()
{
    m_passport = false;
    emit passportChanged();
}

// The equality test stops a two-way binding from echoing. The signal is shared with passportShown.
void CityHall::setEmailAddress(const QString &e)
{
    if (e == m_email)
        return;
    m_email = e;
    emit passportChanged();
}

// The address "a+b" gives "?e=a%2Bb". The encoded text is plain ASCII, so fromLatin1 loses
// nothing.
QString CityHall::PassportRequest(const QString &email)
{
    return QString::fromLatin1(proto::accounts::ActivatePassport) + QStringLiteral("?e=") +
        QString::fromLatin1(QUrl::toPercentEncoding(email));
}

void CityHall::SendPassport()
{
    GameManager::instance()->RequestAPI(
        PassportRequest(m_email),
        [](const Json &j) {
            // The value has to be "1"; with any other answer the form stays open and keeps the
            // typed address.
            if (j.str("success") == QLatin1String("1"))
                CityHall::instance()->ClosePassport();
        },
        {}, true);
}

QString CityHall::PrivacyURL()
{
    // Joined without a separator, so baseURL has to end with a slash.
    return Config::baseURL + QStringLiteral("terms_privacy.php");
}

void CityHall::ClickPrivacyPolicy()
{
    // Does nothing where the platform provides no URL opener.
    if (auto urls = Platform::get().urls)
        urls->open(PrivacyURL());
}

} // namespace qm
