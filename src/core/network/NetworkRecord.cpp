/*
 * Reads and writes the fields of the network record in its byte image. Each accessor computes an
 * offset from the table constants in the header and the address, then reads or writes a
 * little-endian integer or a 16-byte text there. addressSlot guards every per-address offset.
 * createNew fills the defaults of a new network. fromBytes takes a file image unchanged, and its
 * magic is checked only when a caller asks hasMagic.
 */
#include "core/network/NetworkRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace core::network {

namespace {

std::size_t addressSlot(int address) {
    // A bad address stops the program with a message on stderr instead of returning, so no caller
    // ever gets an offset outside the 128-entry tables.
    if (address < 0 || address >= ADDRESS_SLOTS) {
        std::fprintf(stderr, "network record: address %d is outside 0 to 127\n", address);
        std::abort();
    }
    return static_cast<std::size_t>(address);
}

std::size_t intEntry(std::size_t table, int address) {
    // Integer tables have 4 bytes per address: ICON_X at 0x0C04 with address 3 gives 0x0C10.
    return table + 4 * addressSlot(address);
}

std::size_t textEntry(std::size_t table, int address) {
    // Text tables have 16 bytes per address: NAMES at 0x0204 with address 2 gives 0x0224.
    return table + TEXT_FIELD_SIZE * addressSlot(address);
}

std::string getText(std::span<const uint8_t> bytes, std::size_t offset) {
    // Only the first 15 bytes are scanned, so a field with no NUL yields all 15 and never reads
    // the next field.
    const auto field = bytes.subspan(offset, MAX_TEXT_LENGTH);
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

void putText(std::span<uint8_t> bytes, std::size_t offset, std::string_view text) {
    const auto field = bytes.subspan(offset, TEXT_FIELD_SIZE);
    // The whole 16-byte field is cleared first, so a shorter text leaves no bytes of the longer
    // one it replaces.
    std::fill(field.begin(), field.end(), uint8_t{0});
    // find returns npos when there is no NUL, so the text is then cut only at 15; with an embedded
    // NUL, "ab\0cd" keeps only "ab".
    const std::size_t length = std::min({text.size(), MAX_TEXT_LENGTH, text.find('\0')});
    std::copy_n(text.begin(), length, field.begin());
}

} // namespace

NetworkRecord NetworkRecord::createNew() {
    // The bytes start zeroed, so the count, the in-use flags and the addresses start at zero; only
    // scales, learned defaults, chart size and magic are set.
    NetworkRecord record;
    for (int address = 0; address < ADDRESS_SLOTS; ++address) {
        record.setSignalScale(address, SIGNAL_TOP, DEFAULT_SIGNAL_BOTTOM);
        record.learn(address).setDefaults();
    }
    record.setChartWidth(CHART_WIDTH);
    record.setChartHeight(CHART_HEIGHT);
    record.setMagic(NETWORK_MAGIC);
    return record;
}

NetworkRecord NetworkRecord::fromBytes(std::span<const uint8_t, SIZE> source) {
    NetworkRecord record;
    // Copies the image as it is, with no check of magic or values.
    std::copy(source.begin(), source.end(), record.bytes.begin());
    return record;
}

int32_t NetworkRecord::count() const {
    return io::getS32(bytes, COUNT);
}
void NetworkRecord::setCount(int32_t value) {
    io::putS32(bytes, COUNT, value);
}

int32_t NetworkRecord::addressEntry(int address) const {
    return io::getS32(bytes, intEntry(ADDRESSES, address));
}
void NetworkRecord::setAddressEntry(int address, int32_t value) {
    io::putS32(bytes, intEntry(ADDRESSES, address), value);
}

std::string NetworkRecord::name(int address) const {
    return getText(bytes, textEntry(NAMES, address));
}
void NetworkRecord::setName(int address, std::string_view text) {
    putText(bytes, textEntry(NAMES, address), text);
}

std::string NetworkRecord::group(int address) const {
    return getText(bytes, textEntry(GROUPS, address));
}
void NetworkRecord::setGroup(int address, std::string_view text) {
    putText(bytes, textEntry(GROUPS, address), text);
}

int32_t NetworkRecord::inUseEntry(int address) const {
    return io::getS32(bytes, intEntry(IN_USE, address));
}
void NetworkRecord::setInUse(int address, bool used) {
    // Writes exactly 1 or 0, the only values inUse tells apart.
    io::putS32(bytes, intEntry(IN_USE, address), used ? 1 : 0);
}

int32_t NetworkRecord::iconX(int address) const {
    return io::getS32(bytes, intEntry(ICON_X, address));
}
int32_t NetworkRecord::iconY(int address) const {
    return io::getS32(bytes, intEntry(ICON_Y, address));
}
void NetworkRecord::setIconPosition(int address, int32_t x, int32_t y) {
    io::putS32(bytes, intEntry(ICON_X, address), x);
    io::putS32(bytes, intEntry(ICON_Y, address), y);
}

int32_t NetworkRecord::iconKind(int address) const {
    return io::getS32(bytes, intEntry(ICON_KIND, address));
}
void NetworkRecord::setIconKind(int address, int32_t kind) {
    io::putS32(bytes, intEntry(ICON_KIND, address), kind);
}

uint32_t NetworkRecord::iconColour(int address) const {
    return io::getU32(bytes, intEntry(ICON_COLOUR, address));
}
void NetworkRecord::setIconColour(int address, uint32_t colour) {
    io::putU32(bytes, intEntry(ICON_COLOUR, address), colour);
}

int32_t NetworkRecord::modelIndex(int address) const {
    return io::getS32(bytes, intEntry(MODEL_INDEX, address));
}
void NetworkRecord::setModelIndex(int address, int32_t index) {
    io::putS32(bytes, intEntry(MODEL_INDEX, address), index);
}

int32_t NetworkRecord::signalTop(int address) const {
    // Signal scales take 8 bytes per address, top then bottom at +4: address 1 has its top at
    // 0x160C and its bottom at 0x1610.
    return io::getS32(bytes, SIGNAL_SCALE + 8 * addressSlot(address));
}
int32_t NetworkRecord::signalBottom(int address) const {
    return io::getS32(bytes, SIGNAL_SCALE + 8 * addressSlot(address) + 4);
}
void NetworkRecord::setSignalScale(int address, int32_t top, int32_t bottom) {
    io::putS32(bytes, SIGNAL_SCALE + 8 * addressSlot(address), top);
    // The bottom goes through setSignalBottom, so both setters write the same offset.
    setSignalBottom(address, bottom);
}
void NetworkRecord::setSignalBottom(int address, int32_t bottom) {
    io::putS32(bytes, SIGNAL_SCALE + 8 * addressSlot(address) + 4, bottom);
}

int32_t NetworkRecord::magic() const {
    return io::getS32(bytes, MAGIC);
}
void NetworkRecord::setMagic(int32_t value) {
    io::putS32(bytes, MAGIC, value);
}

bool NetworkRecord::chartPresent() const {
    // Any nonzero value counts as present; the setter writes 1 or 0.
    return io::getS32(bytes, CHART_PRESENT) != 0;
}
void NetworkRecord::setChartPresent(bool present) {
    io::putS32(bytes, CHART_PRESENT, present ? 1 : 0);
}
int32_t NetworkRecord::chartSpan() const {
    return io::getS32(bytes, CHART_SPAN);
}
void NetworkRecord::setChartSpan(int32_t units) {
    io::putS32(bytes, CHART_SPAN, units);
}
int32_t NetworkRecord::chartUnit() const {
    return io::getS32(bytes, CHART_UNIT);
}
void NetworkRecord::setChartUnit(int32_t seconds) {
    io::putS32(bytes, CHART_UNIT, seconds);
}
std::string NetworkRecord::chartUnitName() const {
    // The chart unit name is a single 16-byte field, read and cut to 15 like the names.
    return getText(bytes, CHART_UNIT_NAME);
}
void NetworkRecord::setChartUnitName(std::string_view text) {
    putText(bytes, CHART_UNIT_NAME, text);
}
int32_t NetworkRecord::chartWidth() const {
    return io::getS32(bytes, CHART_WIDTH_FIELD);
}
void NetworkRecord::setChartWidth(int32_t pixels) {
    io::putS32(bytes, CHART_WIDTH_FIELD, pixels);
}
int32_t NetworkRecord::chartHeight() const {
    return io::getS32(bytes, CHART_HEIGHT_FIELD);
}
void NetworkRecord::setChartHeight(int32_t pixels) {
    io::putS32(bytes, CHART_HEIGHT_FIELD, pixels);
}

uint32_t NetworkRecord::backgroundColour() const {
    return io::getU32(bytes, BACKGROUND_COLOUR);
}
void NetworkRecord::setBackgroundColour(uint32_t colour) {
    io::putU32(bytes, BACKGROUND_COLOUR, colour);
}

LearnRecord NetworkRecord::learn(int address) {
    // The returned record is built on a span of this record's own bytes, so writes through it
    // change this record and it must not outlive it.
    return LearnRecord(
        std::span(bytes).subspan(LEARNED + LearnRecord::SIZE * addressSlot(address)).first<LearnRecord::SIZE>());
}

ConstLearnRecord NetworkRecord::learn(int address) const {
    return ConstLearnRecord(
        std::span(bytes).subspan(LEARNED + LearnRecord::SIZE * addressSlot(address)).first<LearnRecord::SIZE>());
}

} // namespace core::network
