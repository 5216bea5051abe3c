#pragma once

namespace qm {

// The whole program start: options, services, the window and the event loop.
int AppMain(int argc, char **argv);

} // namespace qm
