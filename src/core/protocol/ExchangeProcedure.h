#pragma once
// How the File Editor, its commands and sptctl ask one scanner something: a
// request tried up to a number of times (5 unless a command says otherwise),
// each attempt given ATTEMPT_LIMIT for its outcome and followed, when it
// fails, by a pause (200 ms unless a command says otherwise) before the next.
// A reply is accepted only when the exchange is done, its first byte is the
// scanner's address and it is exactly as long as the request expects; a
// request that expects no reply is accepted once it is done (sent).
//
// Nothing here waits. The owner starts a request and polls on its own ticks
// (a window's timer, or a command-line loop that sleeps between polls) until
// the procedure reports; the window's event loop runs on meanwhile. A second
// request while one is in flight is refused, as "exchange busy".
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/link/Exchange.h"
#include "core/protocol/RequestFrame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace core::protocol {

inline constexpr std::chrono::milliseconds ATTEMPT_LIMIT{2000};
inline constexpr int DEFAULT_ATTEMPTS = 5;
inline constexpr std::chrono::milliseconds DEFAULT_ATTEMPT_PAUSE{200};

struct Attempts {
    int count = DEFAULT_ATTEMPTS;
    std::chrono::milliseconds pause = DEFAULT_ATTEMPT_PAUSE;
};

// A second try at once, for reads whose first failure is most likely a
// garbled frame.
inline constexpr Attempts TWO_AT_ONCE{2, std::chrono::milliseconds(0)};

// What a finished procedure reports.
struct ProcedureResult {
    bool accepted = false;
    // The outcome of the last attempt: the worker's status, or COMM_NONE when
    // no outcome came within the limit.
    int32_t lastStatus = core::link::COMM_NONE;
    int attemptsMade = 0;
};

// True when the message holds an acceptable reply from `address`.
bool replyAccepted(int32_t status, const core::link::CommMessage& message, uint8_t address);

class ExchangeProcedure {
public:
    using Clock = core::link::Exchange::Clock;

    ExchangeProcedure(core::link::CommPort& port, core::link::CommMessage& message);

    // Starts `request` (its first byte is the scanner's address). False, and
    // nothing sent, while another request is in flight.
    bool start(const RequestFrame& request, Clock::time_point now, Attempts attempts = {});

    // The result once the last attempt has ended; nullopt while it goes on.
    std::optional<ProcedureResult> poll(Clock::time_point now);

    bool busy() const { return state_ != State::Idle; }

    // The accepted reply (the request's reply length of bytes).
    std::span<const uint8_t> reply() const { return exchange_.received(); }
    core::link::CommMessage& message() const { return exchange_.message(); }

    // Gives up the request: one the worker has not taken is withdrawn; one
    // it has taken still ends on the worker's side, and the next start waits
    // for that (it is refused while busy()).
    void abandon();

    // The port goes: the request under way, and every one after it, ends as
    // failed at its next poll, with no further attempt.
    void portClosing() { exchange_.portClosing(); }

private:
    enum class State { Idle, Exchanging, Pausing, Abandoned };

    void startAttempt(Clock::time_point now);
    ProcedureResult finish(bool accepted);

    core::link::Exchange exchange_;
    State state_ = State::Idle;
    RequestFrame request_;
    Attempts attempts_;
    int attemptsMade_ = 0;
    int32_t lastStatus_ = core::link::COMM_NONE;
    Clock::time_point pauseEnd_{};
};

// Runs a procedure to its end on the calling thread, sleeping between polls:
// for callers that may block (the command line, tests), never a window.
ProcedureResult runToEnd(ExchangeProcedure& procedure, const RequestFrame& request, Attempts attempts = {});

} // namespace core::protocol
