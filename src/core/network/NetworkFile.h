#pragma once
// Reading and writing a network file: the network record byte for byte.
#include "core/io/AtomicFile.h"
#include "core/network/NetworkRecord.h"
#include "core/network/NoticeTexts.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core::network {

enum class LoadStatus {
    // A network; `repairs` lists what had to be put right.
    Loaded,
    // Full length but without NETWORK_MAGIC: the document opens as not valid,
    // with count 0, and its window reports notGraphicsFileNotice().
    NotGraphicsFile,
    // Nothing usable: the file could not be read, or is shorter than a record
    // (its layout cannot be known, so it is not guessed at). `error` says why.
    Refused,
};

struct LoadResult {
    LoadStatus status = LoadStatus::Refused;
    NetworkRecord record;
    std::vector<std::string> repairs;
    std::string error;
};

// The first 48672 bytes make the record; anything after them is ignored. A
// record whose count and in-use entries disagree, or that has more than 32
// scanners, is repaired (see repairInvariants) rather than refused: the layout
// and the learned results of the scanners are worth keeping.
LoadResult loadNetwork(std::span<const uint8_t> bytes);

// The same from a file; a file of more than a megabyte is refused unread.
LoadResult loadNetworkFile(const std::filesystem::path& path);

// Saves the record in place of `path` atomically. The unsaved-learning marks
// are written as 0 and cleared in `record` once the file is safely written (a
// failed save keeps them, so the Save check still warns). A record without
// NETWORK_MAGIC is not a network: nothing is written and an existing file
// stays as it was.
io::FileResult storeNetworkFile(const std::filesystem::path& path, NetworkRecord& record);

// The warning due before the document closes: when any address holds learning
// that has not been saved. Asked even when nothing else changed.
std::optional<Notice> saveCheck(const NetworkRecord& record);

} // namespace core::network
