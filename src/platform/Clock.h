#pragma once

#include <cstdint>

namespace qm {

// The device clock. Tests freeze it and move it by hand.
class Clock
{
public:
    static int64_t nowMs();           // Unix time in milliseconds
    static double sinceStartSeconds(); // real time since the program started
    static void setFixed(int64_t unixMs); // tests: freeze the clock at this time
    static void advanceMs(int64_t ms);    // tests: move a frozen clock
    static void useSystem();
    static bool isFixed();
};

} // namespace qm
