#include "core/analysis/Recommendation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace core::analysis {

namespace {

// Candidates lie from 8 Hz up to 238 Hz; lower bins carry the slow swings of
// the signal, higher ones are beyond the band the scanner can filter.
constexpr int FIRST_CANDIDATE = 4;
constexpr int LAST_CANDIDATE = 119;

// The background test looks at 8 to 38 Hz, where burner flames flicker most.
constexpr int FIRST_BACKGROUND_BIN = 4;
constexpr int LAST_BACKGROUND_BIN = 19;
constexpr int BACKGROUND_PEAK_ABOVE_FLOOR = 22;
constexpr int BACKGROUND_MEAN_ABOVE_FLOOR = 6;
constexpr int QUIET_FREQUENCY = 28;
constexpr int QUIET_BANDWIDTH = 12;

// How far (bins) and how much (dB) a candidate's neighbours may differ from it.
constexpr int NEIGHBOUR_REACH = 3;
constexpr int NEIGHBOUR_TOLERANCE = 3;

// Incandescent lamps flicker at twice the mains frequency and show almost
// nothing at 80 Hz.
constexpr int LAMP_LOW = 116;
constexpr int LAMP_HIGH = 124;
constexpr int LAMP_FREQUENCY = 120;
constexpr int LAMP_BANDWIDTH = 4;
constexpr int LAMP_PROBE_BIN = 40;
constexpr int LAMP_PROBE_MAX = -36;

constexpr int THRESHOLD_ABOVE_FLOOR = 4;

constexpr const char* FLAME_OFF_MISSING_TEXT =
    "To complete the setup of your scanner\nyou must learn the flame-off conditions.\nTurn the burner off "
    "and "
    "then learn the\nflame-off conditions.\n\nFrom the menu, select Learn\\Flame-off";
constexpr const char* NO_BACKGROUND_TEXT =
    "The Learn Flame-off data indicates no background flame was detected. A frequency of 28 Hz has been "
    "selected from the Flame On/FlameOff parameters you've learned.\n\nOnce other burners/background flames "
    "are introduced, additional Learn Flame-off runs may be required to ensure optimal discrimination.";

using Discrimination = std::array<int, SPECTRUM_BINS>;
using Rejected = std::array<bool, SPECTRUM_BINS>;

std::int8_t toInt8(int value) {
    return static_cast<std::int8_t>(std::clamp(value, -128, 127));
}

struct Choice {
    int candidate;
    int best;
};

// The bin with the highest discrimination (the first of equals, unless a
// later equal one has a strictly higher flame-on level). When no bin beats 0
// the current candidate stays, unless a bin of discrimination 0 outshines it.
Choice chooseCandidate(const Discrimination& d, const Spectrum& on, const Rejected& rejected, int current) {
    Choice choice{current, 0};
    for (int bin = FIRST_CANDIDATE; bin <= LAST_CANDIDATE; ++bin) {
        if (!rejected[bin] && d[bin] > choice.best) {
            choice = {bin, d[bin]};
        }
    }
    for (int bin = FIRST_CANDIDATE; bin <= LAST_CANDIDATE; ++bin) {
        if (!rejected[bin] && d[bin] == choice.best && on[bin] > on[choice.candidate]) {
            choice.candidate = bin;
        }
    }
    return choice;
}

bool differs(int value, int reference) {
    return value < reference - NEIGHBOUR_TOLERANCE || value > reference + NEIGHBOUR_TOLERANCE;
}

// A real flicker peak is a few bins wide: the neighbours within reach that are
// still in play must be close in discrimination and in flame-on level.
bool agreesWithNeighbours(int candidate, const Discrimination& d, const Spectrum& on,
                          const Rejected& rejected) {
    for (int reach = 1; reach <= NEIGHBOUR_REACH; ++reach) {
        for (const int neighbour : {candidate + reach, candidate - reach}) {
            if (neighbour < FIRST_CANDIDATE || neighbour > LAST_CANDIDATE || rejected[neighbour]) {
                continue;
            }
            if (differs(d[neighbour], d[candidate]) || differs(on[neighbour], on[candidate])) {
                return false;
            }
        }
    }
    return true;
}

bool hasBackgroundFlame(const Spectrum& off, int floor) {
    int peaks = 0;
    int sum = 0;
    for (int bin = FIRST_BACKGROUND_BIN; bin <= LAST_BACKGROUND_BIN; ++bin) {
        if (off[bin] > floor + BACKGROUND_PEAK_ABOVE_FLOOR) {
            ++peaks;
        }
        sum += off[bin];
    }
    const float mean = static_cast<float>(sum) * 0.0625f;
    return peaks != 0 || mean >= static_cast<float>(floor + BACKGROUND_MEAN_ABOVE_FLOOR);
}

// Least-squares line through (2 x bin, level) over the bins lo..hi that exist,
// evaluated at the frequency; single precision throughout, as the scanner
// tools have always computed it.
float fittedLevel(const Spectrum& spectrum, int lo, int hi, int frequency) {
    lo = std::max(lo, 0);
    hi = std::min(hi, SPECTRUM_BINS - 1);
    const float n = static_cast<float>(hi - lo + 1);
    float sx = 0.0f;
    float sy = 0.0f;
    float sxx = 0.0f;
    float sxy = 0.0f;
    for (int bin = lo; bin <= hi; ++bin) {
        const float x = static_cast<float>(2 * bin);
        const float y = spectrum[bin];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    // A single bin has no slope; its level is the line.
    const float spread = sxx - sx / n * sx;
    const float slope = spread != 0.0f ? (sxy - sx / n * sy) / spread : 0.0f;
    const float intercept = sy / n - slope * sx / n;
    return slope * static_cast<float>(frequency) + intercept;
}

} // namespace

int recommendedBandwidth(int frequency) {
    // The historical constants, bit for bit: the result sits on integer
    // boundaries (8 Hz gives 4.0000017) and must truncate the same way.
    const float slope = std::bit_cast<float>(0x3DF9525Du);
    const float offset = std::bit_cast<float>(0x4041AB70u);
    const int bandwidth = static_cast<int>(static_cast<float>(frequency) * slope + offset);
    return bandwidth & ~1;
}

int thresholdFit(const Spectrum& flameOn, const Spectrum& flameOff, int frequency, int bandwidth) {
    // Both are setpoint bytes; within 0..255 the band always keeps at least
    // one bin of the spectrum.
    frequency = std::clamp(frequency, 0, 255);
    bandwidth = std::clamp(bandwidth, 0, 255);
    const int half = bandwidth >> 1;
    const int lo = (frequency - half) >> 1;
    const int hi = (frequency + half) >> 1;
    const float on = fittedLevel(flameOn, lo, hi, frequency);
    const float off = fittedLevel(flameOff, lo, hi, frequency);
    return static_cast<int>(std::trunc(on - (on - off) * 0.5));
}

RecommendationOutcome recommend(LearnData& data, int floor) {
    RecommendationOutcome outcome;
    if (!data.flameOnLearned) {
        return outcome;
    }
    if (!data.flameOffLearned) {
        outcome.notice = Notice{"Setup Wizard Notice", FLAME_OFF_MISSING_TEXT};
        return outcome;
    }

    floor = std::clamp(floor, -128, 127);
    for (Spectrum* spectrum : {&data.flameOn, &data.flameOff}) {
        for (auto& level : *spectrum) {
            level = std::max(level, static_cast<std::int8_t>(floor));
        }
    }
    const Spectrum& on = data.flameOn;
    const Spectrum& off = data.flameOff;
    Discrimination d{};
    for (int bin = 0; bin < SPECTRUM_BINS; ++bin) {
        d[bin] = on[bin] - off[bin];
    }

    Rejected rejected{};
    const Choice first = chooseCandidate(d, on, rejected, 0);
    data.discrimination = toInt8(first.best);

    int frequency = QUIET_FREQUENCY;
    int bandwidth = QUIET_BANDWIDTH;
    if (!hasBackgroundFlame(off, floor)) {
        outcome.candidateEnd = CandidateEnd::NoBackgroundFlame;
        outcome.notice = Notice{"Learn Flame-off Notice", NO_BACKGROUND_TEXT, NoticeIcon::Warning};
    } else {
        // Try candidates until one agrees with its neighbours. Each failure
        // rejects a bin for good; when the next choice can only be a rejected
        // bin again, the highest discrimination found first stands.
        frequency = 2 * first.candidate;
        outcome.candidateEnd = CandidateEnd::AllRejected;
        int candidate = first.candidate;
        while (!rejected[candidate]) {
            if (agreesWithNeighbours(candidate, d, on, rejected)) {
                frequency = 2 * candidate;
                outcome.candidateEnd = CandidateEnd::Accepted;
                break;
            }
            rejected[candidate] = true;
            outcome.rejectedBins.push_back(candidate);
            candidate = chooseCandidate(d, on, rejected, candidate).candidate;
        }
        bandwidth = recommendedBandwidth(frequency);
    }

    data.lamp = frequency >= LAMP_LOW && frequency <= LAMP_HIGH && on[LAMP_PROBE_BIN] < LAMP_PROBE_MAX;
    if (data.lamp) {
        bandwidth = LAMP_BANDWIDTH;
        frequency = LAMP_FREQUENCY;
    }

    const int threshold =
        std::max(thresholdFit(on, off, frequency, bandwidth), floor + THRESHOLD_ABOVE_FLOOR);
    data.frequency = static_cast<std::uint8_t>(frequency);
    data.bandwidth = static_cast<std::uint8_t>(bandwidth);
    data.threshold = toInt8(threshold);
    outcome.hasResult = true;
    return outcome;
}

} // namespace core::analysis
