#pragma once
// The hook between a network window and its File Editor: what the window needs
// of the editor, and what Setup/Program hands a new one.
#include "core/network/LearnRecord.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ProgrammingMode.h"
#include "gui/services/PasswordVerifier.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace gui::network {

class FlameIcon;
class GrfCommView;

// The File Editor as its network window sees it. The File Editor's window
// implements this, and installs a factory with FileEditorHost::setFactory that
// makes one; the network window owns what the factory returns.
class NetworkFileEditor {
public:
    virtual ~NetworkFileEditor() = default;
    // The editor's window.
    virtual QWidget* widget() = 0;
    // Working hidden for the replace procedure, which then has the command
    // message to itself.
    virtual bool silent() const = 0;
    virtual void setSilent(bool silent) = 0;
    // The editor's command message; none without a link.
    virtual core::protocol::ExchangeProcedure* commandProcedure() = 0;
    // Programming mode (changes allowed) is on.
    virtual bool programmingEnabled() const = 0;
    // The window has been painted at least once.
    virtual bool painted() const = 0;
    // The tick's status refresh of the editor's displays.
    virtual void refreshStatus() = 0;
    // The programming timer ran out: programming mode ends (the editor sees
    // the lock pending in its ProgrammingMode while it is told).
    virtual void endProgrammingMode() = 0;
};

// What Setup/Program hands a new File Editor.
struct FileEditorSetup {
    GrfCommView* network = nullptr;
    // The scanner's icon: its identity page, serial number, product code and
    // firmware text.
    FlameIcon* icon = nullptr;
    int address = 0;
    QString name;
    // The scanner's learning results, in the network record (the wizard's).
    core::network::LearnRecord learn;
    // The high four bits of the model code the scanner reported (-1 while the
    // icon has not read its status), and the signal-bar bottom they give (the
    // record's when they give none).
    int model = -1;
    int signalBottom = 0;
    services::PasswordVerifier password{};
    bool programmingEnabled = false;
    // The network window's programming mode: the editor starts its timer when
    // the password enables programming.
    core::settings::ProgrammingMode* programming = nullptr;
};

using FileEditorFactory = std::function<std::unique_ptr<NetworkFileEditor>(const FileEditorSetup&)>;

} // namespace gui::network
