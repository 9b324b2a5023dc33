#pragma once
// The spectra collected during one flame-on or flame-off learning run, kept
// bin by bin until the run ends and they are averaged into a learned spectrum.
#include "core/analysis/LearnData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace core::analysis {

class LearnSpectrumSamples {
public:
    // Forgets every sample (start of a run).
    void clear();

    // One flicker-data reply's bins (reply bytes 3 to 130), one signed dB byte
    // each.
    void add(std::span<const std::uint8_t, SPECTRUM_BINS> bins);

    // Spectra added since the last clear.
    int count() const { return static_cast<int>(m_bins[0].size()); }

    // Levels received for one bin, in dB, in the order they came; none for a
    // bin outside 0..127.
    std::span<const int> levels(int bin) const;

    // Each bin's trimmed mean, rounded half up; nothing when no spectrum was
    // added ("No Data To Save", and the stored spectrum stays as it was).
    std::optional<Spectrum> learnedSpectrum() const;

private:
    std::array<std::vector<int>, SPECTRUM_BINS> m_bins;
};

} // namespace core::analysis
