#include "core/protocol/FirmwareVersion.h"

namespace core::protocol {

namespace {
// The digit character of a byte; bytes above 9 compare above every digit, as
// their characters would.
int digitCharacter(int value) {
    return '0' + value;
}
} // namespace

std::string FirmwareVersion::text() const {
    std::string result;
    result += static_cast<char>(digitCharacter(major));
    result += '.';
    result += static_cast<char>(digitCharacter(minor));
    return result;
}

bool FirmwareVersion::atLeast(int requiredMajor, int requiredMinor) const {
    const int have = digitCharacter(major);
    const int need = digitCharacter(requiredMajor);
    return have > need || (have == need && digitCharacter(minor) >= digitCharacter(requiredMinor));
}

} // namespace core::protocol
