/*
 * Lets the player name a horse and choose its colours. Init copies the horse's look into a working
 * runner, so edits leave the original alone until the server accepts them. Swatch changes pass
 * through UpdateColors into that copy, and lookChanged announces the new look. OK sends the name,
 * and in mode 0 the colours, and a successful reply closes the panel. A favourite set of colours
 * can be kept as text in the game settings and loaded back.
 */
#include "breeding/HorseDesigner.h"

#include <QStringList>

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "model/RunnerData.h"
#include "platform/Log.h"
#include "protocol/BreedingScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "ui/widgets/RandomColorSelector.h"
#include "util/Utils.h"

namespace qm {

namespace {

// Whether this panel is open decides if OK costs a token.
const QString kCityHall = QStringLiteral("CityHall");

// Six digits without the "#", which SavedColoursText adds.
QString hex6(const QColor &c)
{
    return Utils::ColorToHex(c).toUpper();
}

// "#" and six hex digits; anything else leaves the slot as it is.
bool parseHtmlColour(const QString &s, QColor &out)
{
    if (s.size() != 7 || s[0] != QLatin1Char('#'))
        return false;
    bool ok = false;
    const uint v = s.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    out = Utils::IntToColor(v);
    return true;
}

} // namespace

HorseDesigner::HorseDesigner()
    : m_body(this, QStringLiteral("Coat")), m_hair(this, QStringLiteral("Mane & Tail")),
      m_saddle(this, QStringLiteral("Saddle")), m_number(this, QStringLiteral("Number"))
{
    // Every swatch change from the picker or a random roll reaches the visible designer.
    connect(RandomColorSelector::instance(), &RandomColorSelector::colorsEdited, this, [this] {
        // The picker is shared, so edits made while this panel is hidden are ignored.
        if (isVisible())
            UpdateColors();
    });
}

void HorseDesigner::Register(Navigator *nav)
{
    HorseDesigner *d = instance();
    nav->registerPanel(QStringLiteral("HorseDesigner"), d, [d](const NavArgs &a) {
        // The horse may come as an object or as an id to look up among the cached runners. If
        // neither leads to one, the panel stays as it was.
        RunnerPtr h = a.horse;
        if (!h && a.id > 0) {
            const auto it = RunnerData::cached.find(a.id);
            if (it != RunnerData::cached.end())
                h = it->second;
        }
        if (h)
            d->Init(h, a.mode);
        else
            qCInfo(lcBreeding) << "designer: no horse to design";
    });
}

void HorseDesigner::ResetForTests()
{
    // Looks at the existing panel instead of calling instance(), so a reset never creates one.
    if (!current)
        return;
    current->hide();
    current->m_runner.reset();
    current->m_source.reset();
    current->m_mode = 0;
    current->m_name.clear();
    current->m_renaming = current->m_loadFavourite = false;
}

void HorseDesigner::Init(const RunnerPtr &runner, int mode)
{
    if (!runner)
        return;
    qCDebug(lcBreeding) << "designer: init" << runner->id;
    // The working copy is made once and then refilled field by field for each horse.
    if (!m_runner)
        m_runner = std::make_shared<RunnerData>();
    m_source = runner;
    m_runner->id = runner->id;
    m_runner->name = runner->name;
    m_runner->saddle = runner->saddle;
    m_runner->col1 = runner->col1;
    m_runner->col2 = runner->col2;
    m_runner->col3 = runner->col3;
    m_runner->col4 = runner->col4;
    m_runner->col5 = runner->col5;
    m_mode = mode;
    MoveToTop();
    show();
    setHorseName(QString());
    emit lookChanged();
    SetSwatches();
    Tutorial::instance()->CheckForStep();
    // Only a rough test for a stored set: a full one has four codes of 7 characters and three
    // spaces, 31 in all. loadSavedColours does the real checking.
    m_loadFavourite = GameManager::instance()->gameSettings &&
        GameManager::instance()->gameSettings->savedColors.size() > 20;
    emit favouriteChanged();
    m_renaming = !Navigator::instance()->isOpen(QStringLiteral("Stables"));
    emit modeChanged();
}

void HorseDesigner::SetSwatches()
{
    if (!m_runner)
        return;
    // The fifth colour and the saddle have no swatch and stay as Init copied them.
    m_body.setColor(m_runner->col1);
    m_hair.setColor(m_runner->col2);
    m_saddle.setColor(m_runner->col3);
    m_number.setColor(m_runner->col4);
}

void HorseDesigner::UpdateColors()
{
    if (!m_runner)
        return;
    // The reverse of SetSwatches, so the pairs of swatch and colour have to match there.
    m_runner->col1 = m_body.color();
    m_runner->col2 = m_hair.color();
    m_runner->col3 = m_saddle.color();
    m_runner->col4 = m_number.color();
    emit lookChanged();
}

void HorseDesigner::setHorseName(const QString &n)
{
    // Cut before comparing, so a change beyond the length limit emits no signal.
    const QString limited = n.left(kMaxNameLength);
    if (limited == m_name)
        return;
    m_name = limited;
    emit horseNameChanged();
}

void HorseDesigner::ClickRandomName()
{
    GameManager::instance()->RequestAPI(QString::fromLatin1(proto::breeding::RandomName), [](const Json &j) {
        // The reply comes later, so it goes through current and is dropped if there is no panel by
        // then.
        if (j.has("hname") && current)
            current->setHorseName(j.str("hname"));
    });
}

QString HorseDesigner::NamingQuery() const
{
    if (!m_runner)
        return {};
    // Starts without a separator, because SendNaming has already added "?" or "&".
    QString q = QStringLiteral("h=") + QString::number(m_runner->id);
    // In other modes only the horse's id is sent, so its colours are left out of the request.
    if (m_mode == 0) {
        q += QStringLiteral("&col1=") + QString::number(Utils::ColorToUInt(m_body.color()));
        q += QStringLiteral("&col2=") + QString::number(Utils::ColorToUInt(m_hair.color()));
        q += QStringLiteral("&col3=") + QString::number(Utils::ColorToUInt(m_saddle.color()));
        q += QStringLiteral("&col4=") + QString::number(Utils::ColorToUInt(m_number.color()));
    }
    return q;
}

void HorseDesigner::ClickOK()
{
    if (!m_runner)
        return;
    // With City Hall open nothing is sent yet. The request waits for the player to confirm the
    // token, which leads to ConfirmToken.
    if (Navigator::instance()->isOpen(kCityHall)) {
        GameMessage::AddConfirmMessage(QStringLiteral("Use <sprite name=tokens>1 to rename your horse?"),
                                       QStringLiteral("Use Token?"), QString(), [] {
                                           if (current)
                                               current->ConfirmToken();
                                       },
                                       {}, [] { GameMessage::ShowCashDisplay(2); });
        return;
    }
    SendNaming(false);
}

void HorseDesigner::ConfirmToken()
{
    SendNaming(true);
}

void HorseDesigner::SendNaming(bool rename)
{
    // For horse 12 the address ends in "?rename=1&h=12" for a paid rename and "?h=12" otherwise,
    // followed by any colours. The name travels in the form body instead.
    const QString url = QString::fromLatin1(proto::breeding::NameHorse) +
        (rename ? QStringLiteral("?rename=1&") : QStringLiteral("?")) + NamingQuery();
    const Form body {{QStringLiteral("name"), m_name}};
    GameManager::instance()->RequestAPI(
        url, [](const Json &j) {
            if (current)
                current->NamingComplete(j);
        },
        {}, true, body);
}

void HorseDesigner::NamingComplete(const Json &j)
{
    // The panel stays open with the typed name, so the player can try again.
    if (!j.has("success"))
        return; // the server's reason came as a message
    qCDebug(lcBreeding) << "designer: named";
    Navigator::instance()->close(QStringLiteral("RunnerDetail"));
    emit horseNamed();
    Close();
}

QString HorseDesigner::SavedColoursText() const
{
    // Four codes separated by single spaces, the form loadSavedColours splits.
    return QStringLiteral("#") + hex6(col1()) + QStringLiteral(" #") + hex6(col2()) + QStringLiteral(" #") +
        hex6(col3()) + QStringLiteral(" #") + hex6(col4());
}

void HorseDesigner::clickSaveColours()
{
    GameSettings *settings = GameManager::instance()->gameSettings;
    if (!settings || !m_runner)
        return;
    settings->savedColors = SavedColoursText();
    settings->Save();
    // Makes the favourite available at once, without waiting for the next Init.
    m_loadFavourite = true;
    emit favouriteChanged();
}

void HorseDesigner::loadSavedColours()
{
    GameSettings *settings = GameManager::instance()->gameSettings;
    if (!settings || !m_runner)
        return;
    const QStringList parts = settings->savedColors.split(QLatin1Char(' '));
    // An empty setting or a doubled space gives another count, and then nothing changes.
    if (parts.size() != 4)
        return;
    // Same order as in SavedColoursText.
    QColor *fields[] = {&m_runner->col1, &m_runner->col2, &m_runner->col3, &m_runner->col4};
    for (int i = 0; i < 4; ++i) {
        QColor c;
        // A code that can't be read keeps the current colour in that slot while the others still
        // load.
        if (parseHtmlColour(parts[i], c))
            *fields[i] = c;
    }
    // The swatches have to follow the runner, because NamingQuery reads its colours from them.
    SetSwatches();
    emit lookChanged();
}

void HorseDesigner::Close()
{
    hide();
    // The picker is a separate shared panel and would otherwise stay on screen.
    RandomColorSelector::instance()->hide();
    RandomColorSelector::instance()->DestroyContent();
}

// Before the first Init there is no runner, and the getters return an invalid colour, or 0 for the
// saddle.
QColor HorseDesigner::col1() const { return m_runner ? m_runner->col1 : QColor(); }
QColor HorseDesigner::col2() const { return m_runner ? m_runner->col2 : QColor(); }
QColor HorseDesigner::col3() const { return m_runner ? m_runner->col3 : QColor(); }
QColor HorseDesigner::col4() const { return m_runner ? m_runner->col4 : QColor(); }
QColor HorseDesigner::col5() const { return m_runner ? m_runner->col5 : QColor(); }
int HorseDesigner::saddle() const { return m_runner ? m_runner->saddle : 0; }

QString HorseDesigner::currentName() const
{
    // The name the horse had when the panel opened, not the one being typed, which is in m_name.
    return m_runner ? m_runner->name : QString();
}

QString HorseDesigner::renamingDesc() const
{
    return QStringLiteral("Renaming costs 1 token. Your horse keeps its record; only its name and colours change.");
}

} // namespace qm
