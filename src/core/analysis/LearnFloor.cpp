/*
 * Maps the hardware byte's high nibble to the learn floor; nibbles 3 to 15 keep the previous
 * floor.
 */
#include "core/analysis/LearnFloor.h"

namespace core::analysis {

int learnFloor(std::uint8_t hardwareByte, int previousFloor) {
    switch (hardwareByte >> 4) {
    case 0:
        return -36;
    case 1:
        return -48;
    case 2:
        return -54;
    default:
        return previousFloor;
    }
}

} // namespace core::analysis
