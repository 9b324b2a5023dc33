#pragma once
// A scanner icon (`FlameIcon`): a small child window of the network window
// that stands for one scanner address. It owns one CommMessage, keeps it busy
// through its poll cycle (core::network::IconPoll) one request at a time, and
// draws what the cycle decided in one of three styles: the picture icon (135),
// the bar icon (153) or the strip icon (154).
//
// The network window drives it: every 250 ms it calls pollStep() on each
// enabled icon whose errorCount() is below 5. The icon tells the window about
// clicks and moves through the four signals below (the window should connect
// them queued, as the messages were posted).
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/network/IconPoll.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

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

class FlameIcon : public QWidget {
    Q_OBJECT
public:
    using DataWindow = core::network::DataWindow;
    // Makes the window that shows this icon's spectrum, flame signal or
    // detailed status; the window reads the icon's poll() when dataUpdated()
    // is emitted and calls dataWindowClosed() when the operator closes it.
    using DataWindowFactory = std::function<QWidget*(FlameIcon& icon, DataWindow window)>;

    FlameIcon(const core::network::IconSetup& setup, IconLink link, QWidget* parent = nullptr);
    // Closes the data windows and hands the message to the open port, which
    // withdraws it and frees it once the worker has let go of it. Returns at
    // once.
    ~FlameIcon() override;

    int address() const { return m_poll.address(); }
    const core::network::IconPoll& poll() const { return m_poll; }
    const core::link::CommMessage& message() const { return *m_message; }

    // One poll step: evaluate the last exchange, redraw, feed or close the
    // data windows, start the next request. When the program has opened its
    // port anew, the message is first registered on the new port.
    void pollStep();

    // Polled and shown, or neither (the network window decides both).
    bool iconEnabled() const { return m_enabled; }
    void setIconEnabled(bool enabled) { m_enabled = enabled; }

    // From the network record: the strip icon's caption colour (0x00BBGGRR)
    // and the starting frame of the flame animation.
    void setIconColour(uint32_t colourRef);
    void setPictureFrame(int frame);
    // Command 32929: the lower end of the bar's scale.
    void setSignalBottom(int db);

    // Add Scanner for a scanner chosen by serial number: assign this icon's
    // address to it (with sub-code 0x08 when `alternative`).
    void startAddressAssignment(const std::array<uint8_t, 3>& serialBytes, const QString& serialText,
                                bool alternative);

    // The scanner menu's commands.
    void showFile(char letter);
    void openWindow(DataWindow window);
    void refreshConnection();
    void requestIdentity();

    static void setDataWindowFactory(DataWindowFactory factory);
    QWidget* dataWindow(DataWindow window) const;
    void dataWindowClosed(DataWindow window);

    // The network window has logged the active-file change
    // (poll().view().fileChanged(), previousFileLetter(), shownFileLetter()).
    void clearFileChange();

    // Texts for the network window's log and menus.
    QString flameStateText() const;
    QString reasonText() const;
    QString firstOutText() const;
    QString serialText() const;

    // The size of an icon of this style.
    static QSize iconSize(int32_t style);

signals:
    void scannerMenuRequested(int address);         // WM_USER+100
    void iconMoved(int address);                    // WM_USER+101
    void scannerMessagesMenuRequested(int address); // WM_USER+112
    void temperatureMenuRequested(int address);     // WM_USER+113
    // New data for the data windows (after a good exchange).
    void dataUpdated();
    // A new identity page: serial number, model and firmware are known.
    void identityRead();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void registerMessage();
    core::network::RequestStart startNextRequest();
    bool askToExit();
    void startTimers(const core::network::IconTimers& timers);
    void afterRedraw();
    void afterIdentityRead();
    void feedDataWindows();
    void closeUnwantedWindows();
    void updateBlinking();
    void wakeWorker();
    bool mainWindowClosing() const;
    void click(int widgetY);

    void onConflictTimer();
    void onNoResponseTimer();
    void onIdentityTimer();
    void lookForIdentityReply();

    double scale() const;
    int captionHeight() const;

    core::network::IconPoll m_poll;
    IconLink m_link;
    std::unique_ptr<core::link::CommMessage> m_message;
    bool m_enabled = true;
    bool m_stepping = false;
    // The message was handed to the link once: from then on a message the
    // link does not hold has been let go by a port that closed.
    bool m_registered = false;
    bool m_refusedAsDuplicate = false;
    uint32_t m_colourRef = 0;
    QString m_modelTitle = QStringLiteral("S/N");

    QTimer* m_timer555;
    QTimer* m_timer556;
    QTimer* m_timer558;
    QTimer* m_timer559;
    QTimer* m_identityReplyTimer;
    QTimer* m_temperatureBlinkTimer;
    QTimer* m_faultBlinkTimer;
    core::network::TemperatureBlink m_temperatureBlink = core::network::TemperatureBlink::None;
    bool m_temperatureBlinkPhase = false;
    bool m_faultBlinkPhase = false;

    std::array<QPointer<QWidget>, 3> m_dataWindows;

    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace gui::network
