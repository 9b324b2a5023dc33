#pragma once
// One scanner network as the operator laid it out: the 48672-byte record that a
// network file (".grf") holds byte for byte. Every per-scanner table has 128
// entries indexed by the scanner's network address. Integers are little-endian;
// texts are 8-bit strings in 16-byte fields, carried as they are (no code page
// conversion here).
//
// Per-address accessors take an address 0 to 127. Anything else is a fault in
// the calling code, not in a file, and stops the program rather than touching
// memory outside the record; values read from files never reach them unchecked.
#include "core/network/LearnRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core::network {

inline constexpr int32_t NETWORK_MAGIC = 0x0000AAAA;

// Dialog templates of the three icon kinds.
inline constexpr int32_t ICON_PICTURE = 135;
inline constexpr int32_t ICON_BAR = 153;
inline constexpr int32_t ICON_STRIP = 154;

inline constexpr int MAX_SCANNERS = 32;
inline constexpr int ADDRESS_SLOTS = 128;
inline constexpr int FIRST_SCANNER_ADDRESS = 1;
inline constexpr int LAST_SCANNER_ADDRESS = 127;

// Names, groups and the chart unit name: at most 15 characters and a NUL.
inline constexpr std::size_t TEXT_FIELD_SIZE = 16;
inline constexpr std::size_t MAX_TEXT_LENGTH = TEXT_FIELD_SIZE - 1;

// Signal bar scale in dB: the top is fixed, the bottom follows the model.
inline constexpr int32_t SIGNAL_TOP = 12;
inline constexpr int32_t DEFAULT_SIGNAL_BOTTOM = -54;

inline constexpr int32_t CHART_WIDTH = 466;
inline constexpr int32_t CHART_HEIGHT = 241;

struct NetworkRecord {
    static constexpr std::size_t SIZE = 0xBE20;

    static constexpr std::size_t COUNT = 0x0000;
    static constexpr std::size_t ADDRESSES = 0x0004;
    static constexpr std::size_t NAMES = 0x0204;
    static constexpr std::size_t IN_USE = 0x0A04;
    static constexpr std::size_t ICON_X = 0x0C04;
    static constexpr std::size_t ICON_Y = 0x0E04;
    static constexpr std::size_t ICON_KIND = 0x1004;
    static constexpr std::size_t ICON_COLOUR = 0x1204;
    static constexpr std::size_t MODEL_INDEX = 0x1404;
    static constexpr std::size_t SIGNAL_SCALE = 0x1604;
    static constexpr std::size_t GROUPS = 0x1A04;
    static constexpr std::size_t MAGIC = 0x2204;
    static constexpr std::size_t CHART_PRESENT = 0x2208;
    static constexpr std::size_t CHART_SPAN = 0x220C;
    static constexpr std::size_t CHART_UNIT = 0x2210;
    static constexpr std::size_t RESERVED = 0x2214;
    static constexpr std::size_t CHART_UNIT_NAME = 0x2404;
    static constexpr std::size_t CHART_WIDTH_FIELD = 0x2414;
    static constexpr std::size_t CHART_HEIGHT_FIELD = 0x2418;
    static constexpr std::size_t BACKGROUND_COLOUR = 0x241C;
    static constexpr std::size_t LEARNED = 0x2420;

    static_assert(NAMES == ADDRESSES + 4 * ADDRESS_SLOTS &&
                  IN_USE == NAMES + TEXT_FIELD_SIZE * ADDRESS_SLOTS);
    static_assert(GROUPS == SIGNAL_SCALE + 8 * ADDRESS_SLOTS &&
                  MAGIC == GROUPS + TEXT_FIELD_SIZE * ADDRESS_SLOTS);
    static_assert(CHART_UNIT_NAME == RESERVED + 496);
    static_assert(LEARNED + LearnRecord::SIZE * ADDRESS_SLOTS == SIZE && SIZE == 48672);

    std::array<uint8_t, SIZE> bytes{};

    // The record of a new network: every table at its default, no scanners.
    static NetworkRecord createNew();
    static NetworkRecord fromBytes(std::span<const uint8_t, SIZE> source);

    // Number of scanner icons, 0 to 32; equals the number of addresses in use.
    int32_t count() const;
    void setCount(int32_t value);

    // The scanner address the icon of this slot talks to: a once a scanner was
    // added at a, 0 before.
    int32_t addressEntry(int address) const;
    void setAddressEntry(int address, int32_t value);

    // Texts read up to the first NUL and never past 15 characters, so a field
    // without a terminator cannot run into the next one. Writing cuts to 15
    // characters and fills the rest of the field with NULs.
    std::string name(int address) const;
    void setName(int address, std::string_view text);
    std::string group(int address) const;
    void setGroup(int address, std::string_view text);

    // The stored value; only 1 means an icon exists for this address.
    int32_t inUseEntry(int address) const;
    bool inUse(int address) const { return inUseEntry(address) == 1; }
    void setInUse(int address, bool used);

    // Top-left corner of the icon in the window's client area, pixels.
    int32_t iconX(int address) const;
    int32_t iconY(int address) const;
    void setIconPosition(int address, int32_t x, int32_t y);

    // ICON_PICTURE, ICON_BAR or ICON_STRIP (files may hold anything).
    int32_t iconKind(int address) const;
    void setIconKind(int address, int32_t kind);

    // 0x00BBGGRR.
    uint32_t iconColour(int address) const;
    void setIconColour(int address, uint32_t colour);

    // 0, 1 or 2.
    int32_t modelIndex(int address) const;
    void setModelIndex(int address, int32_t index);

    // The icon's signal bar scale, dB.
    int32_t signalTop(int address) const;
    int32_t signalBottom(int address) const;
    void setSignalScale(int address, int32_t top, int32_t bottom);
    void setSignalBottom(int address, int32_t bottom);

    int32_t magic() const;
    void setMagic(int32_t value);
    bool hasMagic() const { return magic() == NETWORK_MAGIC; }

    // The strip chart: present once a strip-chart icon exists; the span counts
    // units (1, 10, 30 or 60, 0 = not configured), a unit is so many seconds.
    bool chartPresent() const;
    void setChartPresent(bool present);
    int32_t chartSpan() const;
    void setChartSpan(int32_t units);
    int32_t chartUnit() const;
    void setChartUnit(int32_t seconds);
    std::string chartUnitName() const;
    void setChartUnitName(std::string_view text);
    int32_t chartWidth() const;
    void setChartWidth(int32_t pixels);
    int32_t chartHeight() const;
    void setChartHeight(int32_t pixels);

    // Window background, 0x00BBGGRR.
    uint32_t backgroundColour() const;
    void setBackgroundColour(uint32_t colour);

    // What the setup wizard learned at this address, in place.
    LearnRecord learn(int address);
    ConstLearnRecord learn(int address) const;

    bool operator==(const NetworkRecord&) const = default;
};

} // namespace core::network
