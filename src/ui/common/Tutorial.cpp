#include "ui/common/Tutorial.h"

namespace qm {

Tutorial *Tutorial::instance()
{
    static Tutorial *s = new Tutorial();
    current = s;
    return s;
}

} // namespace qm
