// Qt alone, no project code: a window drawn once by Qt Quick's software scene graph (the renderer
// of the offscreen platform) with an Image, then closed. LeakSanitizer reports the texture's
// allocations; lsan.supp names exactly these frames. Not part of any build (see README.md, "Sanitizers").
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString png = dir.filePath("dot.png");
    QImage dot(32, 32, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    dot.save(png);
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { width: 64; height: 64; source: \"file://" + png.toUtf8() + "\" }",
                          QUrl());
        QQuickItem *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            return 1;
        QQuickWindow window;
        window.resize(64, 64);
        item->setParentItem(window.contentItem());
        window.show();
        const QImage shot = window.grabWindow(); // renders once: the texture is made here
        delete item;
        if (shot.isNull())
            return 1;
    }
    return 0;
}
