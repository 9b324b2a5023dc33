#pragma once
// From the learned flame-on and flame-off spectra to the flicker frequency,
// bandwidth and threshold recommended for the scanner's active file.
#include "core/Notice.h"
#include "core/analysis/LearnData.h"

#include <optional>
#include <vector>

namespace core::analysis {

// How the choice of frequency ended.
enum class CandidateEnd {
    Accepted,          // a bin agreed with its neighbours
    NoBackgroundFlame, // the flame-off spectrum is quiet: 28 Hz without trials
    AllRejected,       // every bin that could be chosen failed its trial
};

struct RecommendationOutcome {
    // True when the recommendation was stored and the results can be shown.
    bool hasResult = false;
    // To be shown before anything else: the flame-off run is still missing, or
    // no background flame was seen.
    std::optional<Notice> notice;
    CandidateEnd candidateEnd = CandidateEnd::Accepted;
    // Bins that failed the neighbour trial, in the order they were tried; kept
    // for diagnosis only, the operator is not told.
    std::vector<int> rejectedBins;
};

// Needs both spectra learned. Raises every level below the floor (-36, -48 or
// -54 dB) to it in both spectra, then stores discrimination, frequency,
// bandwidth, threshold and lamp in data. With flame-on learned and flame-off
// not, or flame-on not learned, data is left as it was and there is no result.
RecommendationOutcome recommend(LearnData& data, int floor);

// Flicker bandwidth for a frequency: 4 Hz from 8 to 24 Hz, rising 2 Hz about
// every 16 Hz, 32 Hz from 238 Hz.
int recommendedBandwidth(int frequency);

// Level halfway between straight lines fitted through the flame-on and the
// flame-off spectrum over the band, at the band's centre, truncated toward
// zero. Bins of the band outside the spectrum are left out of the fit;
// frequency and bandwidth are taken within 0..255 Hz.
int thresholdFit(const Spectrum& flameOn, const Spectrum& flameOff, int frequency, int bandwidth);

} // namespace core::analysis
