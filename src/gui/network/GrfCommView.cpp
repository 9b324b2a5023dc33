/*
 * Implements the network window. The icons are built from the record on the first paint, given
 * staggered flame frames and shown by their enabled flag. Two timers are then started: a repeating
 * tick timer, and a single-shot settle timer that clears the modified mark caused by the icons
 * reporting their positions. Icon notifications arrive as queued signals carrying an address, and
 * iconFor maps that address back to an icon. The selection made by opening a context menu decides
 * which icon the commands act on. Helper objects for the File Editor, Replace Scanner, menus,
 * editing and strip chart all receive this view and are torn down in a fixed order.
 */
#include "gui/network/GrfCommView.h"

#include "core/network/NetworkEditing.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/NetworkEditCommands.h"
#include "gui/network/NetworkStripChart.h"
#include "gui/network/ReplaceScanner.h"
#include "gui/network/ScannerMenus.h"
#include "gui/services/Intervals.h"
#include "gui/widgets/ColourRef.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace gui::network {

using core::network::NetworkRecord;

GrfCommView::GrfCommView(GrfCommDoc& document, NetworkServices services, QWidget* parent)
    : QWidget(parent), m_document(document), m_services(std::move(services)) {
    setObjectName("GrfCommView");
    m_tickTimer = new QTimer(this);
    m_tickTimer->setObjectName("networkTick");
    m_settleTimer = new QTimer(this);
    m_settleTimer->setObjectName("networkSettle");
    // The settle timer fires only once, so only the settling after the first drawing is undone.
    // Later moves keep the document modified.
    m_settleTimer->setSingleShot(true);
    connect(m_tickTimer, &QTimer::timeout, this, &GrfCommView::onTick);
    // Creating the icons reports their positions, which marks the document
    // modified; a network just opened has not been changed.
    connect(m_settleTimer, &QTimer::timeout, this, [this] { m_document.setModified(false); });

    // The menus grey Setup/Program by the File Editor's state: its host first.
    m_fileEditor = new FileEditorHost(*this);
    // These helpers are created after m_fileEditor because the menus depend on the File Editor's
    // state. They are plain pointers, deleted by Qt or explicitly in the destructor.
    m_replace = new ReplaceScanner(*this);
    m_menus = new ScannerMenus(*this);
    m_editing = new NetworkEditCommands(*this);
    m_stripChart = new NetworkStripChart(*this);
    // The operator's choice of span is a change to keep: the settling of the
    // opened network must not take it for the icons' placing.
    connect(m_stripChart, &NetworkStripChart::spanChosen, m_settleTimer, &QTimer::stop);
    buildMenus();
    // Each recordEdited() or load repaints the window.
    connect(&document, &GrfCommDoc::recordChanged, this, qOverload<>(&QWidget::update));
}

GrfCommView::~GrfCommView() {
    // The tick stops first so that no timeout runs while the helpers and icons are being torn
    // down.
    m_tickTimer->stop();
    // A replacement under way ends first: it works through the editor.
    delete m_replace;
    // The editor goes before the icon it reads from; each icon withdraws its
    // message from the link before it goes.
    m_fileEditor->close();
    std::vector<FlameIcon*> icons;
    // The list is swapped out first, so while the icons are being deleted, iconFor and positionOf
    // see an empty list.
    std::swap(icons, m_icons);
    for (FlameIcon* icon : icons) {
        delete icon;
    }
    // Deleting through data() does nothing if the dialog is already gone.
    delete m_initDialog.data();
}

void GrfCommView::buildMenus() {
    // The menus are only parented to this window and not kept in members. The objectName is what
    // identifies each one.
    auto* scanners = new QMenu("Add/Remove &Scanners", this);
    scanners->setObjectName("menuAddRemoveScanners");
    scanners->addAction(m_editing->addAction());
    scanners->addAction(m_editing->deleteAction());
    scanners->addSeparator();
    scanners->addAction(m_editing->enableIconsAction());
    scanners->addAction(m_editing->enableGroupsAction());

    auto* status = new QMenu("&Scanner Status", this);
    status->setObjectName("menuScannerStatus");
    auto* refresh = new QAction("&Refresh Serial Numbers", this);
    refresh->setObjectName("actionRefreshSerialNumbers");
    // The command number is stored as a dynamic property named "commandId" alongside the action.
    refresh->setProperty("commandId", 32949);
    connect(refresh, &QAction::triggered, this, &GrfCommView::refreshSerialNumbers);
    status->addAction(refresh);

    auto* display = new QMenu("&Display Options", this);
    display->setObjectName("menuDisplayOptions");
    display->addAction(m_editing->arrangeAction());
    display->addAction(m_editing->backgroundAction());
}

// ---- Icons

FlameIcon* GrfCommView::iconFor(int address) const {
    // The search runs backwards, so when two icons share an address, the one created last is
    // returned.
    for (auto icon = m_icons.rbegin(); icon != m_icons.rend(); ++icon) {
        if ((*icon)->address() == address) {
            return *icon;
        }
    }
    return nullptr;
}

int GrfCommView::positionOf(const FlameIcon* icon) const {
    const auto found = std::find(m_icons.begin(), m_icons.end(), icon);
    // The index counts from the front, which matches the positions the tick uses.
    return found == m_icons.end() ? -1 : static_cast<int>(found - m_icons.begin());
}

FlameIcon* GrfCommView::createIcon(int address, std::optional<QPoint> at) {
    NetworkRecord& record = m_document.record();
    // The icon is configured from the record's setup for that address, and the colour and position
    // also come from the record.
    const core::network::IconSetup setup = core::network::iconSetup(record, address);
    auto* icon = new FlameIcon(setup, m_services.link, this);
    icon->setIconColour(record.iconColour(address));
    // The `at` argument overrides the record's stored position. The record itself is not updated
    // here.
    icon->move(at.value_or(QPoint(record.iconX(address), record.iconY(address))));
    connectIcon(*icon);
    // The new icon is appended, so existing icons keep their positions in the tick.
    m_icons.push_back(icon);
    // Only strip-style icons are reported to the strip chart.
    if (setup.style == core::network::ICON_STRIP) {
        m_stripChart->stripIconMade();
    }
    return icon;
}

void GrfCommView::connectIcon(FlameIcon& icon) {
    // The icon's notifications were posted messages: handled once the icon's
    // own event is over, reading its state afresh.
    connect(&icon, &FlameIcon::scannerMenuRequested, this, &GrfCommView::openScannerMenu,
            Qt::QueuedConnection);
    connect(&icon, &FlameIcon::iconMoved, this, &GrfCommView::iconMoved, Qt::QueuedConnection);
    connect(&icon, &FlameIcon::scannerMessagesMenuRequested, this, &GrfCommView::openMessagesMenu,
            Qt::QueuedConnection);
    connect(&icon, &FlameIcon::temperatureMenuRequested, this, &GrfCommView::openTemperatureMenu,
            Qt::QueuedConnection);
}

void GrfCommView::destroyIcon(FlameIcon* icon) {
    const int position = positionOf(icon);
    if (position < 0) {
        return;
    }
    // The icon is removed from the list before the tick is told its position, so the tick can
    // shift its state for the icons after it.
    m_icons.erase(m_icons.begin() + position);
    m_tick.iconRemoved(position);
    // A selection pointing at this icon is cleared, which gives address -1.
    if (m_selectedIcon == icon) {
        m_selectedIcon = nullptr;
        m_selectedAddress = -1;
    }
    // The editor talks to the scanner through what its icon holds.
    m_fileEditor->iconRemoved(icon);
    delete icon;
    update();
}

void GrfCommView::showIcons() {
    for (FlameIcon* icon : m_icons) {
        // Each icon is shown or hidden according to its own enabled flag.
        icon->setVisible(icon->iconEnabled());
    }
}

void GrfCommView::rebuildSerialList() {
    m_serialList.clear();
    for (const FlameIcon* icon : m_icons) {
        // The list gets one entry per icon, in the same order as icons().
        m_serialList << icon->serialText();
    }
}

FlameIcon* GrfCommView::selectedIcon() const {
    return m_selectedIcon.data();
}

void GrfCommView::select(FlameIcon& icon) {
    m_selectedIcon = &icon;
    m_selectedAddress = icon.address();
}

// ---- Drawing

QColor GrfCommView::backgroundColour() const {
    return widgets::colourFromRef(m_background);
}

void GrfCommView::setBackgroundColour(uint32_t colourRef) {
    m_background = colourRef;
    m_stripChart->setBackgroundColour(widgets::colourFromRef(colourRef));
    update();
}

widgets::StripChart* GrfCommView::stripChart() const {
    return m_stripChart->chart();
}

void GrfCommView::paintEvent(QPaintEvent*) {
    // The icons are built on the first paint, before the background is filled.
    if (m_createIcons) {
        firstDrawing();
    }
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour());
    m_stripChart->windowDrawn();
    if (m_document.demo()) {
        // The flag is cleared before the queued call, so a repaint before the call runs cannot add
        // a second demonstration scanner.
        m_document.setDemo(false);
        QMetaObject::invokeMethod(m_editing, &NetworkEditCommands::addDemoScanner, Qt::QueuedConnection);
    }
}

void GrfCommView::firstDrawing() {
    // The flag is cleared first, so any paint this work triggers does not build the icons again.
    m_createIcons = false;
    NetworkRecord& record = m_document.record();
    // The background is taken from the record only here; later changes come through
    // setBackgroundColour.
    m_background = record.backgroundColour();
    // A file without the network mark shows no icons; its document has said so.
    if (m_document.isValid()) {
        for (const int address : core::network::iconAddresses(record)) {
            // A scanner added before the window was first drawn has its icon.
            if (!iconFor(address)) {
                createIcon(address);
            }
        }
    }
    // The picture icons' flames do not flicker in step.
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        // Frames cycle 1, 2, 3, 4 by list position: icon 0 gets frame 1, icon 3 gets frame 4 and
        // icon 4 gets frame 1 again.
        m_icons[i]->setPictureFrame(static_cast<int>(i % 4) + 1);
    }
    showIcons();
    // The settle timer starts before the tick, using intervals from services::intervals().
    m_settleTimer->start(services::intervals().networkSettle);
    m_tickTimer->start(services::intervals().networkTick);
}

void GrfCommView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_stripChart->windowResized();
}

// ---- Messages from icons

void GrfCommView::iconMoved(int address) {
    // The signal was queued, so the icon may have been destroyed since. An unknown address is
    // ignored.
    const FlameIcon* icon = iconFor(address);
    if (!icon) {
        return;
    }
    m_document.record().setIconPosition(address, icon->x(), icon->y());
    // recordEdited marks the document modified and emits recordChanged, which repaints the window
    // through the constructor's connection.
    m_document.recordEdited();
    update();
}

void GrfCommView::openScannerMenu(int address) {
    if (FlameIcon* icon = iconFor(address)) {
        // The icon is selected before its menu opens, so the menu's commands act on this icon and
        // address.
        select(*icon);
        m_menus->openScannerMenu(*icon);
    }
}

void GrfCommView::openMessagesMenu(int address) {
    if (FlameIcon* icon = iconFor(address)) {
        select(*icon);
        m_menus->openMessagesMenu(*icon);
    }
}

void GrfCommView::openTemperatureMenu(int address) {
    if (FlameIcon* icon = iconFor(address)) {
        select(*icon);
        m_menus->openTemperatureMenu(*icon);
    }
}

// ---- Commands

void GrfCommView::refreshIconConnection(FlameIcon& icon) {
    icon.refreshConnection();
    // The serial list is rebuilt so that it matches every icon's current serial text.
    rebuildSerialList();
}

void GrfCommView::refreshConnection() {
    if (FlameIcon* icon = selectedIcon()) {
        refreshIconConnection(*icon);
    }
}

void GrfCommView::refreshSerialNumbers() {
    for (FlameIcon* icon : m_icons) {
        // This only asks each icon for its identity; serialList() is not rebuilt here.
        icon->requestIdentity();
    }
}

void GrfCommView::scannerCommand(int commandId) {
    FlameIcon* icon = selectedIcon();
    // Nothing happens without a selection, and any command number other than 32792–32794 is
    // ignored.
    if (!icon) {
        return;
    }
    switch (commandId) {
    case 32792:
        icon->openWindow(FlameIcon::DataWindow::Spectrum);
        break;
    case 32793:
        icon->openWindow(FlameIcon::DataWindow::FlameSignal);
        break;
    case 32794:
        icon->showFile('E');
        break;
    default:
        break;
    }
}

void GrfCommView::setupProgram() {
    if (FlameIcon* icon = selectedIcon()) {
        // The editor receives the address remembered at selection along with the icon.
        m_fileEditor->open(*icon, m_selectedAddress);
    }
}

} // namespace gui::network
