#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qm {

// Splits a tall window between the race view (the 16:9 band at the top) and the chat (the rest);
// a wide window is all race view. The main scene reports its size on every resize and lays its
// layers out from `tall` and `midpoint`.
class WebLayoutResizer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool tall READ tall NOTIFY layoutChanged)
    Q_PROPERTY(double midpoint READ midpointValue NOTIFY layoutChanged)
public:
    static WebLayoutResizer *instance();
    static WebLayoutResizer *create(QQmlEngine *, QJSEngine *);
    static inline WebLayoutResizer *current = nullptr;

    static inline bool isTall = false;
    static inline double width = 0;
    // Fraction of the window height below the race band (0 when not tall).
    static inline double midpoint = 0;

    // Taller than 4:3 (height / width above 0.75).
    static bool IsTall(double w, double h) { return w > 0 && h / w > 0.75; }
    // 1 - 0.5625 * w / h: what is left below a 16:9 band at the top.
    static double Midpoint(double w, double h) { return h > 0 ? 1.0 - 0.5625 * w / h : 0; }

    // Sizes from the last reported window; called once when the main scene starts.
    static void SizeWindows();
    // The main scene's size changed.
    Q_INVOKABLE void SizeWindows(double w, double h);

    bool tall() const { return isTall; }
    double midpointValue() const { return midpoint; }

    static void ResetForTests();

signals:
    // The split changed (tall or not, or the midpoint moved).
    void layoutChanged();
    // The window turned tall or wide.
    void tallChanged(bool tall);

private:
    WebLayoutResizer() = default;
    double m_w = 0, m_h = 0;
};

} // namespace qm
