#include "core/analysis/LearnSpectrumSamples.h"

#include "core/analysis/LearnTrimmedMean.h"

#include <cmath>

namespace core::analysis {

void LearnSpectrumSamples::clear() {
    for (auto& levels : m_bins) {
        levels.clear();
    }
}

void LearnSpectrumSamples::add(std::span<const std::uint8_t, SPECTRUM_BINS> bins) {
    // The bytes are signed dB. Averaging them as unsigned would turn a bin
    // that hovers around 0 dB (bytes 0xFF and 0x01) into -128 dB.
    for (std::size_t i = 0; i < bins.size(); ++i) {
        m_bins[i].push_back(static_cast<std::int8_t>(bins[i]));
    }
}

std::span<const int> LearnSpectrumSamples::levels(int bin) const {
    if (bin < 0 || bin >= SPECTRUM_BINS) {
        return {};
    }
    return m_bins[static_cast<std::size_t>(bin)];
}

std::optional<Spectrum> LearnSpectrumSamples::learnedSpectrum() const {
    if (count() == 0) {
        return std::nullopt;
    }
    Spectrum spectrum{};
    for (std::size_t i = 0; i < m_bins.size(); ++i) {
        // A mean of signed bytes stays within -128..127, and so does its rounding.
        spectrum[i] = static_cast<std::int8_t>(std::floor(learnTrimmedMean(m_bins[i]).trimmed + 0.5));
    }
    return spectrum;
}

} // namespace core::analysis
