/*
 * A single table, created on first call and shared by every caller.
 */
#include "gui/app/Intervals.h"

namespace gui::app {

Intervals& intervals() {
    static Intervals table;
    return table;
}

} // namespace gui::app
