#pragma once
// `sptctl monitor`: the network window's watch over every scanner of a
// network file, without a display.
#include <string>
#include <vector>

namespace sptctl {

int runMonitor(const std::vector<std::string>& words);

} // namespace sptctl
