/*
 * Keeps a network window's single File Editor and the programming-mode timer that outlives it.
 * open() builds a FileEditorSetup from the document's record and the icon's poll, writes a changed
 * signal bottom back to the record, and hands the setup to the factory installed for the whole
 * process with setFactory. The single-shot timer is started and stopped only through the two
 * callbacks given to m_programming, and its timeout reaches the editor through endProgrammingMode.
 * close() tells m_programming whether the departing editor had programming enabled before
 * destroying it.
 */
#include "gui/network/FileEditorHost.h"

#include "core/network/NetworkEditing.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"

#include <QTimer>

#include <utility>

namespace gui::network {

namespace {

// A function-local static: every host shares one factory, and it exists on first use, so
// setFactory works before any host is made.
FileEditorFactory& fileEditorFactory() {
    static FileEditorFactory factory;
    return factory;
}

} // namespace

// The timer is the host's child and the host the view's, so Qt deletes both with the view; the
// lambdas use m_programmingTimer only when called, after it is built.
FileEditorHost::FileEditorHost(GrfCommView& view)
    : QObject(&view), m_view(view), m_programmingTimer(new QTimer(this)),
      m_programming({[this](std::chrono::milliseconds duration) { m_programmingTimer->start(duration); },
                     [this] { m_programmingTimer->stop(); }}) {
    setObjectName("fileEditorHost");
    m_programmingTimer->setObjectName("programmingModeEnd");
    // One expiry ends programming mode; a new start from m_programming restarts the countdown.
    m_programmingTimer->setSingleShot(true);
    connect(m_programmingTimer, &QTimer::timeout, this, &FileEditorHost::endProgrammingMode);
}

void FileEditorHost::setFactory(FileEditorFactory factory) {
    fileEditorFactory() = std::move(factory);
}

bool FileEditorHost::factoryInstalled() {
    return static_cast<bool>(fileEditorFactory());
}

bool FileEditorHost::shown() const {
    return m_editor && m_editor->widget() && m_editor->widget()->isVisible();
}

void FileEditorHost::open(FlameIcon& icon, int address, bool show) {
    // A shown or silently working editor keeps its place and the request is dropped; a hidden one
    // is closed first, so at most one editor exists.
    if (m_editor) {
        if (shown() || m_editor->silent()) {
            return;
        }
        close();
    }

    GrfCommDoc& document = m_view.document();
    core::network::NetworkRecord& record = document.record();
    FileEditorSetup setup{&m_view, &icon, address, networkText(record.name(address)), record.learn(address)};
    // What the wizard learned is the editor's to save or not from now on.
    setup.learn.setUnsavedLearning(false);

    // The scanner's own model code decides its signal scale; an icon that has
    // not read its scanner's status yet knows no model code.
    setup.signalBottom = record.signalBottom(address);
    // The upper four bits of the model code are the model: 0x35 gives model 3. A code with no
    // known scale leaves the record's value in place.
    if (icon.poll().statusKnown()) {
        const uint8_t modelCode = icon.poll().status().hardware();
        setup.model = modelCode >> 4;
        setup.signalBottom = core::network::signalBottomFromModelCode(modelCode).value_or(setup.signalBottom);
    }
    // Only a real change marks the document edited, so opening the editor on an unchanged scanner
    // does not dirty it.
    if (setup.signalBottom != record.signalBottom(address)) {
        record.setSignalBottom(address, setup.signalBottom);
        document.recordEdited();
    }

    setup.password = m_view.services().password;
    setup.programmingEnabled = m_programming.openingState(setup.password.isEmpty());
    setup.programming = &m_programming;
    // Without a factory the learning flag and signal bottom above are still updated, but no editor
    // is made.
    if (!fileEditorFactory()) {
        return;
    }
    // The factory may return null; every later use checks m_editor first.
    m_editor = fileEditorFactory()(setup);
    // A QPointer clears itself if the icon is destroyed before iconRemoved is called.
    m_editorIcon = &icon;
    if (show && m_editor && m_editor->widget()) {
        m_editor->widget()->show();
    }
}

void FileEditorHost::refreshStatus() {
    if (m_editor && m_editor->painted()) {
        m_editor->refreshStatus();
    }
}

void FileEditorHost::iconRemoved(const FlameIcon* icon) {
    if (m_editorIcon == icon) {
        close();
    }
}

void FileEditorHost::close() {
    if (m_editor) {
        // The state is read before reset so programming mode can pass to the next editor.
        m_programming.editorGone(m_editor->programmingEnabled());
        m_editor.reset();
    }
}

void FileEditorHost::endProgrammingMode() {
    // The callback ends the current editor's programming mode when m_programming calls it; with no
    // editor open it does nothing.
    m_programming.timerExpired([this] {
        if (m_editor) {
            m_editor->endProgrammingMode();
        }
    });
}

} // namespace gui::network
