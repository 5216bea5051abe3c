#include "support/CoreFixture.h"
#include "support/QmlHost.h"

#include <QDirIterator>
#include <QFile>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include "app/AppMain.h"
#include "ui/common/GameMessage.h"
#include "ui/common/SoundEffectPlayer.h"
#include "ui/widgets/Widgets.h"

using namespace qm;

namespace {

QStringList moduleViews()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/Quellmare/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// A delegate's required properties with empty values of their types, so that it can be made alone.
QVariantMap emptyRequiredProperties(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression re(QStringLiteral("\n    required property (\\w+) (\\w+)"));
    QVariantMap props;
    for (const QRegularExpressionMatch &m : re.globalMatch(QString::fromUtf8(f.readAll()))) {
        const QString type = m.captured(1);
        props[m.captured(2)] = type == QLatin1String("int") || type == QLatin1String("real") ? QVariant(0)
                               : type == QLatin1String("bool")                              ? QVariant(false)
                               : type == QLatin1String("string")                            ? QVariant(QString())
                               : type == QLatin1String("color") ? QVariant(QColor(Qt::black))
                                                                : QVariant::fromValue<QObject *>(nullptr);
    }
    return props;
}

// Whether QML handles the signal (isSignalConnected is protected: reached through a member pointer).
struct SignalPeek : QObject
{
    static bool connected(const QObject *o, const char *signal)
    {
        const int i = o->metaObject()->indexOfSignal(signal);
        return i >= 0 && (o->*(&SignalPeek::isSignalConnected))(o->metaObject()->method(i));
    }
};
bool connected(const QObject *o, const char *signal)
{
    return SignalPeek::connected(o, signal);
}

bool hasPress(const QObject *o)
{
    if (!o)
        return false;
    for (const QObject *c : o->children())
        if (qobject_cast<const ButtonPress *>(c))
            return true;
    return false;
}

// Where a clickable sits, for the failure message.
QString path(const QQuickItem *item)
{
    QStringList names;
    for (; item; item = item->parentItem())
        names.prepend(item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                   : item->objectName());
    return names.join(QLatin1Char('/'));
}

// Every control that takes a click or a tap and has no press: a tap area covering the whole window
// (a backdrop that closes or holds its panel) and one marked notAButton (a play surface) are not
// buttons.
void findSilent(QQuickItem *item, QSizeF window, QStringList &out)
{
    const auto notAButton = [](const QObject *o) { return o->property("notAButton").toBool(); };
    if (item->inherits("QQuickMouseArea") && connected(item, "clicked(QQuickMouseEvent*)") && !notAButton(item)
        && !hasPress(item) && !hasPress(item->parentItem())) {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (r.width() < window.width() || r.height() < window.height())
            out << path(item);
    }
    for (QObject *c : item->children()) {
        if (!c->inherits("QQuickTapHandler") || !connected(c, "tapped(QEventPoint,Qt::MouseButton)")
            || notAButton(c))
            continue;
        if (!qobject_cast<ButtonPress *>(c->property("press").value<QObject *>()) && !hasPress(item))
            out << path(item) + QStringLiteral("/TapHandler");
    }
    for (QQuickItem *child : item->childItems())
        findSilent(child, window, out);
}

} // namespace

class ButtonPressViewsTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        SoundEffectPlayer::instance()->silent = true;
        QObject::connect(SoundEffectPlayer::instance(), &SoundEffectPlayer::started, &guard,
                         [this](const QString &clip) { played << clip; });
    }
    void TearDown() override
    {
        view.reset();
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    void press(QPointF at) { QTest::mousePress(view.get(), Qt::LeftButton, {}, at.toPoint()); }
    void release(QPointF at) { QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at.toPoint()); }
    QQuickItem *find(const char *name) { return view->rootObject()->findChild<QQuickItem *>(name); }

    std::unique_ptr<QQuickView> view;
    QStringList warnings, played;
    QObject guard;
};

// Every view and delegate of the module, made alone: a clickable control without the press is a
// silent button.
TEST_F(ButtonPressViewsTest, EveryClickableControlPresses)
{
    gm->Start();
    QQmlEngine engine;
    PrepareEngine(engine);
    engine.setOutputWarningsToStandardError(false); // delegates made without data complain
    QQuickWindow window;
    const QSizeF size(1280, 720);
    window.resize(size.toSize());
    QQuickItem layer(window.contentItem());
    layer.setSize(size);

    QStringList silent, unmade;
    int made = 0;
    for (const QString &file : moduleViews()) {
        // The scenes only put the views together; each view is checked alone.
        if (file.endsWith(QLatin1String("/Main.qml")) || file.endsWith(QLatin1String("/Preload.qml"))
            || file.endsWith(QLatin1String("/MainScene.qml")))
            continue;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file));
        std::unique_ptr<QObject> obj(component.createWithInitialProperties(emptyRequiredProperties(file)));
        if (!obj)
            unmade << file + QStringLiteral(": ") + component.errorString();
        auto *item = qobject_cast<QQuickItem *>(obj.get());
        if (!item)
            continue; // a singleton or a handler: nothing to walk
        ++made;
        item->setParentItem(&layer);
        QCoreApplication::processEvents();
        QStringList found;
        findSilent(item, size, found);
        for (const QString &p : found)
            silent << file.mid(file.indexOf(QLatin1String("/qml/")) + 5) + QStringLiteral(": ") + p;
        item->setParentItem(nullptr);
    }
    EXPECT_GT(made, 50);
    EXPECT_TRUE(unmade.isEmpty()) << "not checked:\n" << unmade.join('\n').toStdString();
    EXPECT_TRUE(silent.isEmpty()) << silent.join('\n').toStdString();
}

// Through real pointer events: the face sinks and the tap plays while held, and comes back on
// release; a disabled control does neither; a tap handler's press works the same way.
TEST_F(ButtonPressViewsTest, PressSinksAndTapsOnlyWhileEnabled)
{
    const QByteArray qml = R"(import QtQuick
import Quellmare
Item {
    Rectangle { objectName: "on"; x: 10; y: 10; width: 160; height: 80
        Text { objectName: "onLabel"; y: 20; text: "Go" }
        PressArea { anchors.fill: parent } }
    Rectangle { objectName: "off"; x: 200; y: 10; width: 160; height: 80; enabled: false
        Text { objectName: "offLabel"; y: 20; text: "Go" }
        PressArea { anchors.fill: parent } }
    Rectangle { objectName: "chip"; x: 400; y: 10; width: 160; height: 80
        Text { objectName: "chipLabel"; y: 20; text: "Go" }
        PressTap { } }
    Rectangle { objectName: "own"; x: 600; y: 10; width: 160; height: 80
        property int presses: 0
        Text { objectName: "ownLabel"; y: 20; text: "Go" }
        PressArea { anchors.fill: parent; onPressed: parent.presses++ } }
})";
    ASSERT_EQ(test::ShowQmlHost(view, warnings, qml, QUrl("qrc:/PressHost.qml")), QString());

    struct Case
    {
        const char *button, *label;
        bool sinks;
    };
    // "own" handles the press itself too (a selection row does): both run.
    for (const Case &c : {Case{"on", "onLabel", true}, Case{"off", "offLabel", false}, Case{"chip", "chipLabel", true},
                          Case{"own", "ownLabel", true}}) {
        SCOPED_TRACE(c.button);
        played.clear();
        QQuickItem *button = find(c.button), *label = find(c.label);
        ASSERT_TRUE(button && label);
        const QPointF centre = button->mapToScene(QPointF(80, 40));
        press(centre);
        EXPECT_DOUBLE_EQ(label->y(), c.sinks ? 25 : 20); // 80 x 0.0625
        EXPECT_EQ(played, c.sinks ? QStringList{"tap"} : QStringList{});
        release(centre);
        EXPECT_DOUBLE_EQ(label->y(), 20);
    }
    EXPECT_EQ(find("own")->property("presses").toInt(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A button disabled while it is held comes back up.
TEST(ButtonPress, DisabledWhileHeldComesBackUp)
{
    SoundEffectPlayer::instance()->silent = true;
    QQuickItem face;
    face.setHeight(80);
    auto *label = new QQuickItem(&face);
    label->setParentItem(&face);
    ButtonPress press;
    press.setTarget(&face);
    press.OnPointerDown();
    EXPECT_DOUBLE_EQ(label->y(), 5);
    press.setInteractable(false);
    EXPECT_DOUBLE_EQ(label->y(), 0);
    EXPECT_FALSE(press.down());
    press.OnPointerUp();
    EXPECT_DOUBLE_EQ(label->y(), 0);
}
