#pragma once

class QQmlEngine;

namespace qm {

// The whole program start: options, services, the window and the event loop.
int AppMain(int argc, char **argv);

// Makes an engine ready for the game's views: the module's import path and the picture provider.
// The app and every test that loads QML call it.
void PrepareEngine(QQmlEngine &engine);

} // namespace qm
