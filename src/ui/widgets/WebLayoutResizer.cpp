#include "ui/widgets/WebLayoutResizer.h"

namespace qm {

void WebLayoutResizer::SizeWindows()
{
    // Until the tall-screen split exists the race view takes the whole window.
    isTall = false;
}

} // namespace qm
