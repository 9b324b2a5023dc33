#pragma once
// The simulated USB adapter as the system sees it: a pseudo-terminal whose
// slave side stands for the serial device, in raw mode so that no byte is
// translated, reachable under a chosen path (a symbolic link to the slave).
//
// Two things make a pseudo-terminal behave like a serial device across many
// client sessions. A slave descriptor is held open here, so that the master
// never sees a hang-up while no client has the device open. And the exclusive
// mode that a client sets (TIOCEXCL) outlives that client on a pseudo-terminal,
// which would refuse every later open by a normal user; so the device is
// watched, and when its last client has closed, exclusive mode is cleared and
// whatever nobody read is thrown away, as a serial port's last close would do.
#include <memory>
#include <string>

namespace sim {

class PseudoTerminal {
public:
    // Empty (with the reason in `error`) when the pseudo-terminal cannot be
    // made or the link cannot be placed. An existing symbolic link at the path
    // is replaced; any other file there is left alone and refused.
    static std::unique_ptr<PseudoTerminal> create(const std::string& linkPath, std::string& error);

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    // Closes the master (clients see the device vanish) and removes the link
    // if it still leads here.
    ~PseudoTerminal();

    int masterFd() const { return master_; }
    // Readable when a client opened or closed the device; -1 when the system
    // offers no watch (then exclusive mode is never cleared).
    int watchFd() const { return watch_; }
    const std::string& devicePath() const { return devicePath_; }
    const std::string& linkPath() const { return linkPath_; }

    // Reads the watch's events. True when the last client has just closed the
    // device (it is then ready for the next one).
    bool serviceWatch();

private:
    PseudoTerminal() = default;

    int master_ = -1;
    int heldSlave_ = -1;
    int watch_ = -1;
    int clients_ = 0;
    std::string devicePath_;
    std::string linkPath_;
};

} // namespace sim
