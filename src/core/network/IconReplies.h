#pragma once
// What one scanner's replies have told its icon: the last status record, the
// file and signal data of the status-with-data replies, and the identity page
// with the serial number. A reply that does not fit is left out, so what was
// known before stays.
#include "core/protocol/IdentityPage.h"
#include "core/protocol/StatusRecord.h"
#include "core/protocol/StatusWithData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace core::network {

class IconReplies {
public:
    // A status reply (44 bytes): the active file's status.
    void takeStatus(std::span<const uint8_t> reply);
    // A status-with-data reply: the viewed file's status (192 bytes) or, with
    // `withSignal`, the flame signal samples as well (450 bytes).
    void takeStatusData(std::span<const uint8_t> reply, bool withSignal);
    // An identity page; taken only from the scanner at `address`. True when
    // taken.
    bool takeIdentity(std::span<const uint8_t> reply, uint8_t address);

    bool statusKnown() const { return statusKnown_; }
    const core::protocol::StatusRecord& status() const { return status_; }
    // The last status-with-data replies (192 and 450 bytes); empty until one came.
    const std::optional<core::protocol::StatusWithData>& fileData() const { return fileData_; }
    const std::optional<core::protocol::StatusWithData>& signalData() const { return signalData_; }
    const std::array<uint8_t, core::protocol::DATA_FILE_RECORD_SIZE>& fileRecord() const {
        return fileRecord_;
    }
    bool viewedFileIsActive() const { return viewedFileIsActive_; }
    // The status record for the detailed status window: when it shows another
    // file than the active one, that file's index, gain, threshold, frequency,
    // bandwidth and flags in place of the active file's. The icon's own copy
    // is left alone, so its bar and its file letter keep showing the truth.
    core::protocol::StatusRecord detailedStatusRecord() const;

    const std::optional<core::protocol::IdentityPage>& identity() const { return identity_; }
    // 0 while not known.
    uint32_t serialNumber() const { return serial_; }
    // 1 to 4 from the serial number; 0 while not known.
    int model() const;

    // The reason text for status byte 29, and the scanner's last first-out
    // text (from the identity page for firmware 5.7 and later).
    std::string reasonText() const;
    std::string firstOutText() const;

private:
    bool statusKnown_ = false;
    core::protocol::StatusRecord status_;
    std::optional<core::protocol::StatusWithData> fileData_;
    std::optional<core::protocol::StatusWithData> signalData_;
    std::array<uint8_t, core::protocol::DATA_FILE_RECORD_SIZE> fileRecord_{};
    uint8_t dataFileIndex_ = 0;
    bool viewedFileIsActive_ = true;

    std::optional<core::protocol::IdentityPage> identity_;
    uint32_t serial_ = 0;
};

} // namespace core::network
