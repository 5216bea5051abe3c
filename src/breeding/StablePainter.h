#pragma once

#include <functional>

#include <QColor>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/widgets/ColorInput.h"

namespace qm {

class Navigator;

// The stables' paint as stored: pattern 0 unpainted, 1 plain, 2 and up a banner; colours 0xRRGGBB.
struct StablePaint
{
    int pattern = 0;
    int col1 = 0, col2 = 0, col3 = 0, col4 = 0;
};

// The stable painter: a paint pattern and four colours previewed live on the stalls, kept for
// one token. It works on the stables through the wiring: `storedPaint` reads the stables' paint,
// `repaintRequested` previews on the stalls, `paintStored` hands over what the server kept.
class StablePainter : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(StablePainter)
    Q_PROPERTY(QStringList patterns READ patterns CONSTANT)
    Q_PROPERTY(int pattern READ pattern NOTIFY patternChanged)
    Q_PROPERTY(qm::ColorInput *col1 READ col1 CONSTANT)
    Q_PROPERTY(qm::ColorInput *col2 READ col2 CONSTANT)
    Q_PROPERTY(qm::ColorInput *col3 READ col3 CONSTANT)
    Q_PROPERTY(qm::ColorInput *col4 READ col4 CONSTANT)
public:
    // One entry per stall picture: plain paint, then the banners 2 .. 7.
    static constexpr int kPatternCount = 7;

    std::function<StablePaint()> storedPaint;

    static void Register(Navigator *nav);

    Q_INVOKABLE void Init();
    Q_INVOKABLE void SetUiValues();
    Q_INVOKABLE void UpdateColors();
    // The drop-down's choice (index; pattern = index + 1), previewed at once.
    Q_INVOKABLE void SelectPattern(int index);
    Q_INVOKABLE void ClickOK();
    void ConfirmToken();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void Hide();

    QStringList patterns() const;
    int pattern() const { return m_pattern; }
    ColorInput *col1() { return &m_col1; }
    ColorInput *col2() { return &m_col2; }
    ColorInput *col3() { return &m_col3; }
    ColorInput *col4() { return &m_col4; }
    // The paint the controls stand for now.
    StablePaint chosenPaint() const;

    void ResetForTests();

signals:
    void patternChanged();
    // Preview this paint on every stall.
    void repaintRequested(int pattern, int col1, int col2, int col3, int col4);
    // The server kept this paint.
    void paintStored(int pattern, int col1, int col2, int col3, int col4);

private:
    StablePainter();
    void setPattern(int index);
    void paintReturned(const Json &j);

    int m_pattern = -1;
    ColorInput m_col1, m_col2, m_col3, m_col4;
};

} // namespace qm
