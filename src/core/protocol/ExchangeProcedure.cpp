#include "core/protocol/ExchangeProcedure.h"

#include <thread>

namespace core::protocol {

using core::link::COMM_DONE;
using core::link::COMM_NONE;

namespace {

// How often a blocking caller looks at the message: short against the
// shortest exchange (about 10 ms on the wire), long enough not to spin.
constexpr std::chrono::milliseconds BLOCKING_POLL{2};

} // namespace

bool replyAccepted(int32_t status, const core::link::CommMessage& message, uint8_t address) {
    if (status != COMM_DONE || message.bytesRead.load(std::memory_order_relaxed) != message.replyLength) {
        return false;
    }
    // A request the scanner never answers (a passcode change) is done once it
    // is on the line: no reply byte exists to carry the address.
    return message.replyLength == 0 || message.rxBuffer[0] == address;
}

ExchangeProcedure::ExchangeProcedure(core::link::CommPort& port, core::link::CommMessage& message)
    : exchange_(port, message) {}

bool ExchangeProcedure::start(const RequestFrame& request, Clock::time_point now, Attempts attempts) {
    if (busy() || exchange_.busy()) {
        return false;
    }
    request_ = request;
    attempts_ = attempts;
    attemptsMade_ = 0;
    lastStatus_ = COMM_NONE;
    startAttempt(now);
    return true;
}

void ExchangeProcedure::startAttempt(Clock::time_point now) {
    ++attemptsMade_;
    state_ = State::Exchanging;
    startExchange(exchange_, request_, now, ATTEMPT_LIMIT);
}

std::optional<ProcedureResult> ExchangeProcedure::poll(Clock::time_point now) {
    switch (state_) {
    case State::Idle:
        return std::nullopt;
    case State::Abandoned:
        // A request the worker had taken: the message is free once it ends.
        if (exchange_.poll(now)) {
            state_ = State::Idle;
        }
        return std::nullopt;
    case State::Pausing:
        if (!exchange_.portOpen()) {
            return finish(false);
        }
        if (now < pauseEnd_) {
            return std::nullopt;
        }
        startAttempt(now);
        return std::nullopt;
    case State::Exchanging:
        break;
    }
    const std::optional<int32_t> outcome = exchange_.poll(now);
    if (!outcome) {
        return std::nullopt;
    }
    lastStatus_ = *outcome;
    const uint8_t address = request_.buffer[0];
    if (replyAccepted(*outcome, exchange_.message(), address)) {
        return finish(true);
    }
    if (attemptsMade_ >= attempts_.count || !exchange_.portOpen()) {
        return finish(false);
    }
    state_ = State::Pausing;
    pauseEnd_ = now + attempts_.pause;
    return std::nullopt;
}

ProcedureResult ExchangeProcedure::finish(bool accepted) {
    state_ = State::Idle;
    // The message is the owner's again: no outcome is left lying in it.
    exchange_.message().status.store(COMM_NONE, std::memory_order_relaxed);
    return {accepted, lastStatus_, attemptsMade_};
}

void ExchangeProcedure::abandon() {
    if (state_ == State::Exchanging) {
        exchange_.abandon();
        state_ = exchange_.busy() ? State::Abandoned : State::Idle;
    } else if (state_ == State::Pausing) {
        state_ = State::Idle;
    }
}

ProcedureResult runToEnd(ExchangeProcedure& procedure, const RequestFrame& request, Attempts attempts) {
    while (procedure.busy()) {
        // An abandoned request still ending on the worker's side.
        procedure.poll(ExchangeProcedure::Clock::now());
        std::this_thread::sleep_for(BLOCKING_POLL);
    }
    procedure.start(request, ExchangeProcedure::Clock::now(), attempts);
    for (;;) {
        if (const auto result = procedure.poll(ExchangeProcedure::Clock::now())) {
            return *result;
        }
        std::this_thread::sleep_for(BLOCKING_POLL);
    }
}

} // namespace core::protocol
