// Scanner replies are outside bytes: every decoder must take any bytes of any
// length without reading past them.
#include "core/protocol/DeviceReplies.h"
#include "core/protocol/FaultText.h"
#include "core/protocol/FirstOutList.h"
#include "core/protocol/IdentityPage.h"
#include "core/protocol/ReasonText.h"
#include "core/protocol/RequestTable.h"
#include "core/protocol/StatusRecord.h"
#include "core/protocol/StatusWithData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using namespace core::protocol;

namespace {

// Writes to a volatile cannot be dropped, so the accessors whose values land here are still called
// on the fuzzed bytes.
volatile double valueSink = 0;

// Runs every numeric and text accessor of a decoded status record, so each one reads from bytes
// the fuzzer chose. Floating values go to valueSink. The file letter is added as an integer, along
// with the lengths of the texts, to form the returned sum.
std::size_t consume(const StatusRecord& status) {
    valueSink = status.flickerDb() + status.dcSignalDb() + status.acSignalDb() + status.gain() +
                status.thresholdDisplayDb() + status.maxAutoGain() + status.inputVoltage() +
                status.inputCurrent() + status.signalScaleBottom();
    return status.activeFileLetter() + status.temperatureText().size() +
           reasonText(status.reasonCode()).size() + faultList(status.faultWord()).size() +
           detailedFaultText(status.faultWord()).size();
}

} // namespace

// Every decoder gets the same bytes. Each returns an optional, and only a decoded value has its
// accessors exercised, so refused input ends with nothing read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    volatile std::size_t sink = 0;
    if (const auto status = StatusRecord::fromBytes(bytes)) {
        // The sum goes into a volatile so the work behind it stays.
        sink = sink + consume(*status);
    }
    if (const auto withData = StatusWithData::fromBytes(bytes)) {
        sink = sink + withData->fileIndex() + withData->spectrumDb()[0] + withData->signalSamples().size() +
               consume(withData->status());
    }
    if (const auto page = IdentityPage::fromBytes(bytes)) {
        sink = sink + page->serialNumber() + page->iconTitle().size() + page->productCodeText().size() +
               page->partNumber().size() + page->firmware().text().size();
        // The settings decoders take the page's bytes as a fixed-extent span of
        // SETTINGS_IMAGE_SIZE.
        const std::span<const uint8_t, SETTINGS_IMAGE_SIZE> image(page->bytes);
        sink = sink + firstOutList(image).text.size() + lastFirstOutText(image, page->bytes[29]).size();
    }
    if (const auto name = deviceNameFromReply(bytes)) {
        sink = sink + name->size();
    }
    if (const auto passcode = passcodeFromReply(bytes)) {
        sink = sink + passcodeText(*passcode).size();
    }
    // passcodeDigitPairs takes text, so the same bytes, zero bytes included, are copied into a
    // string.
    const std::string text(bytes.begin(), bytes.end());
    if (const auto pairs = passcodeDigitPairs(text)) {
        sink = sink + (*pairs)[0] + (*pairs)[1] + (*pairs)[2];
    }
    if (const auto request = requestKindOf(bytes)) {
        sink = sink + static_cast<std::size_t>(request->replyLength);
    }
    return 0;
}
