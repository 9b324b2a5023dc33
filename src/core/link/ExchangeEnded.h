#pragma once
// A readable descriptor that the link worker raises each time an exchange has
// ended, however it ended. An owner that waits in poll() (the headless
// monitor) takes its replies the moment they are there and asks for the next
// at once, instead of on its next tick; owners that tick on a timer never
// look at it.
namespace core::link {

class ExchangeEnded {
public:
    ExchangeEnded();
    ~ExchangeEnded();
    ExchangeEnded(const ExchangeEnded&) = delete;
    ExchangeEnded& operator=(const ExchangeEnded&) = delete;

    // The descriptor to poll for reading; -1 when it could not be made, and
    // then nobody is told.
    int fd() const { return fd_; }
    // From the worker: an exchange ended.
    void raise() const;
    // From the owner: forget what was raised so far.
    void clear() const;

private:
    int fd_ = -1;
};

} // namespace core::link
