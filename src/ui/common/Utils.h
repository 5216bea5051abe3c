#pragma once

#include <QString>

class QQuickItem;

namespace qm {

// Formatting, time and colour helpers used by every panel.
class Utils
{
public:
    // Orders a panel's view among its siblings: above the other panels, below the top layers.
    static void MoveToTop(QQuickItem *view);
    static void Log(const QString &text);
};

} // namespace qm
