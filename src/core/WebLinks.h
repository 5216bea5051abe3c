#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qm {

// The buttons that open the game's web pages: the wiki's home and its pages on training, the
// airport, the science lab, the stud farm and the town, and the studio's home page. Every page is
// served under the site base address.
class WebLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static WebLinks *instance();
    static WebLinks *create(QQmlEngine *, QJSEngine *);

    // A served page (a path from the site's page list) under the site base.
    static QString Url(const char *page);
    // The button names, for QML's Open(name).
    static QStringList Names();

    Q_INVOKABLE void TarrowWikiLink();
    Q_INVOKABLE void TrainingWiki();
    Q_INVOKABLE void WikiAirport();
    Q_INVOKABLE void WikiScienceLab();
    Q_INVOKABLE void WikiStudFarm();
    Q_INVOKABLE void WikiTown();
    Q_INVOKABLE void KvSLink();
    Q_INVOKABLE void Openurlfriendswiki() {}
    // Opens the page of the button with this name; false for an unknown name.
    Q_INVOKABLE bool Open(const QString &name);
    // Every address a link button can open.
    static QStringList AllUrls();

private:
    WebLinks() = default;
    static void open(const char *page);
};

} // namespace qm
