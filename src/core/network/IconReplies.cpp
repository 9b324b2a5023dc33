/*
 * Keeps what one scanner's replies told its icon. Each take call parses the reply and changes
 * nothing when the parse fails or the reply does not fit, so earlier values stay. The
 * detailed-status, model and text getters build their results from the stored status, file record
 * and identity page.
 */
#include "core/network/IconReplies.h"

#include "core/protocol/FirstOutList.h"
#include "core/protocol/ReasonText.h"
#include "core/protocol/SerialNumber.h"

#include <algorithm>

namespace core::network {

using core::protocol::IdentityPage;
using core::protocol::StatusRecord;
using core::protocol::StatusWithData;

// A plain status reply always describes the active file, so the viewed file is marked active
// again.
void IconReplies::takeStatus(std::span<const uint8_t> reply) {
    if (const auto record = StatusRecord::fromBytes(reply)) {
        status_ = *record;
        statusKnown_ = true;
        viewedFileIsActive_ = true;
    }
}

void IconReplies::takeStatusData(std::span<const uint8_t> reply, bool withSignal) {
    const auto data = StatusWithData::fromBytes(reply);
    // A reply whose signal data does not match the request is dropped, e.g. a reply without signal
    // samples taken as a signal read.
    if (!data || data->hasSignalData() != withSignal) {
        return;
    }
    if (withSignal) {
        signalData_ = data;
        // The file data is cut from the first FILE_STATUS_SIZE bytes of the signal reply, so
        // fileData() stays current while only the signal is polled.
        fileData_ = StatusWithData::fromBytes(data->bytes().first(core::protocol::FILE_STATUS_SIZE));
    } else {
        fileData_ = data;
    }
    status_ = data->status();
    statusKnown_ = true;
    const auto record = data->fileRecordBytes();
    std::copy(record.begin(), record.end(), fileRecord_.begin());
    dataFileIndex_ = data->fileIndex();
    // When this is false, detailedStatusRecord() swaps in the stored file index and record bytes.
    viewedFileIsActive_ = data->fileIsActive();
}

bool IconReplies::takeIdentity(std::span<const uint8_t> reply, uint8_t address) {
    const auto page = IdentityPage::fromBytes(reply);
    // A page naming another address is rejected, and identity and serial keep their old values.
    if (!page || page->address() != address) {
        return false;
    }
    identity_ = page;
    serial_ = page->serialNumber();
    return true;
}

StatusRecord IconReplies::detailedStatusRecord() const {
    StatusRecord record = status_;
    // When the active file is viewed, the status already holds these setpoints, so they are
    // replaced only for another file.
    if (!viewedFileIsActive_) {
        using namespace core::protocol;
        record.bytes[STATUS_ACTIVE_FILE] = dataFileIndex_;
        record.bytes[STATUS_GAIN] = fileRecord_[4];
        record.bytes[STATUS_THRESHOLD] = fileRecord_[0];
        record.bytes[STATUS_FLICKER_FREQUENCY] = fileRecord_[2];
        record.bytes[STATUS_FLICKER_BANDWIDTH] = fileRecord_[3];
        record.bytes[STATUS_FILE_FLAGS] = fileRecord_[5];
    }
    return record;
}

int IconReplies::model() const {
    // A serial of 0 means no page with a serial yet, so the model is 0 instead of being derived
    // from it.
    return serial_ != 0 ? core::protocol::modelFromSerial(serial_) : 0;
}

std::string IconReplies::reasonText() const {
    return core::protocol::reasonText(status_.reasonCode());
}

std::string IconReplies::firstOutText() const {
    // Before any page arrives, a default-constructed page is passed along with the reason code.
    const IdentityPage page = identity_.value_or(IdentityPage{});
    return core::protocol::lastFirstOutText(page.bytes, status_.reasonCode());
}

} // namespace core::network
