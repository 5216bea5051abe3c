#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"
#include "ui/widgets/ColorInput.h"

namespace qm {



// The colour picker shared by every designer: a grid of random colours, a hex code field and
// a sample. OK writes the sample into the swatch it was opened on and tells the designers
// (colorsEdited); each visible designer then reads its swatches back.
class RandomColorSelector : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(RandomColorSelector)
    Q_PROPERTY(QVariantList colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(QString hexCode READ hexCode WRITE setHexCode NOTIFY hexCodeChanged)
    Q_PROPERTY(QColor sampleColor READ sampleColor NOTIFY sampleChanged)
    Q_PROPERTY(bool sampleShown READ sampleShown NOTIFY sampleChanged)
    Q_PROPERTY(bool okShown READ okShown NOTIFY sampleChanged)
    Q_PROPERTY(QString title READ title NOTIFY referenceChanged)
public:
    // A grid cell's pitch in view units; the grid holds as many whole cells as fit.
    static constexpr double cellPitch = 105;

    // Opens the picker on a swatch.
    void Init(ColorInput *referenceColor);
    Q_INVOKABLE void CreateRandomColors();
    Q_INVOKABLE void ShowColor(const QColor &col);
    Q_INVOKABLE void ColorSelected(const QColor &col) { ShowColor(col); }
    // Bound to changes of the hex field.
    Q_INVOKABLE void CheckCode();
    Q_INVOKABLE void ClickOK();
    Q_INVOKABLE void Close();
    // Empties the grid, so the next opening rolls new colours (the designers call it on close).
    Q_INVOKABLE void DestroyContent();
    // The view reports the grid's size.
    Q_INVOKABLE void SetGridSize(double width, double height);

    static int CellCount(double width, double height);

    ColorInput *referenceColor() const { return m_reference; }
    QVariantList colors() const { return m_colors; }
    QString hexCode() const { return m_hexCode; }
    void setHexCode(const QString &code);
    QColor sampleColor() const { return m_sample; }
    bool sampleShown() const { return m_sampleShown; }
    bool okShown() const { return m_okShown; }
    QString title() const;

    // Tests: closed, empty grid, no swatch.
    static void ResetForTests();

signals:
    // A swatch was changed by the picker or by its random action: visible designers redraw.
    void colorsEdited();
    void colorsChanged();
    void hexCodeChanged();
    void sampleChanged();
    void referenceChanged();

private:
    RandomColorSelector() = default;
    void setSample(const QColor &c, bool shown);

    QPointer<ColorInput> m_reference;
    QVariantList m_colors;
    QString m_hexCode;
    QColor m_sample = Qt::black;
    bool m_sampleShown = false;
    bool m_okShown = false;
    double m_gridWidth = 420;
    double m_gridHeight = 315;
};

} // namespace qm
