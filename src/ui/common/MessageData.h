#pragma once

#include <functional>

#include <QString>

namespace qm {

// One queued message of the dialog: texts, up to two buttons and their actions.
struct MessageData
{
    using buttonDelegate = std::function<void()>;

    QString header;
    QString body;
    QString button1Text;
    QString button2Text;
    QString icon; // the server's message code
    bool forceCentered = false;
    // Button 2 is the default, not button 1 (a question whose yes cannot be undone).
    bool noDefaultButton = false;
    buttonDelegate initCallback;
    buttonDelegate button1Func;
    buttonDelegate button2Func;
};

} // namespace qm
