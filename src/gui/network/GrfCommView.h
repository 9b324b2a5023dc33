#pragma once
// The network window (`GrfCommView`), the one view of a network document: the
// network's scanners as live icons on its background colour. It builds the
// icons from the record at its first drawing, keeps the record in step when an
// icon moves, runs the 250 ms tick that polls the icons, writes their changes
// to the network log, reports scanners that do not answer, and offers each
// scanner's context menus. The editing commands (add, delete, enable,
// arrange, colours) are NetworkEditCommands; the File Editor of one scanner at
// a time and its programming mode are FileEditorHost's; the strip chart of a
// network with strip icons is NetworkStripChart's; the decisions of the tick
// are core::network::NetworkTick, and its walk over the icons
// core::network::tickIcons, which sptctl's monitor runs too.
//
// Its menus ("Add/Remove &Scanners", "&Scanner Status", "&Display Options")
// are QMenus that are direct children of this window, which the main window
// shows while the window is the current one.
#include "core/network/NetworkTick.h"
#include "core/network/TickedNetwork.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfInitDialog.h"
#include "gui/network/NetworkServices.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace gui::widgets {
class StripChart;
}

namespace gui::network {

class FileEditorHost;
class GrfCommDoc;
class NetworkEditCommands;
class NetworkStripChart;
class ReplaceScanner;
class ScannerMenus;

class GrfCommView : public QWidget, private core::network::TickedNetwork {
    Q_OBJECT
public:
    // The view the document manager makes, with the application's services.
    GrfCommView(GrfCommDoc& document, NetworkServices services, QWidget* parent = nullptr);
    // The File Editor goes first, then the icons (each withdraws its message).
    ~GrfCommView() override;

    GrfCommDoc& document() const { return m_document; }
    const NetworkServices& services() const { return m_services; }
    NetworkEditCommands& editing() const { return *m_editing; }

    // The icons in creation order; built at the first drawing.
    const std::vector<FlameIcon*>& icons() const { return m_icons; }
    // The icon of an address (the last one if several); nullptr when none.
    FlameIcon* iconFor(int address) const;
    // Position in icons(), -1 when not there.
    int positionOf(const FlameIcon* icon) const;

    // The window background: the record's 0x00BBGGRR colour as it was taken.
    QColor backgroundColour() const;
    // Background Color: the window and the strip chart take it (the caller
    // stores it in the record).
    void setBackgroundColour(uint32_t colourRef);
    widgets::StripChart* stripChart() const;

    // The scanner whose context menu was opened last; -1 and nullptr when none.
    int selectedAddress() const { return m_selectedAddress; }
    FlameIcon* selectedIcon() const;
    // Makes `icon` the selected one, as opening its context menu does.
    void select(FlameIcon& icon);

    // The first poll cycle has been reported.
    bool initialised() const { return m_tick.initialised(); }
    // The "Initializing" window while the first poll cycle runs.
    GrfInitDialog* initDialog() const { return m_initDialog; }
    const core::network::NetworkTick& tick() const { return m_tick; }

    // Every icon's serial number as a decimal text ("0" while not read).
    const QStringList& serialList() const { return m_serialList; }
    void rebuildSerialList();

    // For the editing commands. createIcon makes the icon of a record address
    // as the first drawing does (kind repaired, colour, position) and appends
    // it; `at` places it elsewhere than the record says.
    FlameIcon* createIcon(int address, std::optional<QPoint> at = std::nullopt);
    // Destroys the icon, and the File Editor of its scanner if there is one.
    void destroyIcon(FlameIcon* icon);
    // Enabled icons are shown, disabled ones hidden.
    void showIcons();

    // The File Editor of this window, and programming mode.
    FileEditorHost& fileEditorHost() const { return *m_fileEditor; }

    // Commands of the File Editor's View menu, for the selected icon: 32792
    // Flame Frequency, 32793 Flame Signal, 32794 Detailed Status.
    void scannerCommand(int commandId);

    // Replace Scanner (32975) for the selected scanner.
    ReplaceScanner& replaceScanner() const { return *m_replace; }

    // The context menus' actions (menu 144), for the selected icon.
    ScannerMenus& scannerMenus() const { return *m_menus; }

public slots:
    // 32843 "Setup/Program" for the selected scanner.
    void setupProgram();
    // 32956 "Refresh Connection" of the selected scanner.
    void refreshConnection();
    // 32949 "&Refresh Serial Numbers".
    void refreshSerialNumbers();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void firstDrawing();
    void connectIcon(FlameIcon& icon);
    void iconMoved(int address);
    void openScannerMenu(int address);
    void openMessagesMenu(int address);
    void openTemperatureMenu(int address);
    void onTick();
    void runTick();
    bool isActiveView() const;
    void closeInitDialog();
    void refreshIconConnection(FlameIcon& icon);

    // The icons as the tick walks them.
    std::size_t iconCount() const override { return m_icons.size(); }
    bool iconEnabled(std::size_t position) const override;
    const core::network::IconPoll& iconPoll(std::size_t position) const override;
    Step pollStep(std::size_t position) override;
    void refreshIconConnection(std::size_t position) override;
    void clearFileChange(std::size_t position) override;
    core::network::NetworkLog& log() override;
    bool logCommErrors() const override;

    GrfCommDoc& m_document;
    NetworkServices m_services;
    std::vector<FlameIcon*> m_icons;
    core::network::NetworkTick m_tick;
    QPointer<GrfInitDialog> m_initDialog;
    bool m_createIcons = true;
    bool m_ticking = false;
    int m_selectedAddress = -1;
    QPointer<FlameIcon> m_selectedIcon;
    QStringList m_serialList;
    uint32_t m_background = 0;

    // The tick; and the mark of a network just opened as unchanged.
    QTimer* m_tickTimer;
    QTimer* m_settleTimer;
    ScannerMenus* m_menus;
    NetworkEditCommands* m_editing;
    FileEditorHost* m_fileEditor;
    ReplaceScanner* m_replace;
    NetworkStripChart* m_stripChart;
};

} // namespace gui::network
