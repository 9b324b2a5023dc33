#pragma once
// The icons' part of the network window's tick, for every owner of icons: the
// network window and sptctl's headless monitor walk their icons with the same
// rules. A silent icon (five failed exchanges) is only named for the
// initialisation report; every other enabled icon has its poll step, then the
// log entries its texts call for are written and its connection is refreshed
// when its turn has come.
//
// One tick: tick.begin(); tickIcons(tick, network); notice = tick.end(...).
#include "core/network/IconPoll.h"
#include "core/network/NetworkLog.h"
#include "core/network/NetworkTick.h"

#include <cstddef>

namespace core::network {

// What the tick needs of an owner of icons. Positions are asked for afresh
// every time: in the window a step may show a notice, and the commands run by
// that notice's event loop may change the icons.
class TickedNetwork {
public:
    enum class Step {
        Done,        // the icon had its step and is still at its position
        IconGone,    // the icon was deleted or moved during its step: skip it
        NetworkGone, // the owner itself went away: touch nothing more
    };

    virtual ~TickedNetwork() = default;

    virtual std::size_t iconCount() const = 0;
    virtual bool iconEnabled(std::size_t position) const = 0;
    virtual const IconPoll& iconPoll(std::size_t position) const = 0;
    // One poll step (IconPoll::evaluate, then IconPoll::startNextRequest).
    virtual Step pollStep(std::size_t position) = 0;
    // Refresh Connection of the icon.
    virtual void refreshIconConnection(std::size_t position) = 0;
    // The icon's active-file change has been logged.
    virtual void clearFileChange(std::size_t position) = 0;

    // Where the entries go, and the log window's "Log Comm Errors".
    virtual NetworkLog& log() = 0;
    virtual bool logCommErrors() const = 0;
};

// The icons' part of one tick. False when the owner went away during a step.
bool tickIcons(NetworkTick& tick, TickedNetwork& network);

} // namespace core::network
