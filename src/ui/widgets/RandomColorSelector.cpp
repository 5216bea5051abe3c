/*
 * Keeps the picker's hex field, sample and shown flags in step, and hands the chosen colour to the
 * swatch it was opened on. ShowColor writes a colour's hex code, and a changed code runs
 * CheckCode, which parses it back into the sample. ClickOK stores the colour in the swatch before
 * announcing colorsEdited, so listeners read the new value.
 */
#include "ui/widgets/RandomColorSelector.h"

#include <cmath>

#include "ui/widgets/ColorInput.h"
#include "util/Utils.h"

namespace qm {

void RandomColorSelector::Init(ColorInput *referenceColor)
{
    // Emptying the field first makes the swatch's code count as a change even when it equals the
    // last one.
    setHexCode(QString());
    m_reference = referenceColor;
    emit referenceChanged();
    setSample(m_sample, false);
    if (referenceColor)
        ShowColor(referenceColor->color());
    if (m_colors.isEmpty())
        CreateRandomColors();
    // Needed because setHexCode skips the check when the code is unchanged. Without a swatch the
    // field stays empty and OK stays hidden.
    CheckCode();
    show();
    MoveToTop();
}

int RandomColorSelector::CellCount(double width, double height)
{
    // The negated tests also reject NaN. Only whole cells count: 420 by 315 at a pitch of 50 would
    // give 8 × 6 = 48.
    if (!(width > 0) || !(height > 0))
        return 0;
    return int(std::floor(width / cellPitch)) * int(std::floor(height / cellPitch));
}

void RandomColorSelector::CreateRandomColors()
{
    m_colors.clear();
    const int n = CellCount(m_gridWidth, m_gridHeight);
    for (int i = 0; i < n; ++i)
        m_colors.append(QVariant::fromValue(Utils::RandomSolidColor()));
    emit colorsChanged();
}

void RandomColorSelector::ShowColor(const QColor &col)
{
    setSample(col, true);
    m_okShown = true;
    // Writing the field re-checks it; six hex digits give back the same colour.
    setHexCode(Utils::ColorToHex(col));
    emit sampleChanged();
}

void RandomColorSelector::CheckCode()
{
    if (m_hexCode.size() == 6) {
        bool ok = false;
        const uint v = m_hexCode.toUInt(&ok, 16);
        // For example, ff8000 splits into red 255, green 128 and blue 0.
        const uint rgb = ok ? v : 0; // not hex: black
        m_okShown = true;
        setSample(QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff)), true);
    } else {
        m_okShown = false;
        // An incomplete code hides the sample but keeps its colour.
        setSample(m_sample, false);
    }
}

void RandomColorSelector::ClickOK()
{
    // Copied because ShowColor can rewrite m_sample while parsing the hex code.
    const QColor col = m_sample;
    ShowColor(col);
    if (m_reference)
        m_reference->setColor(col);
    emit colorsEdited();
    hide();
}

void RandomColorSelector::Close()
{
    hide();
}

void RandomColorSelector::DestroyContent()
{
    if (m_colors.isEmpty())
        return;
    m_colors.clear();
    emit colorsChanged();
}

void RandomColorSelector::SetGridSize(double width, double height)
{
    // Only stored: an existing grid keeps its cells until CreateRandomColors runs again.
    m_gridWidth = width;
    m_gridHeight = height;
}

void RandomColorSelector::setHexCode(const QString &code)
{
    if (code == m_hexCode)
        return;
    // Stored before the signal and the check, since CheckCode reads this field.
    m_hexCode = code;
    emit hexCodeChanged();
    CheckCode();
}

QString RandomColorSelector::title() const
{
    return m_reference && !m_reference->title().isEmpty() ? m_reference->title() : QStringLiteral("Pick a colour");
}

void RandomColorSelector::setSample(const QColor &c, bool shown)
{
    m_sample = c;
    m_sampleShown = shown;
    emit sampleChanged();
}

void RandomColorSelector::ResetForTests()
{
    if (!current)
        return;
    current->hide();
    current->m_reference = nullptr;
    current->m_colors.clear();
    current->m_hexCode.clear();
    current->m_sample = Qt::black;
    current->m_sampleShown = current->m_okShown = false;
    current->m_gridWidth = 420;
    current->m_gridHeight = 315;
    emit current->colorsChanged();
    emit current->sampleChanged();
}

} // namespace qm
