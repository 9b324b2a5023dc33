#pragma once
// One update of the spectrum window as a recording keeps it: the setpoint
// lines, the 128-point spectrum, the top text line and the right-column
// values. 1216 bytes, little-endian; replay files hold these frames verbatim.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core::analysis {

inline constexpr std::size_t RECORDING_FRAME_SIZE = 1216;
inline constexpr std::size_t RECORDING_SPECTRUM_POINTS = 128;
// Zero-terminated text fields of recordings hold at most 99 characters.
inline constexpr std::size_t RECORDING_TEXT_SIZE = 100;

struct RecordingPoint {
    float x = 0.0F;
    float y = 0.0F;
    bool operator==(const RecordingPoint&) const = default;
};

// A two-point line of the spectrum window.
using RecordingSegment = std::array<RecordingPoint, 2>;
using RecordingSpectrum = std::array<RecordingPoint, RECORDING_SPECTRUM_POINTS>;

// The two-point lines a frame carries; each value is the line's series number
// on the spectrum plot, which the playback window draws it as again.
enum class RecordingLine {
    FlickerSignal = 6, // flicker signal across the band
    Frequency = 2,     // flicker frequency
    UpperBandEdge = 3,
    LowerBandEdge = 4,
    Threshold = 5,
};

class RecordingFrame {
public:
    using Bytes = std::array<uint8_t, RECORDING_FRAME_SIZE>;

    RecordingFrame() = default; // all zero

    static RecordingFrame fromBytes(std::span<const uint8_t, RECORDING_FRAME_SIZE> bytes);
    std::span<const uint8_t, RECORDING_FRAME_SIZE> bytes() const { return bytes_; }

    RecordingSegment line(RecordingLine which) const;
    void setLine(RecordingLine which, const RecordingSegment& points);

    RecordingSpectrum spectrum() const;
    void setSpectrum(const RecordingSpectrum& points);

    // The window's top text line; at most 99 characters are kept.
    std::string topLine() const;
    void setTopLine(std::string_view text);

    float gain() const;
    void setGain(float value);

    uint16_t flickerFrequency() const;
    void setFlickerFrequency(uint16_t hertz);

    int16_t threshold() const;
    void setThreshold(int16_t decibels);

    uint16_t bandwidth() const;
    void setBandwidth(uint16_t hertz);

    // 'A' to 'D' as the window showed it.
    char fileLetter() const;
    void setFileLetter(char letter);

    bool operator==(const RecordingFrame&) const = default;

private:
    Bytes bytes_{};
};

} // namespace core::analysis
