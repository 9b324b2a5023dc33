#pragma once
// The one File Editor of a network window: Setup/Program opens it for the
// selected scanner (replacing one that is hidden, never one that is shown or
// working silently), the tick refreshes it, and it goes with its scanner's
// icon. Programming mode passes from one File Editor to the next, and the
// programming timer that ends it runs here (core::settings::ProgrammingMode
// decides).
#include "core/settings/ProgrammingMode.h"
#include "gui/network/NetworkFileEditor.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QTimer;

namespace gui::network {

class FlameIcon;
class GrfCommView;

class FileEditorHost : public QObject {
    Q_OBJECT
public:
    explicit FileEditorHost(GrfCommView& view);

    // The File Editor installs the factory that makes one; until then
    // Setup/Program does only its bookkeeping.
    static void setFactory(FileEditorFactory factory);
    // A factory is installed: Setup/Program can open a File Editor.
    static bool factoryInstalled();

    NetworkFileEditor* editor() const { return m_editor.get(); }
    // True while the File Editor's window is open and visible; Setup/Program
    // is greyed then.
    bool shown() const;
    core::settings::ProgrammingMode& programming() { return m_programming; }

    // Setup/Program for the scanner of `icon` at `address`; the scanner
    // replacement's editor is not shown.
    void open(FlameIcon& icon, int address, bool show = true);
    // The tick: a File Editor that has been painted refreshes its displays.
    void refreshStatus();
    // `icon` is about to go: the File Editor that talks through it goes first.
    void iconRemoved(const FlameIcon* icon);
    void close();
    // Ends programming mode as the programming timer does: the File Editor
    // asks for it when its scanner stops answering.
    void endProgrammingMode();

private:
    GrfCommView& m_view;
    QTimer* m_programmingTimer;
    core::settings::ProgrammingMode m_programming;
    std::unique_ptr<NetworkFileEditor> m_editor;
    QPointer<FlameIcon> m_editorIcon;
};

} // namespace gui::network
