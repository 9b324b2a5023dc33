/*
 * Opens a pseudo-terminal, sets its slave side to raw 19200 baud, keeps the slave open itself, and
 * publishes the device under a symbolic link. An inotify watch on the slave counts client opens
 * and closes, and serviceWatch drains it. When the last client leaves, serviceWatch clears
 * exclusive mode and flushes pending input. The destructor removes the link only if it still leads
 * to this device, then closes every descriptor.
 */
#include "sim/PseudoTerminal.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// Must be called straight after the failing call, before errno changes.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool makeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    cfmakeraw(&settings);
    // CLOCAL ignores modem control lines; CREAD turns the receiver on.
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&settings, B19200);
    cfsetospeed(&settings, B19200);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// Replaces a stale link from an earlier run; never removes anything else.
bool placeLink(const std::string& target, const std::string& linkPath, std::string& error) {
    struct stat existing {};
    // lstat finds a dangling link too, so it can still be replaced.
    if (lstat(linkPath.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode)) {
            error = linkPath + " exists and is not a symbolic link";
            return false;
        }
        if (unlink(linkPath.c_str()) != 0) {
            error = systemError("cannot replace " + linkPath);
            return false;
        }
    }
    if (symlink(target.c_str(), linkPath.c_str()) != 0) {
        error = systemError("cannot link " + linkPath);
        return false;
    }
    return true;
}

bool linkLeadsTo(const std::string& linkPath, const std::string& target) {
    std::array<char, 4096> buffer{};
    // readlink does not add a terminating zero, so only the returned length is used.
    const ssize_t length = readlink(linkPath.c_str(), buffer.data(), buffer.size() - 1);
    return length > 0 && std::string(buffer.data(), static_cast<std::size_t>(length)) == target;
}

} // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::create(const std::string& linkPath, std::string& error) {
    // On any early return the unique_ptr destroys the object, closing what is open; linkPath_ is
    // still empty, so nothing is unlinked.
    std::unique_ptr<PseudoTerminal> terminal(new PseudoTerminal());
    terminal->master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal->master_ < 0) {
        error = systemError("cannot open a pseudo-terminal");
        return nullptr;
    }
    if (grantpt(terminal->master_) != 0 || unlockpt(terminal->master_) != 0) {
        error = systemError("cannot unlock the pseudo-terminal");
        return nullptr;
    }
    std::array<char, 256> name{};
    if (ptsname_r(terminal->master_, name.data(), name.size()) != 0) {
        error = systemError("cannot name the pseudo-terminal");
        return nullptr;
    }
    terminal->devicePath_ = name.data();
    // Holding the slave open keeps the master from seeing a hang-up when clients close it.
    terminal->heldSlave_ = open(name.data(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal->heldSlave_ < 0 || !makeRaw(terminal->heldSlave_)) {
        error = systemError("cannot set up " + terminal->devicePath_);
        return nullptr;
    }
    // The watch is optional: if it fails, watch_ stays -1 and creation goes on. It is added after
    // the held open, so that open is not counted.
    terminal->watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (terminal->watch_ >= 0 && inotify_add_watch(terminal->watch_, name.data(), IN_OPEN | IN_CLOSE) < 0) {
        close(terminal->watch_);
        terminal->watch_ = -1;
    }
    if (!placeLink(terminal->devicePath_, linkPath, error)) {
        return nullptr;
    }
    terminal->linkPath_ = linkPath;
    return terminal;
}

PseudoTerminal::~PseudoTerminal() {
    if (!linkPath_.empty() && linkLeadsTo(linkPath_, devicePath_)) {
        unlink(linkPath_.c_str());
    }
    for (const int fd : {watch_, heldSlave_, master_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool PseudoTerminal::serviceWatch() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool lastClosed = false;
    for (;;) {
        const ssize_t length = read(watch_, buffer.data(), buffer.size());
        if (length <= 0) {
            break;
        }
        // Stops when a whole event header no longer fits; each step skips the header plus
        // event.len bytes of name.
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            offset += static_cast<ssize_t>(sizeof event + event.len);
            if ((event.mask & IN_OPEN) != 0) {
                ++clients_;
            }
            // A close with no counted client is ignored, so the count never goes below zero.
            if ((event.mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) != 0 && clients_ > 0) {
                lastClosed = --clients_ == 0;
            }
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                // Lost count: start again from "nobody".
                clients_ = 0;
                lastClosed = true;
            }
        }
    }
    if (lastClosed && clients_ == 0) {
        // Clears any exclusive mode a client set and discards unread input, so the next client
        // starts clean.
        ioctl(heldSlave_, TIOCNXCL);
        tcflush(heldSlave_, TCIFLUSH);
    }
    // True only when this drain saw the count fall to zero; with no watch, the first read fails
    // and the result is false.
    return lastClosed && clients_ == 0;
}

} // namespace sim
