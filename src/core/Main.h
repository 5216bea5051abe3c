#pragma once

namespace qm {

// The start of the main scene: size the panels, open the first view, show waiting notices.
struct Main
{
    static void Start();
};

} // namespace qm
