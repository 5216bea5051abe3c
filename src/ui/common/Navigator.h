#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qm {

class ItemData;
class RunnerData;

// What a panel is opened with. Most panels need nothing or one id; the fields are named so that
// a caller and a panel agree without a cast. QML passes a map with the same keys.
struct NavArgs
{
    qint64 id = 0;                       // a horse, player, race or team id
    int mode = 0;                        // the panel's own mode number
    std::shared_ptr<RunnerData> horse;   // a horse record the caller already holds
    std::shared_ptr<ItemData> item;      // an item the caller already holds (a saddle being bought)
    QVariantMap extra;                   // anything else, by name
    // Where a horse picked in the panel goes (pickers); empty: the panel's own default.
    std::function<void(const std::shared_ptr<RunnerData> &)> onHorse = {};

    static NavArgs Id(qint64 id) { NavArgs a; a.id = id; return a; }
    static NavArgs Mode(int mode) { NavArgs a; a.mode = mode; return a; }
    static NavArgs Horse(std::shared_ptr<RunnerData> h, int mode = 0)
    {
        NavArgs a;
        a.horse = std::move(h);
        a.mode = mode;
        return a;
    }
    static NavArgs Item(std::shared_ptr<ItemData> it, int mode = 0)
    {
        NavArgs a;
        a.item = std::move(it);
        a.mode = mode;
        return a;
    }
    // "id" and "mode" fill their fields; other keys go to extra.
    static NavArgs FromMap(const QVariantMap &m);
};

// How the navigator reaches one panel. `open` is required; without `close` the panel is not
// closed by CloseAllPanels; without `isOpen` it counts as closed.
struct PanelRoute
{
    std::function<void(const NavArgs &)> open = {};
    std::function<void()> close = {};
    std::function<bool()> isOpen = {};
};

// The one place panels find each other: open / close / is-open by panel name, the map's places,
// the sweep of CloseAllPanels and the in-text link verbs. Panels register once when the game is
// wired; a name nobody registered is logged and shown to the player as coming soon.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);
    static inline Navigator *current = nullptr;

    // Registers (or replaces) a panel. Returns false for an empty name or no open action.
    bool registerPanel(const QString &name, PanelRoute route);
    // The usual case: a singleton panel with Close() and isVisible().
    template <typename P>
    bool registerPanel(const QString &name, P *panel, std::function<void(const NavArgs &)> open)
    {
        return registerPanel(name, PanelRoute {std::move(open), [panel] { panel->Close(); },
                                               [panel] { return panel->isVisible(); }});
    }
    void unregisterPanel(const QString &name);
    bool isRegistered(const QString &name) const;
    QStringList registeredPanels() const;

    // False (and a "coming soon" notice) when nobody registered the name.
    bool open(const QString &name, const NavArgs &args);
    Q_INVOKABLE bool open(const QString &name) { return open(name, NavArgs {}); }
    Q_INVOKABLE bool openWith(const QString &name, const QVariantMap &args) { return open(name, NavArgs::FromMap(args)); }
    // Closes a registered panel that is open; false when there was nothing to close.
    Q_INVOKABLE bool close(const QString &name);
    Q_INVOKABLE bool isOpen(const QString &name) const;

    // The panels CloseAllPanels closes, in its order; "Races" (the race view) goes last.
    static const QStringList &ClosableNames();
    // Closes every open closable panel.
    void closeAll();

    // Map places: a place key names the panel behind it (and what it is opened with).
    struct Place
    {
        QString panel;
        NavArgs args;
    };
    static const std::map<QString, Place> &Places();
    static bool IsPlace(const QString &key);
    // A place is open once the panel behind it is registered.
    bool isPlaceOpen(const QString &key) const;
    bool openPlace(const QString &key);

    // In-text links "event:<Verb> <id>": each verb opens a panel with the id.
    static const std::map<QString, QString> &LinkRoutes();
    // False when the link is malformed or its panel is missing (the latter with a notice).
    bool followLink(const QString &link);

    // The notice for a name nobody registered.
    static QString ComingSoonText(const QString &name);

    // Tests: forget every registration.
    void resetForTests();

signals:
    void registryChanged();
    void comingSoon(const QString &name);

private:
    Navigator() = default;
    std::map<QString, PanelRoute> m_routes;
};

} // namespace qm
