#pragma once

namespace qm {

// Sizes the race view and the panels to the window; on a tall screen the race view and chat
// share it.
class WebLayoutResizer
{
public:
    static inline bool isTall = false;
    static void SizeWindows();
};

} // namespace qm
