#pragma once
// The rules every network record keeps: the in-use entries say which addresses
// have an icon (only the value 1 counts), address 0 is never used, at most 32
// addresses are in use, an address in use has its own address in its address
// entry, and count equals the number of addresses in use. The network window
// walks its icons by count, so a record that breaks them must not reach it.
#include "core/network/NetworkRecord.h"

#include <string>
#include <vector>

namespace core::network {

// Brings a record read from a file back within the rules, trusting the in-use
// entries over count: they are what each scanner's entry says about itself,
// while count is a summary of them. When more than 32 addresses are in use, the
// 32 lowest stay (the ones the window would show) and the others are freed,
// keeping their data like a deleted scanner. Returns one line per repair, in
// words, empty for a sound record.
std::vector<std::string> repairInvariants(NetworkRecord& record);

} // namespace core::network
