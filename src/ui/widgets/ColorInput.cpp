/*
 * Holds one swatch's colour and connects it to the shared picker, which writes its choice back
 * through setColor.
 */
#include "ui/widgets/ColorInput.h"

#include "ui/widgets/RandomColorSelector.h"
#include "util/Utils.h"

namespace qm {

ColorInput::ColorInput(QObject *parent, const QString &title) : QObject(parent), m_title(title) {}

void ColorInput::setTitle(const QString &t)
{
    if (t == m_title)
        return;
    m_title = t;
    emit titleChanged();
}

void ColorInput::setColor(const QColor &c)
{
    // An invalid colour becomes black. Converting to RGB before comparing keeps equal colours in
    // different colour models from signalling a change.
    QColor solid = c.isValid() ? c.toRgb() : QColor(Qt::black);
    solid.setAlphaF(1.f);
    if (solid == m_color)
        return;
    m_color = solid;
    emit colorChanged();
}

void ColorInput::ClickColor()
{
    RandomColorSelector::instance()->Init(this);
}

void ColorInput::Random()
{
    // Set before the signal, because listeners read the swatch back.
    setColor(Utils::RandomSolidColor());
    emit RandomColorSelector::instance()->colorsEdited();
}

} // namespace qm
