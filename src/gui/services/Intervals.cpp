/*
 * A single shared Intervals table, built with its defaults on first use.
 */
#include "gui/services/Intervals.h"

namespace gui::services {

Intervals& intervals() {
    static Intervals table;
    return table;
}

} // namespace gui::services
