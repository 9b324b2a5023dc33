#pragma once
// "fsr show": a flame recording (.fsr) in brief, without the playback window.
#include <string>
#include <vector>

namespace sptctl {

int runFsr(const std::vector<std::string>& words);

} // namespace sptctl
