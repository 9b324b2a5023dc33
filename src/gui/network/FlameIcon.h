#pragma once
// A scanner icon (`FlameIcon`): a small child window of the network window
// that stands for one scanner address. Its poll cycle (IconCycle, around the
// engine's core::network::IconPoll) keeps the icon's one message busy one
// request at a time; the icon draws what the cycle decided in one of three
// styles: the picture icon (135), the bar icon (153) or the strip icon (154).
//
// The network window drives it: every 250 ms it calls pollStep() on each
// enabled icon whose errorCount() is below 5. The icon tells the window about
// clicks and moves through the four signals below (the window should connect
// them queued, as the messages were posted).
#include "core/link/CommMessage.h"
#include "core/network/IconPoll.h"
#include "gui/network/IconDataWindows.h"
#include "gui/network/IconMessage.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QTimer;

namespace gui::network {

class IconCycle;

class FlameIcon : public QWidget {
    Q_OBJECT
public:
    using DataWindow = core::network::DataWindow;
    using DataWindowFactory = IconDataWindows::Factory;

    // As the icon goes, its data windows close and its message is retired to
    // the port, which frees it once the worker has let go of it: nothing
    // waits for that.
    FlameIcon(const core::network::IconSetup& setup, IconLink link, QWidget* parent = nullptr);

    int address() const;
    const core::network::IconPoll& poll() const;
    const core::link::CommMessage& message() const;

    // One poll step of the network window's tick (IconCycle::step()).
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
    // A factory is installed: the icon's commands can open data windows.
    static bool dataWindowsBuilt();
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
    core::network::IconPoll& cyclePoll();
    void afterRedraw();
    void afterIdentityRead();
    void updateBlinking();
    void click(int widgetY);

    double scale() const;
    int captionHeight() const;

    IconDataWindows m_dataWindows;
    // A child: its timers are found among the icon's.
    IconCycle* m_cycle;
    bool m_enabled = true;
    uint32_t m_colourRef = 0;
    QString m_modelTitle = QStringLiteral("S/N");

    QTimer* m_temperatureBlinkTimer;
    QTimer* m_faultBlinkTimer;
    core::network::TemperatureBlink m_temperatureBlink = core::network::TemperatureBlink::None;
    bool m_temperatureBlinkPhase = false;
    bool m_faultBlinkPhase = false;

    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace gui::network
