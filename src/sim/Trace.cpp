/*
 * Writes each request frame the simulator hears as one text line to a file chosen by open(). One
 * mutex guards the file pointer, so open, close and record may run on different threads. open and
 * close both go through closeLocked, which expects the lock already held, because std::mutex
 * cannot be locked twice by one thread.
 */
#include "sim/Trace.h"

namespace sim {

Trace::~Trace() {
    close();
}

bool Trace::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    closeLocked();
    if (path.empty()) {
        return true;
    }
    // Mode "w" truncates an existing file. If the open fails, file_ stays null, so record() writes
    // nothing until a later open succeeds.
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void Trace::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

void Trace::closeLocked() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

std::string Trace::line(std::chrono::steady_clock::time_point at, std::span<const uint8_t> frame) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
    std::string text = std::to_string(micros);
    for (const uint8_t byte : frame) {
        text += ' ';
        // Example: byte 0x4C gives digits[4] = '4' and digits[12] = 'C', so the line gains " 4C".
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

void Trace::record(std::chrono::steady_clock::time_point at, std::span<const uint8_t> frame) {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) {
        return;
    }
    const std::string text = line(at, frame) + '\n';
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

} // namespace sim
