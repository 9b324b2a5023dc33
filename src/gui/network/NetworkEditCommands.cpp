/*
 * Turns the network window's editing commands into actions and carries them out on the view's
 * document record and icons. Each action carries its command number in the "commandId" property
 * and calls one slot of this object. The commands that change the record (add, delete, background
 * colour, signal bar bottom) write it, call recordEdited, and then update the view or its icons.
 * The enable and disable commands change only the icons. An add with automatic arrangement starts
 * a single-shot timer whose timeout runs the same arrangeIcons slot as the menu command.
 */
#include "gui/network/NetworkEditCommands.h"

#include "core/network/ArrangeIcons.h"
#include "core/network/NetworkEditing.h"
#include "gui/analysis/LowerAxisDia.h"
#include "gui/network/AddScannerDia.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/ScannerListDia.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/widgets/ColourRef.h"

#include <QAction>
#include <QTimer>

#include <string>

namespace gui::network {

namespace {

using core::network::NetworkRecord;

// Pairs each scanner line's display text with its address, the value ScannerListDia hands back for
// a selected line; delete and icon enable/disable read these values back as addresses with toInt.
QList<std::pair<QString, QVariant>> scannerLines(const NetworkRecord& record) {
    QList<std::pair<QString, QVariant>> lines;
    for (const core::network::ScannerListLine& line : core::network::scannerListLines(record)) {
        lines.append({networkText(line.text), line.address});
    }
    return lines;
}

} // namespace

// The view is the QObject parent, so these commands, their timer and their actions are destroyed
// with it.
NetworkEditCommands::NetworkEditCommands(GrfCommView& view)
    : QObject(&view), m_view(view), m_arrangeTimer(new QTimer(this)) {
    setObjectName("networkEditCommands");
    m_arrangeTimer->setObjectName("networkArrange");
    // Single-shot and shared: each add with arrangement restarts the one timer, so several quick
    // adds lead to a single arrangement, after the last of them.
    m_arrangeTimer->setSingleShot(true);
    connect(m_arrangeTimer, &QTimer::timeout, this, &NetworkEditCommands::arrangeIcons);

    m_add =
        makeAction("&Add Scanner Icon", "actionAddScannerIcon", 32772, &NetworkEditCommands::addScannerIcon);
    m_delete = makeAction("&Delete Scanner Icon", "actionDeleteScannerIcon", 32774,
                          &NetworkEditCommands::deleteScannerIcon);
    m_enableIcons = makeAction("&Enable/Disable Scanner Icons", "actionEnableDisableScannerIcons", 32971,
                               &NetworkEditCommands::enableDisableScannerIcons);
    m_enableGroups = makeAction("Enable/Disable Scanner &Groups", "actionEnableDisableScannerGroups", 32973,
                                &NetworkEditCommands::enableDisableScannerGroups);
    m_arrange = makeAction("&Arrange Icons", "actionArrangeIcons", 57649, &NetworkEditCommands::arrangeIcons);
    m_background = makeAction("&Background Color", "actionBackgroundColor", 32909,
                              &NetworkEditCommands::backgroundColor);
}

// Creates an action owned by this object, names it so it can be looked up, tags it with its
// command number under "commandId" and routes triggered to the given slot.
QAction* NetworkEditCommands::makeAction(const QString& text, const char* objectName, int commandId,
                                         void (NetworkEditCommands::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setProperty("commandId", commandId);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// The serial list is rebuilt before the dialog so that it gets a current list. The group choices
// hold each existing group once, as distinctGroups returns them.
void NetworkEditCommands::addScannerIcon() {
    m_view.rebuildSerialList();
    QStringList groups;
    for (const std::string& group : core::network::distinctGroups(m_view.document().record())) {
        groups << networkText(group);
    }
    const NetworkServices& services = m_view.services();
    AddScannerDia dialog(m_view.serialList(), groups, services.findScanners, services.scanResults, &m_view);
    // A cancelled dialog, or one accepted with a negative address, adds nothing.
    if (services::Prompts::current().exec(dialog) != QDialog::Accepted || dialog.address() < 0) {
        return;
    }
    add(dialog.address(), dialog.name(), dialog.group(), dialog.serialBytes(), dialog.serialText(),
        dialog.autoArrange(), dialog.factory());
    m_view.update();
}

// The record is changed first, through addScanner. Any outcome other than Added shows the notice
// addNotice gives for it, if it gives one, and returns false before the document is marked or an
// icon is made. On success the new icon is placed at (0, 0) and starts assigning the address to
// the scanner with the given serial number.
bool NetworkEditCommands::add(int address, const QString& name, const QString& group,
                              const std::array<uint8_t, 3>& serialBytes, const QString& serialText,
                              bool arrange, bool factory) {
    GrfCommDoc& document = m_view.document();
    const core::network::AddOutcome outcome = core::network::addScanner(
        document.record(), address, name.toStdString(), group.toStdString(), serialText.toStdString());
    if (outcome != core::network::AddOutcome::Added) {
        if (const auto notice = core::network::addNotice(outcome)) {
            services::Notices::current().show(*notice);
        }
        return false;
    }
    document.recordEdited();
    FlameIcon* icon = m_view.createIcon(address, QPoint(0, 0));
    icon->startAddressAssignment(serialBytes, serialText, factory);
    m_view.showIcons();
    if (arrange) {
        // Without arrange the new icon stays at the top-left corner until the icons are arranged.
        m_arrangeTimer->start(services::intervals().networkArrange);
    }
    return true;
}

// Adds the fixed demonstration scanner with no group. Its name and serial text are converted from
// UTF-8 with their explicit sizes, so neither needs a terminating null.
bool NetworkEditCommands::addDemoScanner() {
    using Demo = core::network::DemoScanner;
    return add(Demo::address, QString::fromUtf8(Demo::name.data(), static_cast<qsizetype>(Demo::name.size())),
               QString(), Demo::serialBytes,
               QString::fromUtf8(Demo::serialText.data(), static_cast<qsizetype>(Demo::serialText.size())),
               Demo::arrange, Demo::factory);
}

// Deletes only when the dialog is accepted with the Delete choice. Each selected address is
// removed from the record. An address that deleteScanner refuses is skipped and keeps its icon.
// Each successful removal marks the document edited and destroys the address's icon, if the view
// has one.
void NetworkEditCommands::deleteScannerIcon() {
    GrfCommDoc& document = m_view.document();
    ScannerListDia dialog(ScannerListDia::Kind::Delete, scannerLines(document.record()), &m_view);
    if (services::Prompts::current().exec(dialog) != QDialog::Accepted ||
        dialog.choice() != ScannerListDia::Choice::Delete) {
        return;
    }
    for (const QVariant& value : dialog.selectedValues()) {
        const int address = value.toInt();
        if (!core::network::deleteScanner(document.record(), address)) {
            continue;
        }
        document.recordEdited();
        if (FlameIcon* icon = m_view.iconFor(address)) {
            m_view.destroyIcon(icon);
        }
    }
    m_view.update();
}

// Any accepted choice other than Enable disables the selected icons. An address with no icon is
// passed over, and the record is not written here.
void NetworkEditCommands::enableDisableScannerIcons() {
    ScannerListDia dialog(ScannerListDia::Kind::Icons, scannerLines(m_view.document().record()), &m_view);
    if (services::Prompts::current().exec(dialog) != QDialog::Accepted) {
        return;
    }
    const bool enable = dialog.choice() == ScannerListDia::Choice::Enable;
    for (const QVariant& value : dialog.selectedValues()) {
        if (FlameIcon* icon = m_view.iconFor(value.toInt())) {
            icon->setIconEnabled(enable);
        }
    }
    m_view.showIcons();
}

// Each group is listed once, and the item's value holds the group's raw bytes. The chosen groups
// therefore come back exactly as stored, whatever the display text looks like.
void NetworkEditCommands::enableDisableScannerGroups() {
    const NetworkRecord& record = m_view.document().record();
    QList<std::pair<QString, QVariant>> lines;
    for (const std::string& group : core::network::distinctGroups(record)) {
        lines.append({networkText(group), QByteArray::fromStdString(group)});
    }
    ScannerListDia dialog(ScannerListDia::Kind::Groups, lines, &m_view);
    if (services::Prompts::current().exec(dialog) != QDialog::Accepted) {
        return;
    }
    std::vector<std::string> groups;
    for (const QVariant& value : dialog.selectedValues()) {
        groups.push_back(value.toByteArray().toStdString());
    }
    const bool enable = dialog.choice() == ScannerListDia::Choice::Enable;
    // Every icon at an address that addressesInGroups finds for the chosen groups is switched
    // together.
    for (const int address : core::network::addressesInGroups(record, groups)) {
        if (FlameIcon* icon = m_view.iconFor(address)) {
            icon->setIconEnabled(enable);
        }
    }
    m_view.showIcons();
}

// Lays the icons out over the view's current width and height, using the first icon's size for all
// of them. With no icons nothing happens. When the arrangement reports the window too small, a
// notice is shown and no icon moves.
void NetworkEditCommands::arrangeIcons() {
    const std::vector<FlameIcon*>& icons = m_view.icons();
    if (icons.empty()) {
        return;
    }
    const QSize icon = icons.front()->size();
    const core::network::Arrangement arrangement = core::network::arrangeIcons(
        static_cast<int>(icons.size()), m_view.width(), m_view.height(), icon.width(), icon.height());
    if (arrangement.tooSmall) {
        services::Notices::current().show(core::network::windowTooSmallNotice());
        return;
    }
    // Each icon reports its new place, which goes into the record.
    for (std::size_t k = 0; k < arrangement.places.size() && k < icons.size(); ++k) {
        icons[k]->move(arrangement.places[k].x, arrangement.places[k].y);
    }
}

// The colour picker opens on the view's current colour, and cancelling changes nothing. The choice
// is converted once to a colour reference, which goes to both the view and the record.
void NetworkEditCommands::backgroundColor() {
    const std::optional<QColor> chosen = services::Prompts::current().colour(m_view.backgroundColour());
    if (!chosen) {
        return;
    }
    const uint32_t colour = widgets::colourRefOf(*chosen);
    m_view.setBackgroundColour(colour);
    m_view.document().record().setBackgroundColour(colour);
    m_view.document().recordEdited();
    m_view.update();
}

// Acts only when an icon is selected. The dialog opens at the icon's current lower end in dB. An
// accepted value is stored on the icon and in the record under the selected address, and the icon
// repaints.
void NetworkEditCommands::signalBarBottom() {
    FlameIcon* icon = m_view.selectedIcon();
    if (!icon) {
        return;
    }
    analysis::LowerAxisDia dialog(icon->poll().view().lowerEndDb(), &m_view);
    if (services::Prompts::current().exec(dialog) != QDialog::Accepted) {
        return;
    }
    icon->setSignalBottom(dialog.value());
    m_view.document().record().setSignalBottom(m_view.selectedAddress(), dialog.value());
    m_view.document().recordEdited();
    icon->update();
}

} // namespace gui::network
