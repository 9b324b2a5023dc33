#pragma once
// "spectrum": one flicker spectrum as the spectrum window shows it.
// "record": a sample recording (.fsr) as the spectrum window's Recording menu
// makes it, without the window.
#include <string>
#include <vector>

namespace sptctl {

int runSpectrum(const std::vector<std::string>& words);
int runRecord(const std::vector<std::string>& words);

} // namespace sptctl
