#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qm {

// Turns the game's text tags (<color=#..>, <sprite name=..>, <link=..>, <font color=..>, <b>,
// <br>, ...) into Qt rich text. Everything else in the text is escaped, so a server text can never
// pull in images, tables or styles of its own.
class RichText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool artImages READ artImages CONSTANT)
public:
    struct Options
    {
        int iconPx = 24;          // size of an inline icon, usually the font's pixel size
        bool spriteImages = true; // inline icons from the "art" image provider, else text glyphs
    };

    static QString ToQt(const QString &text, const Options &options);

    // A stand-in for an icon when no pictures are available: one character and its colour.
    struct Glyph
    {
        QString text;
        QString color;
    };
    static Glyph GlyphFor(const QString &name);
    static QString IconSource(const QString &name);
    // Sprite names keep to letters, digits, '-' and '_' so they stay inside the icon address.
    static QString CleanName(const QString &name);

    static RichText *create(QQmlEngine *engine, QJSEngine *);

    bool artImages() const;
    Q_INVOKABLE QString html(const QString &text, int iconPx) const;
    Q_INVOKABLE QString iconSource(const QString &name) const { return IconSource(name); }
    Q_INVOKABLE QString glyph(const QString &name) const { return GlyphFor(name).text; }
    Q_INVOKABLE QString glyphColor(const QString &name) const { return GlyphFor(name).color; }

private:
    explicit RichText(QQmlEngine *engine);
    QPointer<QQmlEngine> m_engine;
};

} // namespace qm
