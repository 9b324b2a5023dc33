/*
 * Turns bytes into a NetworkRecord and a record back into a file, handling the unsaved-learning
 * marks on the way out. loadNetworkFile reads through io::readWholeFile and hands the bytes to
 * loadNetwork, which chooses among Refused, NotGraphicsFile and Loaded. storeNetworkFile writes a
 * copy with the marks cleared, and clears the caller's record only after the write succeeds.
 */
#include "core/network/NetworkFile.h"

#include "core/network/NetworkInvariants.h"

namespace core::network {

namespace {

// Far above any network file, far below anything that could hurt to read.
constexpr std::size_t MAX_FILE_SIZE = std::size_t{1} << 20;

void clearUnsavedLearning(NetworkRecord& record) {
    for (int address = 0; address < ADDRESS_SLOTS; ++address) {
        record.learn(address).setUnsavedLearning(false);
    }
}

} // namespace

LoadResult loadNetwork(std::span<const uint8_t> bytes) {
    LoadResult result;
    // A short input keeps the default status Refused, with only the error set.
    if (bytes.size() < NetworkRecord::SIZE) {
        result.error = "the file has " + std::to_string(bytes.size()) + " bytes; a network file has " +
                       std::to_string(NetworkRecord::SIZE);
        return result;
    }
    result.record = NetworkRecord::fromBytes(bytes.first<NetworkRecord::SIZE>());
    if (!result.record.hasMagic()) {
        result.status = LoadStatus::NotGraphicsFile;
        // Count is forced to 0 and repairInvariants is not run, so code that walks icons by count
        // reads none of the unchecked entries.
        result.record.setCount(0);
        return result;
    }
    result.repairs = repairInvariants(result.record);
    result.status = LoadStatus::Loaded;
    return result;
}

LoadResult loadNetworkFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    const io::FileResult read = io::readWholeFile(path, MAX_FILE_SIZE, bytes);
    if (!read.ok) {
        LoadResult result;
        result.error = read.error;
        return result;
    }
    LoadResult result = loadNetwork(bytes);
    if (result.status == LoadStatus::Refused) {
        // Only loadNetwork's own errors get the path prefix; a read failure keeps readWholeFile's
        // message unchanged.
        result.error = path.string() + ": " + result.error;
    }
    return result;
}

io::FileResult storeNetworkFile(const std::filesystem::path& path, NetworkRecord& record) {
    if (!record.hasMagic()) {
        return io::FileResult::failure(path.string() +
                                       " was not saved: this document does not hold a network");
    }
    NetworkRecord saved = record;
    clearUnsavedLearning(saved);
    io::FileResult written = io::writeFileAtomically(path, saved.bytes);
    if (written.ok) {
        clearUnsavedLearning(record);
    }
    return written;
}

std::optional<Notice> saveCheck(const NetworkRecord& record) {
    for (int address = 0; address < ADDRESS_SLOTS; ++address) {
        if (record.learn(address).unsavedLearning()) {
            return unsavedLearningNotice();
        }
    }
    return std::nullopt;
}

} // namespace core::network
