/*
 * Simulates one scanner answering bus requests. It holds a settings image built from factory
 * settings, a name, passcodes, counters and a signal model seeded from serial and address. handle
 * discards requests that are silenced, restarting, of the wrong length, for another address or
 * counted as missed. It then dispatches by kind: reads build frames from the image and the signal
 * model, and writes change the image and return acknowledgements. Whether the flame is on is
 * derived from the requested flame and the stopping faults. Each change that can turn it off
 * passes through updateFlame, which records the off transition exactly once.
 */
#include "sim/Scanner.h"

#include "core/protocol/CommandSet.h"
#include "core/protocol/Conversions.h"
#include "core/protocol/FaultText.h"
#include "core/settings/ActiveFileBlock.h"
#include "sim/FactorySettings.h"
#include "sim/FirstOutStore.h"

#include <algorithm>

namespace sim {

namespace {

using namespace core::protocol;
using core::settings::ActiveFileBlock;
using core::settings::SettingsImage;

// Faults that stop the flame relay whatever the flame does.
constexpr uint32_t FAULT_LOCK_OUT = 1u << 31;
constexpr uint32_t FAULT_UNDER_TEMPERATURE = 1u << 20;
// Any of these bits in the fault word makes flameOn false, whatever was requested.
constexpr uint32_t FLAME_STOPPING_FAULTS = FAULT_CRITICAL | FAULT_LOCK_OUT;

// Compared with a strict >, so 96 °C sets over-temperature, 101 °C critical and 106 °C lock-out.
constexpr int WARNING_TEMPERATURE = 95;
constexpr int CRITICAL_TEMPERATURE = 100;
constexpr int LOCK_OUT_TEMPERATURE = 105;
constexpr int UNDER_TEMPERATURE = -40;

// Only the low two bits of the active-file byte select the file; the rest are kept apart.
constexpr uint8_t ACTIVE_FILE_MASK = 0x03;
// Byte 64 bit 5 and the remote-file-select variant (byte 63, bits 4 to 7)
// describe the scanner itself; a written page never changes them.
constexpr uint8_t SCANNER_ACTIVE_FILE_BITS = 0x20;
constexpr uint8_t SCANNER_REMOTE_SELECT_BITS = 0xF0;

// A 24 V supply on a model 3+ scanner: (5 - 133 x 5 / 256) x 10.
constexpr uint8_t INPUT_VOLTAGE_24V = 133;
constexpr int16_t SHUTTER_RESULTS = 100;
constexpr int16_t MAX_SOLAR_GAIN = 120;
constexpr uint8_t COUNT_THRESHOLD = 3 * 7;

// All four are set together in the status flags while the flame is on, and all are clear
// otherwise.
constexpr uint8_t ALL_LOGIC_PASSED =
    STATUS_FLAG_RAIL_PASSED | STATUS_FLAG_MAINS_PASSED | STATUS_FLAG_FLAME_PASSED | STATUS_FLAG_SOLAR_PASSED;

// Model 3 gives 0x10, model 4 gives 0x20, and every other model 0; the value goes into the status
// record and selects the signal scale.
uint8_t hardwareByte(int model) {
    switch (model) {
    case 3:
        return 0x10;
    case 4:
        return 0x20;
    default:
        return 0x00;
    }
}

template <std::size_t N> Frame frameOf(const std::array<uint8_t, N>& bytes) {
    return Frame(bytes.begin(), bytes.end());
}

// Requests for a file index at or above FILE_COUNT get no reply.
bool validFile(uint8_t file) {
    return file < SettingsImage::FILE_COUNT;
}

} // namespace

// The passcode keeps the serial's low six digits: serial 123456 gives {12, 34, 56}, and 1234567
// gives {23, 45, 67}.
Scanner::Scanner(const ScannerSetup& setup, Clock::duration restartTime)
    : image_(factorySettings(setup)), signals_(setup.serial * 2654435761u + setup.address),
      restartTime_(restartTime) {
    // Erased flash: a name that reads as empty.
    name_.fill(0xFF);
    // The factory passcode is the serial number's six digits.
    defaultPasscode_ = {static_cast<uint8_t>(setup.serial / 10000 % 100),
                        static_cast<uint8_t>(setup.serial / 100 % 100),
                        static_cast<uint8_t>(setup.serial % 100)};
    activePasscode_ = defaultPasscode_;
    counters_.maxSolarGain = MAX_SOLAR_GAIN;
    counters_.countThreshold = COUNT_THRESHOLD;
}

// The last field is true for any model but 4, and for model 4 only with Bluetooth.
ScannerSetup Scanner::setup() const {
    return {address(), serial(), image_.firmware(), image_.isSbProduct(),
            image_.model() != 4 || image_.hasBluetooth()};
}

bool Scanner::flameOn() const {
    return flameRequested_ && (image_.faultCode() & FLAME_STOPPING_FAULTS) == 0;
}

uint8_t Scanner::activeFile() const {
    return image_.activeFile() & ACTIVE_FILE_MASK;
}

int Scanner::scaleBottomDb() const {
    return signalScaleBottom(hardwareByte(image_.model()));
}

bool Scanner::hasName() const {
    return image_.model() == 4;
}

// Bluetooth is only offered on model 4, and then only when the image says so.
bool Scanner::hasBluetooth() const {
    return hasName() && image_.hasBluetooth();
}

// Seals the CRC in a copy, leaving image_ itself unsealed.
SettingsImage Scanner::settings() const {
    SettingsImage image = image_;
    image.sealCrc();
    return image;
}

// Acts only on an on-to-off transition. The reason is critical when a stopping fault caused it,
// and the last set reason otherwise. A first-out entry is written only from firmware 5.7 on, with
// the fault word attached only when critical; the flame-out counter is counted every time.
void Scanner::updateFlame(bool wasOn) {
    if (!wasOn || flameOn()) {
        return;
    }
    const uint32_t faults = image_.faultCode();
    const bool critical = (faults & FLAME_STOPPING_FAULTS) != 0;
    const uint8_t reason = critical ? REASON_CRITICAL_FAULT : reason_;
    if (image_.firmwareAtLeast(5, 7)) {
        appendFirstOut(image_, firstOutCodeForReason(reason), critical ? faults : 0);
    }
    countFlameOut(counters_, reason);
}

void Scanner::setFlame(bool on) {
    const bool wasOn = flameOn();
    flameRequested_ = on;
    updateFlame(wasOn);
}

void Scanner::setFaultWord(uint32_t word) {
    const bool wasOn = flameOn();
    image_.setFaultCode(word);
    updateFlame(wasOn);
}

void Scanner::setReason(uint8_t code) {
    reason_ = code;
}

// Over- and under-temperature are recomputed on each call, while critical and lock-out are only
// added. After 110 °C then 20 °C, over-temperature clears but critical and lock-out remain, so the
// flame stays off. The minimum is tracked only when the image has one.
void Scanner::setTemperature(int celsius) {
    temperature_ = std::clamp(celsius, -128, 127);
    const auto reading = static_cast<int8_t>(temperature_);
    if (temperature_ > image_.maxTemperature()) {
        image_.setMaxTemperature(reading);
    }
    if (const auto minimum = image_.minTemperature(); minimum && temperature_ < *minimum) {
        image_.setMinTemperature(reading);
    }
    uint32_t faults = image_.faultCode() & ~(FAULT_OVER_TEMPERATURE | FAULT_UNDER_TEMPERATURE);
    if (temperature_ > WARNING_TEMPERATURE) {
        faults |= FAULT_OVER_TEMPERATURE;
    }
    if (temperature_ < UNDER_TEMPERATURE) {
        faults |= FAULT_UNDER_TEMPERATURE;
    }
    // Critical and lock-out faults stay until cleared; cooling down does not
    // undo them.
    if (temperature_ > CRITICAL_TEMPERATURE) {
        faults |= FAULT_CRITICAL;
    }
    if (temperature_ > LOCK_OUT_TEMPERATURE) {
        faults |= FAULT_LOCK_OUT;
    }
    setFaultWord(faults);
}

std::array<uint8_t, STATUS_RECORD_SIZE> Scanner::statusRecord() {
    const core::settings::FileRecord file = image_.fileRecord(activeFile());
    const bool flame = flameOn();
    StatusFields fields;
    fields.address = address();
    fields.activeFile = activeFile();
    fields.levels = signals_.levels(flame);
    // With automatic gain the code comes from the signal model; otherwise it is the file's manual
    // gain.
    fields.gainCode = file.automaticGain() ? signals_.automaticGainCode() : file.manualGain();
    fields.thresholdCode = file.threshold();
    fields.flags = static_cast<uint8_t>((flame ? STATUS_FLAG_FLAME_ON | ALL_LOGIC_PASSED : 0) |
                                        (file.highGainChannel() ? STATUS_FLAG_HIGH_GAIN : 0) |
                                        (file.automaticGain() ? STATUS_FLAG_AUTO_GAIN : 0));
    fields.hardware = hardwareByte(image_.model());
    fields.faultWord = image_.faultCode();
    fields.temperature = static_cast<int8_t>(temperature_);
    fields.inputVoltage = image_.model() == 4 ? INPUT_VOLTAGE_24V : 0;
    fields.flickerFrequency = file.flickerFrequency();
    fields.flickerBandwidth = file.flickerBandwidth();
    fields.fileFlags = file.flags();
    fields.shutterResults = SHUTTER_RESULTS;
    fields.smoothing = image_.smoothing().value_or(0);
    fields.maxAutoGain = file.maxAutoGain();
    const bool stopped = (image_.faultCode() & FLAME_STOPPING_FAULTS) != 0;
    // While on, no reason is reported; after a stopping fault it is critical; otherwise it is
    // whatever setReason last stored.
    fields.reason = flame ? REASON_NONE : (stopped ? REASON_CRITICAL_FAULT : reason_);
    fields.counters = counters_;
    // Average frequency follows the active file's flicker frequency only while the flame is on,
    // and is 0 otherwise.
    fields.counters.averageFrequency = flame ? file.flickerFrequency() : 0;
    return encodeStatusRecord(fields);
}

// The order matters. Silence, restart and length are checked first. Address assignment is answered
// only when sent to the broadcast address. Every other kind must carry this scanner's own address.
// Only requests that pass all that use up requestsToMiss_.
Frame Scanner::handle(std::span<const uint8_t> request, RequestKind kind, Clock::time_point now) {
    if (silent_ || restarting(now) ||
        request.size() != static_cast<std::size_t>(requestInfo(kind).requestLength)) {
        return {};
    }
    if (kind == RequestKind::AssignAddress) {
        return request[0] == BROADCAST_ADDRESS ? assignAddress(request) : Frame{};
    }
    if (request[0] != address()) {
        return {};
    }
    if (requestsToMiss_ > 0) {
        --requestsToMiss_;
        return {};
    }
    switch (kind) {
    case RequestKind::ReadStatus:
        return readStatus();
    case RequestKind::ReadFile:
        return readFile(request);
    case RequestKind::ReadFileStatus:
        return readData(request, false);
    case RequestKind::ReadSignalData:
        return readData(request, true);
    case RequestKind::ReadFlickerData:
        return readFlickerData();
    case RequestKind::ReadName:
        return readName();
    case RequestKind::ReadBluetoothPasscode:
        return readPasscode(request);
    case RequestKind::ReadIdentity:
        return readIdentity();
    case RequestKind::TestCurrentOutput:
        return testCurrentOutput(request);
    case RequestKind::WriteName:
        return writeName(request);
    case RequestKind::SetBluetoothPasscode:
        // Setting or restoring the passcode gets no reply, and it sets restartUntil_ to now +
        // restartTime_.
        setPasscode(request, now);
        return {};
    case RequestKind::RestoreBluetoothPasscode:
        restorePasscode(now);
        return {};
    case RequestKind::WriteFile:
        return writeFile(request);
    case RequestKind::WriteConfigPage:
        return writeConfigPage(request);
    case RequestKind::AssignAddress:
        break;
    }
    return {};
}

Frame Scanner::readStatus() {
    return frameOf(statusRecord());
}

// The file index is byte 3; the block carries that file's record together with the current active
// file, the smoothing (0 when the image has none) and the model's gain code.
Frame Scanner::readFile(std::span<const uint8_t> request) {
    const uint8_t file = request[3];
    if (!validFile(file)) {
        return {};
    }
    ActiveFileBlock block;
    block.setAddress(address());
    block.setFunction(FUNCTION_READ);
    block.setSubCode(READ_FILE);
    block.setFile(file);
    block.setFileRecord(image_.fileRecord(file));
    block.setScannerAddress(address());
    block.setActiveFile(activeFile());
    block.setSmoothing(image_.smoothing().value_or(0));
    block.setAutomaticGainCode(signals_.automaticGainCode());
    block.sealCrc();
    return frameOf(block.bytes);
}

// The spectrum and flame signal follow the active file's flicker frequency, while the record
// returned is the requested file's.
Frame Scanner::readData(std::span<const uint8_t> request, bool withSignal) {
    const uint8_t file = request[3];
    if (!validFile(file)) {
        return {};
    }
    const bool flame = flameOn();
    const int flickerHz = image_.fileRecord(activeFile()).flickerFrequency();
    const Spectrum spectrum = signals_.spectrum(flame, flickerHz, scaleBottomDb());
    const auto status = statusRecord();
    if (!withSignal) {
        return statusWithDataReply(address(), file, spectrum, status, image_.fileRecord(file), nullptr);
    }
    const FlameSignal signal = signals_.flameSignal(flame, flickerHz);
    return statusWithDataReply(address(), file, spectrum, status, image_.fileRecord(file), &signal);
}

Frame Scanner::readFlickerData() {
    const int flickerHz = image_.fileRecord(activeFile()).flickerFrequency();
    return flickerDataReply(address(), signals_.spectrum(flameOn(), flickerHz, scaleBottomDb()));
}

Frame Scanner::readName() {
    return hasName() ? nameReply(address(), FUNCTION_READ, READ_NAME, name_) : Frame{};
}

Frame Scanner::writeName(std::span<const uint8_t> request) {
    if (!hasName()) {
        return {};
    }
    // Copies the 128 bytes that follow the three header bytes; the reply echoes the stored name
    // with sub-code 0.
    std::ranges::copy(request.subspan(3, NAME_SIZE), name_.begin());
    return nameReply(address(), FUNCTION_WRITE_NAME, 0x00, name_);
}

Frame Scanner::readPasscode(std::span<const uint8_t> request) {
    if (!hasBluetooth()) {
        return {};
    }
    // The default slot returns the factory passcode; any other slot value returns the active one.
    const uint8_t slot = request[2];
    return passcodeReply(address(), slot, slot == READ_DEFAULT_PASSCODE ? defaultPasscode_ : activePasscode_);
}

void Scanner::setPasscode(std::span<const uint8_t> request, Clock::time_point now) {
    const auto pairs = request.subspan(3, 3);
    // One pair above 99, such as {12, 100, 5}, rejects the whole passcode, and no restart starts.
    if (!hasBluetooth() || std::ranges::any_of(pairs, [](uint8_t pair) { return pair > 99; })) {
        return;
    }
    std::ranges::copy(pairs, activePasscode_.begin());
    restartUntil_ = now + restartTime_;
}

void Scanner::restorePasscode(Clock::time_point now) {
    if (!hasBluetooth()) {
        return;
    }
    activePasscode_ = defaultPasscode_;
    restartUntil_ = now + restartTime_;
}

Frame Scanner::readIdentity() {
    return frameOf(settings().bytes);
}

Frame Scanner::assignAddress(std::span<const uint8_t> request) {
    const uint8_t newAddress = request[6];
    // Bytes 3 to 5 must match the packed serial; the new address in byte 6 may be neither
    // broadcast nor above 127.
    if (!std::ranges::equal(request.subspan(3, 3), image_.packedSerial()) ||
        newAddress == BROADCAST_ADDRESS || newAddress > 127) {
        return {};
    }
    image_.setAddress(newAddress);
    // The reply is the request with the new address in byte 0, with its CRC sealed again.
    Frame frame(request.begin(), request.end());
    frame[0] = newAddress;
    return sealed(std::move(frame));
}

Frame Scanner::testCurrentOutput(std::span<const uint8_t> request) {
    // The reply is the request itself, with its CRC sealed again.
    Frame frame(request.begin(), request.end());
    return sealed(std::move(frame));
}

Frame Scanner::writeFile(std::span<const uint8_t> request) {
    const auto block = ActiveFileBlock::fromBytes(request);
    // The block must parse, name two valid files, and carry both the record marker and the write
    // marker, or nothing changes and nothing is sent.
    if (!block || !validFile(block->file()) || !validFile(block->activeFile()) ||
        block->fileRecord().marker() != core::settings::RECORD_MARKER ||
        block->writeMarker() != WRITE_MARKER) {
        return {};
    }
    image_.setFileRecord(block->file(), block->fileRecord());
    // Only the two active-file bits are replaced; the image's other bits in that byte stay.
    image_.setActiveFile(
        static_cast<uint8_t>((image_.activeFile() & ~ACTIVE_FILE_MASK) | block->activeFile()));
    // A smoothing above 5, or a fixed smoothing, is kept silently while the write is still
    // acknowledged.
    if (block->smoothing() <= 5 && !smoothingFixed_) {
        image_.setSmoothing(block->smoothing());
    }
    // Six bytes: four header bytes and two bytes of room for the CRC.
    return sealed(Frame{address(), FUNCTION_WRITE_FILE, READ_FILE, block->file(), 0, 0});
}

Frame Scanner::writeConfigPage(std::span<const uint8_t> request) {
    auto page = SettingsImage::fromBytes(request);
    if (!page || page->writeMarker() != WRITE_MARKER) {
        return {};
    }
    const bool wasOn = flameOn();
    const SettingsImage old = image_;
    // The whole image is replaced first; the scanner-owned parts are restored from the old copy
    // afterwards.
    image_ = *page;
    // What the scanner knows about itself is not the program's to change.
    for (const std::size_t own :
         {SettingsImage::ADDRESS, SettingsImage::FUNCTION, SettingsImage::HEADER2, SettingsImage::HEADER3,
          SettingsImage::SELECTOR, SettingsImage::SELECTOR + 1, SettingsImage::SERIAL_NUMBER,
          SettingsImage::SERIAL_NUMBER + 1, SettingsImage::SERIAL_NUMBER + 2, SettingsImage::PRODUCT,
          SettingsImage::BOARD_CODE, SettingsImage::WRITE_MARKER, SettingsImage::BOARD_REVISION,
          SettingsImage::FIRMWARE_MAJOR, SettingsImage::FIRMWARE_MINOR}) {
        image_.bytes[own] = old.bytes[own];
    }
    // The recorded extremes are the scanner's own measurements.
    image_.setMaxTemperature(static_cast<int8_t>(old.maxTemperature()));
    // The old minimum is restored only if the old image had one.
    if (const auto minimum = old.minTemperature()) {
        image_.setMinTemperature(static_cast<int8_t>(*minimum));
    }
    // Page 0x35 with old 0xA0 gives 0x05 | 0xA0 = 0xA5: the low bits come from the page and the
    // high bits from the scanner.
    image_.setRemoteFileSelect(static_cast<uint8_t>((page->remoteFileSelect() & ~SCANNER_REMOTE_SELECT_BITS) |
                                                    (old.remoteFileSelect() & SCANNER_REMOTE_SELECT_BITS)));
    image_.setActiveFile(static_cast<uint8_t>((page->activeFile() & ~SCANNER_ACTIVE_FILE_BITS) |
                                              (old.activeFile() & SCANNER_ACTIVE_FILE_BITS)));
    // The page may carry a new fault word, which flameOn reads from the image.
    updateFlame(wasOn);
    // The reply is the page as it arrived, not what was kept of it: the
    // program sees the write acknowledged, and reads back what was stored.
    return Frame(request.begin(), request.end());
}

} // namespace sim
