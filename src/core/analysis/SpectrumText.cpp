/*
 * Turns one reply's readings and setpoints into the fixed-width texts of the spectrum window, and
 * works out where each text is drawn. Every number goes through formatted, which prints it with
 * snprintf into a 32-byte buffer, so a field longer than 31 characters is cut short rather than
 * overrun. spectrumTopLine joins the flame state and three dB readings, spectrumColumn builds the
 * five right-hand texts, and spectrumTextLayout places them for a client width.
 */
#include "core/analysis/SpectrumText.h"

#include <cstdio>

namespace core::analysis {

namespace {

constexpr int TOP_LINE_Y = 10;
constexpr int TOP_LINE_NUDGE = 10;
constexpr int COLUMN_FIRST_Y = 40;
constexpr int COLUMN_STEP_Y = 20;
// Each reading of the top line is formatted into a field of this size, and
// the line itself is kept to RECORDING_TEXT_SIZE - 1 characters.
constexpr std::size_t READING_FIELD = 32;

template <typename Value> std::string formatted(const char* format, Value value) {
    char text[READING_FIELD];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A letter from the scanner (or a recording) may be any byte.
char printableLetter(char letter) {
    // Bytes 0x20 to 0x7E pass unchanged; any other byte shows as '?', whether char is signed or
    // not.
    return letter >= 0x20 && letter < 0x7F ? letter : '?';
}

} // namespace

std::string spectrumTopLine(const SpectrumReadings& readings) {
    std::string line = readings.flameOn ? "  Flame On     " : "  Flame Off     ";
    line += formatted("DC = %6.1f dB     ", static_cast<double>(readings.dcDb));
    line += formatted("AC = %6.1f dB     ", static_cast<double>(readings.acDb));
    line += formatted("FS = %6.1f dB      ", static_cast<double>(readings.flickerDb));
    return line;
}

SpectrumColumn spectrumColumn(float gain, bool autoGain, int frequencyHz, int thresholdDb, int bandwidthHz,
                              char fileLetter) {
    SpectrumColumn column;
    column.gain = autoGain ? formatted("Auto Gain = %6.1f      ", static_cast<double>(gain))
                           : formatted("Gain = %6.1f            ", static_cast<double>(gain));
    column.flickerFrequency = formatted("Flicker Freq = %-3d Hz   ", frequencyHz);
    column.threshold = formatted("Threshold = %-3d dB   ", thresholdDb);
    column.bandwidth = formatted("Bandwidth = %-3d Hz   ", bandwidthHz);
    column.file = std::string("File ") + printableLetter(fileLetter) + "  ";
    return column;
}

SpectrumTextLayout spectrumTextLayout(int clientWidth, int topLineWidth) {
    SpectrumTextLayout layout;
    layout.topLine = {clientWidth / 2 - topLineWidth / 2 + TOP_LINE_NUDGE, TOP_LINE_Y};
    // The column starts two thirds across: a width of 600 gives x = 400, with the five texts at y
    // = 40, 60, 80, 100 and 120.
    const int columnX = clientWidth - clientWidth / 3;
    for (std::size_t i = 0; i < layout.column.size(); ++i) {
        layout.column[i] = {columnX, COLUMN_FIRST_Y + COLUMN_STEP_Y * static_cast<int>(i)};
    }
    return layout;
}

} // namespace core::analysis
