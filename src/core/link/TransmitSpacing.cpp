/*
 * The shared spacing is a function-local static, built once on first call with a 10 ms gap.
 */
#include "core/link/TransmitSpacing.h"

namespace core::link {

TransmitSpacing& TransmitSpacing::programWide() {
    static TransmitSpacing spacing(std::chrono::milliseconds(10));
    return spacing;
}

} // namespace core::link
