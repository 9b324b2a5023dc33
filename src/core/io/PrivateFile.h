#pragma once
// Files that hold secrets (the service secret, password verifiers): readable
// and writable by their owner only, and refused when others may read them,
// as ssh refuses a private key that others can read.
#include "core/io/AtomicFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace core::io {

// Makes `path` a file only its owner may read or write: created empty with
// mode 0600 when missing (in a folder that must exist), and with the group's
// and others' permissions taken away when present.
FileResult makeOwnerOnly(const std::filesystem::path& path);

// The permission bits (0777) of a file; nullopt when it cannot be examined.
std::optional<unsigned> filePermissions(const std::filesystem::path& path);

// Whether the group or others may read a file of these permissions.
constexpr bool othersMayRead(unsigned permissions) {
    return (permissions & 0044U) != 0;
}

// "PATH can be read by others (permissions 0644); keep it private: chmod 600 PATH"
std::string exposedFileText(const std::filesystem::path& path, unsigned permissions);

} // namespace core::io
