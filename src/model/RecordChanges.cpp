/*
 * Makes the shared announcer on first use and never deletes it.
 */
#include "model/RecordChanges.h"

namespace qm {

RecordChanges *RecordChanges::instance()
{
    static RecordChanges *s = new RecordChanges();
    return s;
}

} // namespace qm
