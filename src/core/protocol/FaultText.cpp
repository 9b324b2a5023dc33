/*
 * Renders the 32-bit scanner fault word as text, either as a list of strings or as one detailed
 * block. A single table indexed by bit number holds both wordings for each bit. Every public
 * function walks bits 1 to 31 in rising order through it, so the list and detailed forms name the
 * same bits in the same order. Bit 0 has an empty entry and is never reported; bit 7 also adds a
 * leading critical-error line.
 */
#include "core/protocol/FaultText.h"

#include <array>
#include <string_view>

namespace core::protocol {

namespace {

// The two wordings of one bit: the fault-list line and the tab-separated, newline-ended detailed
// line.
struct BitTexts {
    std::string_view listLine;
    std::string_view detailLine;
};

// Index = bit number. The detailed-status wordings differ from the list's in
// places (no colon after bits 11 and 12, "Upper block EPROM"); both are the
// scanners' established texts and are kept exactly.
constexpr std::array<BitTexts, 32> bitTexts{{
    {"", ""},
    {"bit 1      Instruction Execution Error", "bit 1:\tInstruction Execution Error\n"},
    {"bit 2      Flash CRC Error", "bit 2:\tFlash CRC Error\n"},
    {"bit 3      EEPROM Read Error", "bit 3:\tEEPROM Read Error\n"},
    {"bit 4      EEPROM Write Error", "bit 4:\tEEPROM Write Error\n"},
    {"bit 5      CPU RAM Error", "bit 5:\tCPU RAM Error\n"},
    {"bit 6      SRAM Error", "bit 6:\tSRAM Error\n"},
    {"bit 7      Critical Error", "bit 7:\tCritical Error\n"},
    {"bit 8      Upper Block EEPROM CRC Error", "bit 8:\tUpper block EPROM CRC Error\n"},
    {"bit 9      Addressing Error-SRAM", "bit 9:\tAddressing Error-SRAM\n"},
    {"bit 10    Clock Timing Error", "bit 10:\tClock Timing Error\n"},
    {"bit 11    Hi/Low Gain Error", "bit 11\tHi/Low Gain Error\n"},
    {"bit 12    Shutter Check Fail", "bit 12\tShutter Check Fail\n"},
    {"bit 13    Flame Relay Ground Circuit Error", "bit 13:\tFlame Relay Ground Circuit Error\n"},
    {"bit 14    Interrupt Execution Error", "bit 14:\tInterrupt Execution Error\n"},
    {"bit 15    A/D Error", "bit 15:\tA/D Error\n"},
    {"bit 16    DC Flame Signal Error", "bit 16:\tDC Flame Signal Error\n"},
    {"bit 17    Hi Neg Analog Power Error", "bit 17:\tHi Neg Analog Power Error\n"},
    {"bit 18    Low Neg Analog Power Error", "bit 18:\tLow Neg Analog Power Error\n"},
    {"bit 19    Over-temp Warning", "bit 19:\tOver-temp Warning\n"},
    {"bit 20    Under-temp Error", "bit 20:\tUnder-temp Error\n"},
    {"bit 21    Program Execution Error", "bit 21:\tProgram Execution Error\n"},
    {"bit 22    Remote File Select Error", "bit 22:\tRemote File Select Error\n"},
    {"bit 23    Relay Error", "bit 23:\tRelay Error\n"},
    {"bit 24    Thermal Fuse Fault", "bit 24:\tThermal Fuse Fault\n"},
    {"bit 25    FW Re-program Fault", "bit 25:\tFW Re-program Fault\n"},
    {"bit 26    EEPROM Write Timeout Error", "bit 26:\tEEPROM Write Timeout Error\n"},
    {"bit 27    Serial File Select Error", "bit 27:\tSerial File Select Error\n"},
    {"bit 28    High AC Offset Error", "bit 28:\tHigh AC Offset Error\n"},
    {"bit 29    Low AC Offset Error", "bit 29:\tLow AC Offset Error\n"},
    {"bit 30    Critical Memory Access Fault", "bit 30:\tCritical Memory Access Fault\n"},
    {"bit 31    Over Temperature Lock Out Fault", "bit 31:\tOver Temperature Lock Out Fault\n"},
}};

bool bitSet(uint32_t word, int bit) {
    return ((word >> bit) & 1u) != 0;
}

} // namespace

std::string faultBitLine(int bit) {
    // Guards the table index; bit 0 falls here too, since its entry is empty.
    if (bit < 1 || bit > 31) {
        return {};
    }
    return std::string(bitTexts[static_cast<std::size_t>(bit)].listLine);
}

std::vector<std::string> faultLines(uint32_t faultWord) {
    std::vector<std::string> lines;
    // The summary line comes first, and bit 7's own line still follows in the loop: 0x80 gives
    // "Critical Error Detected" then "bit 7      Critical Error".
    if ((faultWord & FAULT_CRITICAL) != 0) {
        lines.emplace_back("Critical Error Detected");
    }
    // Starts at 1, so a word of 1 yields no line at all.
    for (int bit = 1; bit < 32; ++bit) {
        if (bitSet(faultWord, bit)) {
            lines.push_back(faultBitLine(bit));
        }
    }
    return lines;
}

std::vector<std::string> faultList(uint32_t faultWord) {
    // Only an exact zero gets the no-fault line; faultLines would return nothing for it.
    if (faultWord == 0) {
        return {"No Scanner Faults"};
    }
    return faultLines(faultWord);
}

std::string detailedFaultText(uint32_t faultWord) {
    std::string text;
    if ((faultWord & FAULT_CRITICAL) != 0) {
        text += "Critical Error(s) Detected\n";
    }
    for (int bit = 1; bit < 32; ++bit) {
        // Word 0x6 appends the bit 1 and bit 2 lines, each already ending in a newline.
        if (bitSet(faultWord, bit)) {
            text += bitTexts[static_cast<std::size_t>(bit)].detailLine;
        }
    }
    return text;
}

} // namespace core::protocol
