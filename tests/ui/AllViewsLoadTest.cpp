/*
 * Creates the module's QML files one at a time in a shared engine and window and ties each warning
 * to the file that raised it. Two further tests look at the settings panel: its state and the
 * pages it opens, then its place among its sibling items in a real window. The message dialog's
 * state is shared by the process, so the fixture resets it before and after each test.
 */
#include "support/CoreFixture.h"

#include "app/AppMain.h"
#include "core/SettingsPanel.h"
#include "model/PlayerData.h"
#include "ui/common/GameMessage.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <QDir>

using namespace qm;

// Every view of the module is created offscreen inside a full-size layer; any QML warning fails.
class AllViewsLoadTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        gm->Start();
    }
    void TearDown() override
    {
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
};

namespace {

QStringList moduleViews()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/Quellmare/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order; sorting keeps the order of loading, and of failures, the
    // same on each run.
    files.sort();
    return files;
}

// Files whose root declares required properties are delegates, made by their views.
bool isDelegate(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    // Matches a line indented by exactly four spaces, the root's own level. A required property of
    // a nested item sits deeper, say at eight spaces, and does not make its file a delegate. A
    // file that cannot be opened counts as a view, so it is loaded and its failure shows there.
    return text.contains(QStringLiteral("\n    required property"));
}

} // namespace

TEST_F(AllViewsLoadTest, EveryViewLoadsWithoutWarnings)
{
    const QStringList files = moduleViews();
    // Without this, a wrong resource path would give an empty list and the loop would pass having
    // checked nothing.
    ASSERT_GT(files.size(), 5);
    QQmlEngine engine;
    PrepareEngine(engine);
    engine.setOutputWarningsToStandardError(false);
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &ws) {
        for (const QQmlError &w : ws)
            warnings << w.toString();
    });
    QQuickWindow window;
    window.resize(1280, 720);
    // Declared after the window so that it is destroyed first and leaves its parent's children;
    // the window would otherwise try to delete an object on the stack.
    QQuickItem layer(window.contentItem());
    layer.setSize(QSizeF(1280, 720));

    for (const QString &file : files) {
        // The window and the scenes that boot the game are covered by the app's own start.
        if (file.endsWith(QLatin1String("/Main.qml")) || file.endsWith(QLatin1String("/Preload.qml"))
            || isDelegate(file))
            continue;
        warnings.clear();
        // The listing gives ":/Quellmare/qml/..." paths; "qrc" in front makes them URLs,
        // "qrc:/Quellmare/qml/...".
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file));
        QObject *obj = component.create();
        EXPECT_TRUE(obj) << file.toStdString() << ": " << component.errorString().toStdString();
        // This sets the visual parent only, not the owner, hence the delete below. A root that is
        // no item, or a failed creation, gives null here and is skipped.
        if (auto *item = qobject_cast<QQuickItem *>(obj))
            item->setParentItem(&layer);
        // Work the view put off until the event loop runs happens now, while its warnings still
        // count against this file.
        QCoreApplication::processEvents();
        EXPECT_TRUE(warnings.isEmpty()) << file.toStdString() << ":\n" << warnings.join('\n').toStdString();
        delete obj;
    }
}

TEST_F(AllViewsLoadTest, SettingsPanelShowsAndClosesAndOpensTheSitePages)
{
    SettingsPanel *panel = SettingsPanel::instance();
    panel->Init();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->deletionShown());
    panel->ClickPrivacyPolicy();
    // The space shows that the token is escaped: it must come out as %20 in the second address.
    gm->player->auth_token = "T K";
    panel->ClickProfileManagement();
    ASSERT_EQ(urls().opened.size(), 2);
    EXPECT_EQ(urls().opened[0], "http://game.test/terms_privacy.php");
    EXPECT_EQ(urls().opened[1], "http://game.test/profile-management.php?tok=T%20K");
    panel->Close();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(AllViewsLoadTest, SettingsCardDrawsOverTheScene)
{
    QQuickView view;
    PrepareEngine(*view.engine());
    QStringList warnings;
    view.engine()->setOutputWarningsToStandardError(false);
    QObject::connect(view.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError> &ws) {
        for (const QQmlError &w : ws)
            warnings << w.toString();
    });
    auto *component = new QQmlComponent(view.engine(), &view);
    component->setData("import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\nSettingsPanelView {}\n"
                       "Item {}\nItem {}\nItem {} }",
                       QUrl("qrc:/SettingsHost.qml"));
    ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
    view.setContent(component->url(), component, component->create());
    view.resize(1280, 720);
    view.rootObject()->setSize(QSizeF(1280, 720));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    SettingsPanel::instance()->Init();
    QCoreApplication::processEvents();
    // Moved to the top, but below the three always-on-top layers.
    QQuickItem *card = SettingsPanel::instance()->view();
    ASSERT_TRUE(card);
    // The host has four children, the last three being plain items in the place of those layers.
    // Just below them the card's index is 4 - 3 - 1 = 0; raised above everything it would be 3.
    EXPECT_EQ(card->parentItem()->childItems().indexOf(card), 0);
    view.grabWindow().save(QDir::temp().filePath("quellmare-settings.png"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    SettingsPanel::instance()->Close();
}
