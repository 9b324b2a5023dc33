#pragma once
// A scanner icon's one message on the link: registered from the event loop
// just after the icon was made, registered again on a port opened afresh, the
// worker woken for each request, and retired to the port when the icon goes.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"

#include <functional>
#include <memory>

namespace gui::network {

// How an icon reaches the link, and the program around it.
struct IconLink {
    // Registers the icon's message with the link, as the thread message
    // WM_COMM_REGISTER does (normal, not priority). The icon calls it once,
    // from the event loop just after it was created; it must register at once.
    std::function<void(core::link::CommMessage&)> registerMessage;
    // The open port, or nullptr; asked afresh each time it is needed.
    std::function<core::link::CommPort*()> port;
    // True while the main window is closing: the icon then starts nothing.
    std::function<bool()> mainWindowClosing;
    // The operator answered Yes to the communication-delay question: close the
    // top-level window as the operator would (with its save questions). Unset:
    // the icon's own top-level window is asked to close.
    std::function<void()> closeMainWindow;

    // A link on one port (tests, and windows that hold their port).
    static IconLink forPort(core::link::CommPort& port);
};

class IconMessage {
public:
    explicit IconMessage(IconLink link);
    // Hands the message to the open port, which withdraws it and frees it
    // once the worker has let go of it. Returns at once.
    ~IconMessage();
    IconMessage(const IconMessage&) = delete;
    IconMessage& operator=(const IconMessage&) = delete;

    core::link::CommMessage& message() { return *m_message; }
    const core::link::CommMessage& message() const { return *m_message; }
    const IconLink& link() const { return m_link; }

    // The first registration, once the event loop runs.
    void registerMessage();
    // Closing a port frees every registration: the request still waiting goes
    // out on the port opened after it. A message refused because another icon
    // has the address stays refused; its notice is given once.
    void registerAgainIfDropped();
    void wakeWorker();
    bool mainWindowClosing() const;

private:
    core::link::CommPort* port() const;

    IconLink m_link;
    std::unique_ptr<core::link::CommMessage> m_message;
    // The message was handed to the link once: from then on a message the
    // link does not hold has been let go by a port that closed.
    bool m_registered = false;
    bool m_refusedAsDuplicate = false;
};

} // namespace gui::network
