#pragma once
// The network window's editing commands: Add Scanner Icon (and the Add routine
// it shares with the demonstration network), Delete Scanner Icon, enabling and
// disabling icons by icon and by group, Arrange Icons (also a second after an
// Add with automatic arrangement), Background Color, and the bottom of the
// selected icon's signal bar. Each writes the network record through the
// document, which marks itself modified, and creates, destroys or moves the
// window's icons.
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class QAction;
class QTimer;

namespace gui::network {

class GrfCommView;

class NetworkEditCommands : public QObject {
    Q_OBJECT
public:
    explicit NetworkEditCommands(GrfCommView& view);

    // The commands as actions: "actionAddScannerIcon" (32772),
    // "actionDeleteScannerIcon" (32774), "actionEnableDisableScannerIcons"
    // (32971), "actionEnableDisableScannerGroups" (32973),
    // "actionArrangeIcons" (57649), "actionBackgroundColor" (32909).
    QAction* addAction() const { return m_add; }
    QAction* deleteAction() const { return m_delete; }
    QAction* enableIconsAction() const { return m_enableIcons; }
    QAction* enableGroupsAction() const { return m_enableGroups; }
    QAction* arrangeAction() const { return m_arrange; }
    QAction* backgroundAction() const { return m_background; }

    // Add: the scanner goes into the record at `address` with a new bar icon
    // at the window's top-left corner, which then gives the scanner with that
    // serial number its address (with sub-code 0x08 when `factory`). An
    // address in use or a full network is told and changes nothing. True when
    // the scanner was added.
    bool add(int address, const QString& name, const QString& group,
             const std::array<uint8_t, 3>& serialBytes, const QString& serialText, bool arrange,
             bool factory);
    // The demonstration network's scanner at address 1.
    bool addDemoScanner();

public slots:
    void addScannerIcon();
    void deleteScannerIcon();
    void enableDisableScannerIcons();
    void enableDisableScannerGroups();
    void arrangeIcons();
    void backgroundColor();
    // Command 32929: the lower end of the selected icon's signal bar.
    void signalBarBottom();

private:
    QAction* makeAction(const QString& text, const char* objectName, int commandId,
                        void (NetworkEditCommands::*slot)());

    GrfCommView& m_view;
    // Arranges the icons once an added icon has had time to appear.
    QTimer* m_arrangeTimer;
    QAction* m_add;
    QAction* m_delete;
    QAction* m_enableIcons;
    QAction* m_enableGroups;
    QAction* m_arrange;
    QAction* m_background;
};

} // namespace gui::network
