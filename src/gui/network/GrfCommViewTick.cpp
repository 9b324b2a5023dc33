// The network window's tick: the poll steps of its icons, their log entries,
// the periodic connection refresh and the report of the first poll cycle.
#include "gui/network/GrfCommView.h"

#include "gui/network/FileEditorHost.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/services/Notices.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace gui::network {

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
    if (!core::network::tickIcons(m_tick, *this)) {
        return;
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

bool GrfCommView::iconEnabled(std::size_t position) const {
    return m_icons[position]->iconEnabled();
}

const core::network::IconPoll& GrfCommView::iconPoll(std::size_t position) const {
    return m_icons[position]->poll();
}

core::network::TickedNetwork::Step GrfCommView::pollStep(std::size_t position) {
    const QPointer<GrfCommView> alive(this);
    FlameIcon* icon = m_icons[position];
    const QPointer<FlameIcon> iconAlive(icon);
    icon->pollStep();
    // A question the step asked may have let the operator close the network;
    // the icons are only ever removed by commands.
    if (!alive) {
        return Step::NetworkGone;
    }
    if (!iconAlive || position >= m_icons.size() || m_icons[position] != icon) {
        return Step::IconGone;
    }
    return Step::Done;
}

void GrfCommView::refreshIconConnection(std::size_t position) {
    refreshIconConnection(*m_icons[position]);
}

void GrfCommView::clearFileChange(std::size_t position) {
    m_icons[position]->clearFileChange();
}

core::network::NetworkLog& GrfCommView::log() {
    return m_document.network().log();
}

bool GrfCommView::logCommErrors() const {
    return m_document.logCommErrors();
}

} // namespace gui::network
