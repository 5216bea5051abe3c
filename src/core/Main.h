#pragma once

#include <functional>

namespace qm {

// The start of the main scene: size the panels, open the first view, show waiting notices.
struct Main
{
    // The first views, set by the race view and the stables when they are built.
    static inline std::function<void()> openRaces;
    static inline std::function<void()> openStables;

    static void Start();
};

} // namespace qm
