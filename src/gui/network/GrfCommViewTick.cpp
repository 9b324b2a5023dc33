// The network window's tick: the poll steps of its icons, their log entries,
// the periodic connection refresh and the report of the first poll cycle.
#include "gui/network/GrfCommView.h"

#include "core/network/ScannerReason.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/services/Notices.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace gui::network {

using core::network::ICON_MAX_ERRORS;

void GrfCommView::onTick() {
    // A notice shown during a tick runs its own event loop, where the timer
    // goes on firing.
    if (m_ticking) {
        return;
    }
    m_ticking = true;
    const QPointer<GrfCommView> alive(this);
    runTick();
    if (alive) {
        m_ticking = false;
    }
}

bool GrfCommView::isActiveView() const {
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(above)) {
            return window->mdiArea() && window->mdiArea()->currentSubWindow() == window;
        }
    }
    // A window of its own is the active one.
    return true;
}

void GrfCommView::closeInitDialog() {
    if (m_initDialog) {
        m_initDialog->hide();
        delete m_initDialog.data();
    }
}

void GrfCommView::runTick() {
    const QPointer<GrfCommView> alive(this);
    if (!isActiveView()) {
        closeInitDialog();
        return;
    }
    if (!initialised() && !m_initDialog) {
        m_initDialog = new GrfInitDialog(this);
        m_initDialog->showCentredOn(*this);
    }

    m_tick.begin();
    for (std::size_t p = 0; p < m_icons.size(); ++p) {
        FlameIcon* icon = m_icons[p];
        if (!icon->iconEnabled()) {
            continue;
        }
        if (icon->poll().errorCount() >= ICON_MAX_ERRORS) {
            m_tick.silentIcon(icon->poll().name());
            continue;
        }
        const QPointer<FlameIcon> iconAlive(icon);
        icon->pollStep();
        // A question the step asked may have let the operator close the
        // network; the icons are only ever removed by commands.
        if (!alive) {
            return;
        }
        if (!iconAlive || p >= m_icons.size() || m_icons[p] != icon) {
            continue;
        }
        logIcon(static_cast<int>(p), *icon);
        if (m_tick.refreshDue(static_cast<int>(p))) {
            refreshIconConnection(*icon);
        }
    }

    m_fileEditor->refreshStatus();
    if (const auto notice = m_tick.end(m_document.network().log().running())) {
        services::Notices::current().show(*notice);
        if (!alive) {
            return;
        }
    }
    if (initialised()) {
        closeInitDialog();
    }
}

void GrfCommView::logIcon(int position, FlameIcon& icon) {
    const core::network::IconPoll& poll = icon.poll();
    const std::string& flameText = poll.view().flameStateText();
    const std::string reasonText = core::network::loggedReasonText(poll.status(), poll.reasonText());
    const auto& view = poll.view();
    const core::network::TickIconState state{.flameText = flameText,
                                             .reasonText = reasonText,
                                             .fileChanged = view.fileChanged(),
                                             .previousFileLetter = view.previousFileLetter(),
                                             .pollStepCount = poll.pollStepCount(),
                                             .errorCount = poll.errorCount()};
    const core::network::TickEntries entries = m_tick.polledIcon(position, state, m_document.logCommErrors());
    if (entries.fileChange) {
        m_document.fileChangeEntry(icon.address(), poll.name(), view.previousFileLetter(),
                                   view.shownFileLetter());
    }
    if (entries.clearFileChange) {
        icon.clearFileChange();
    }
    if (entries.status) {
        m_document.statusEntry(icon.address(), poll.name(), static_cast<int>(poll.flameState()), flameText,
                               reasonText);
    }
}

} // namespace gui::network
