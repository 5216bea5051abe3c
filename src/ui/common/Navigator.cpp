/*
 * Maps panel names to the actions that open, close and query them, and leads map places and text
 * links through the same table. open() looks the name up in m_routes and runs its action, or shows
 * a notice and emits comingSoon when the name is missing. openPlace and followLink first translate
 * a place key or a link verb into a panel name with NavArgs, then call open(). Panels have to be
 * registered before they can be reached this way.
 */
#include "ui/common/Navigator.h"

#include <QJSEngine>

#include "platform/Log.h"
#include "ui/common/GameMessage.h"

namespace qm {

// Keys are compared exactly, so "Id" lands in extra. A map with id 12 and tab 2 gives id 12 and an
// extra holding tab. A value that does not convert to a number becomes 0.
NavArgs NavArgs::FromMap(const QVariantMap &m)
{
    NavArgs a;
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it.key() == QLatin1String("id"))
            a.id = it.value().toLongLong();
        else if (it.key() == QLatin1String("mode"))
            a.mode = it.value().toInt();
        else
            a.extra.insert(it.key(), it.value());
    }
    return a;
}

Navigator *Navigator::instance()
{
    static Navigator *s = new Navigator();
    current = s;
    return s;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    Navigator *s = instance();
    // Keeps the engine from deleting the shared instance, which C++ callers go on using through
    // instance().
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

bool Navigator::registerPanel(const QString &name, PanelRoute route)
{
    // open() calls the action without testing it, and calling an empty std::function throws, so a
    // route without one is refused here.
    if (name.isEmpty() || !route.open) {
        qCWarning(lcUi).noquote() << "navigator: refused registration of" << name;
        return false;
    }
    // Two owners for one name is usually a slip: say so, the last one wins.
    if (m_routes.count(name))
        qCDebug(lcUi).noquote() << "navigator: replaced" << name;
    m_routes[name] = std::move(route);
    emit registryChanged();
    return true;
}

void Navigator::unregisterPanel(const QString &name)
{
    if (m_routes.erase(name))
        emit registryChanged();
}

bool Navigator::isRegistered(const QString &name) const
{
    return m_routes.count(name) > 0;
}

QStringList Navigator::registeredPanels() const
{
    QStringList out;
    // The map is ordered by key, so the names come out sorted and not in order of registration.
    for (const auto &[name, route] : m_routes)
        out.append(name);
    return out;
}

QString Navigator::ComingSoonText(const QString &name)
{
    Q_UNUSED(name)
    return QStringLiteral("This is coming soon.");
}

bool Navigator::open(const QString &name, const NavArgs &args)
{
    auto it = m_routes.find(name);
    if (it == m_routes.end()) {
        qCWarning(lcUi).noquote() << "navigator: no panel registered as" << name;
        GameMessage::AddMessage(ComingSoonText(name), QStringLiteral("Coming soon"));
        emit comingSoon(name);
        return false;
    }
    qCDebug(lcUi).noquote() << "navigator: open" << name;
    // Copy: an open action may register or replace routes while it runs.
    const auto open = it->second.open;
    open(args);
    return true;
}

bool Navigator::close(const QString &name)
{
    auto it = m_routes.find(name);
    if (it == m_routes.end() || !it->second.close)
        return false;
    // Copied because the isOpen or close action may change m_routes, which could destroy the route
    // while it is running.
    const PanelRoute r = it->second;
    // A route without isOpen is closed regardless, although isOpen() reports false for it. Only a
    // panel that says it is closed is skipped.
    if (r.isOpen && !r.isOpen())
        return false;
    r.close();
    return true;
}

bool Navigator::isOpen(const QString &name) const
{
    auto it = m_routes.find(name);
    return it != m_routes.end() && it->second.isOpen && it->second.isOpen();
}

const QStringList &Navigator::ClosableNames()
{
    // Both airport views: the tabbed one and the compact dialog.
    // clang-format off
    static const QStringList names = {
        "AirportNew",       "Airport",         "Stables",         "SaddleDesigner", "StablePainter",
        "RandomColorSelector", "StudFarmPanel", "MarketPanel",    "HorseList",      "RaceList",
        "MyRaces",          "TeamDetailPanel",
        "TeamAdminPanel",   "Haystack",        "BettingPanel",    "RaceResults",    "CityHall",
        "ShopPanel",        "BlacksmithPanel", "ScienceLabPanel", "ScienceNag",     "Achievement",
        "TrainerSelection", "HorseDesigner",   "FriendList",      "HallOfFlamePanel", "PlayerProfile",
        "BrushingPanel",    "ChatPanel",       "RunnerDetail",    "Races",
    };
    // clang-format on
    return names;
}

void Navigator::closeAll()
{
    // Follows the list's order. close() passes over names that are not registered, have no close
    // action or report themselves closed, so its result is not needed.
    for (const QString &name : ClosableNames())
        close(name);
}

const std::map<QString, Navigator::Place> &Navigator::Places()
{
    // Keys and panel names may differ: "Shop" leads to ShopPanel. Callers pass the key, and empty
    // braces stand for default NavArgs.
    static const std::map<QString, Place> places = {
        {"Races", {"Races", {}}},
        {"RaceList", {"RaceList", NavArgs::Mode(0)}},
        {"VuruZuRidav", {"HallOfFlamePanel", {}}},
        {"CityHall", {"CityHall", {}}},
        {"ScienceLab", {"ScienceLabPanel", {}}},
        {"Shop", {"ShopPanel", {}}},
        {"Blacksmith", {"BlacksmithPanel", {}}},
        {"Stables", {"Stables", {}}},
        {"Market", {"MarketPanel", {}}},
        {"StudFarm", {"StudFarmPanel", {}}},
        {"Airport", {"AirportNew", {}}},
    };
    return places;
}

bool Navigator::IsPlace(const QString &key)
{
    return Places().count(key) > 0;
}

bool Navigator::isPlaceOpen(const QString &key) const
{
    auto it = Places().find(key);
    // Open here means available: the panel is registered, though it need not be showing, which is
    // what isOpen() tells. An unknown key gives false.
    return it != Places().end() && isRegistered(it->second.panel);
}

bool Navigator::openPlace(const QString &key)
{
    auto it = Places().find(key);
    // An unknown key is only logged. A known place whose panel is not registered goes on to
    // open(), which shows the notice.
    if (it == Places().end()) {
        qCWarning(lcUi).noquote() << "navigator: no such place" << key;
        return false;
    }
    return open(it->second.panel, it->second.args);
}

const std::map<QString, QString> &Navigator::LinkRoutes()
{
    static const std::map<QString, QString> routes = {
        {"event:ViewHorse", "RunnerDetail"},
        {"event:ViewUser", "PlayerProfile"},
        {"event:ViewResults", "RaceResults"},
    };
    return routes;
}

bool Navigator::followLink(const QString &link)
{
    // "event:ViewHorse 42" splits into the verb and "42" and opens RunnerDetail with id 42. Empty
    // pieces are kept, so a doubled space makes three pieces and the link is refused.
    const QStringList pieces = link.split(' ');
    if (pieces.size() != 2)
        return false;
    bool ok = false;
    // toLongLong returns 0 on failure, so only the flag tells a bad id from a real 0.
    const qint64 id = pieces[1].toLongLong(&ok);
    if (!ok) {
        qCDebug(lcUi) << "navigator: link id is not a number, ignored";
        return false;
    }
    auto it = LinkRoutes().find(pieces[0]);
    if (it == LinkRoutes().end()) {
        qCDebug(lcUi).noquote() << "navigator: unknown link verb" << pieces[0];
        return false;
    }
    return open(it->second, NavArgs::Id(id));
}

void Navigator::resetForTests()
{
    m_routes.clear();
    emit registryChanged();
}

} // namespace qm
