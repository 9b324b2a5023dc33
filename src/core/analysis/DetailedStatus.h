#pragma once
// The detailed status of one scanner: the 28 lines of the "Detailed Status"
// window, its printout and `sptctl detailed-status`, and the fault text its
// "View Faults" button shows. The window draws them; this decides them.
#include "core/protocol/FirmwareVersion.h"
#include "core/protocol/IdentityPage.h"
#include "core/protocol/StatusRecord.h"
#include "core/protocol/StatusWithData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core::analysis {

inline constexpr std::size_t DETAILED_STATUS_LINES = 28;
// The line "Address = %d": the printout leaves a blank line before it.
inline constexpr std::size_t DETAILED_STATUS_ADDRESS_LINE = 3;

struct DetailedStatusInput {
    std::string scannerName;
    // The identity page, once the icon has read one: model name, serial
    // number, firmware and product code come from it.
    std::optional<protocol::IdentityPage> identity;
    // The status record as the icon hands it over (with the shown file's
    // setpoints put in when that is not the active file) and the shown file's
    // record.
    protocol::StatusRecord status;
    std::array<uint8_t, protocol::DATA_FILE_RECORD_SIZE> fileRecord{};
    // 1 to 4 (4 is the 3+, which measures its input voltage and current).
    int model = 0;
    bool shownFileIsActive = true;
};

struct DetailedStatusLine {
    std::string text;
    // Drawn grey: a value this model does not measure.
    bool grey = false;
};

using DetailedStatusLines = std::array<DetailedStatusLine, DETAILED_STATUS_LINES>;

// The lines in their order, without padding. The smoothing value exists from
// firmware 5.6 on; before it (or while the firmware is not known) its line is
// empty, so that every other line keeps its place.
DetailedStatusLines detailedStatusLines(const DetailedStatusInput& input);

// "View Faults": "Scanner Name:  <name> \n \n" and the fault word in the
// detailed-status wording; "No Faults Detected" for a word of 0.
std::string detailedStatusFaultText(const std::string& scannerName, uint32_t faultWord);

// The printout: the lines with a blank line before "Address = %d"; with
// faults set a second page of the fault text, tabs as spaces and each line
// cut at 127 characters, the pages marked "1 of 2" and "2 of 2" at their foot.
struct DetailedStatusPage {
    std::vector<std::string> lines;
    std::string footer;
};
std::vector<DetailedStatusPage> detailedStatusPrintout(const DetailedStatusLines& lines,
                                                       const std::string& scannerName, uint32_t faultWord);

} // namespace core::analysis
