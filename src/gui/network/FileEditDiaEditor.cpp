/*
 * Supplies the network window's file-editor factory. The factory builds a FileEditDia for one
 * scanner icon from a FileEditorSetup. contextOf() turns the setup into the dialog's context,
 * wiring callbacks back to the network window, its document and the icon. FileEditDiaEditor owns
 * the dialog and forwards the NetworkFileEditor calls to it. No editor is made when there is no
 * open port.
 */
#include "gui/network/FileEditDiaEditor.h"

#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/FlameIconPictures.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/settings/FileEditDia.h"

#include <QPointer>

#include <optional>
#include <string>

namespace gui::network {

namespace {

// Holds the dialog by value, so the dialog lives exactly as long as the editor. widget() hands out
// that member, not a separate window.
class FileEditDiaEditor : public NetworkFileEditor {
public:
    explicit FileEditDiaEditor(settings::FileEditContext context) : m_dia(std::move(context)) {}

    QWidget* widget() override { return &m_dia; }
    bool silent() const override { return m_dia.silent(); }
    void setSilent(bool silent) override { m_dia.setSilent(silent); }
    core::protocol::ExchangeProcedure* commandProcedure() override { return m_dia.commandProcedure(); }
    bool programmingEnabled() const override { return m_dia.programmingEnabled(); }
    bool painted() const override { return m_dia.painted(); }
    void refreshStatus() override { m_dia.refreshStatus(); }
    void endProgrammingMode() override { m_dia.endProgrammingMode(); }

private:
    settings::FileEditDia m_dia;
};

settings::FileEditContext contextOf(const FileEditorSetup& setup, core::link::CommPort& port) {
    settings::FileEditContext context;
    context.address = setup.address;
    context.name = setup.name;
    // The status is passed on only once the icon's poll knows it; otherwise the context keeps its
    // default.
    if (setup.icon && setup.icon->poll().statusKnown()) {
        context.status = setup.icon->poll().status();
    }
    context.lowerAxisDb = setup.signalBottom;
    context.password = setup.password;
    context.programmingEnabled = setup.programmingEnabled;
    context.programming = setup.programming;
    context.port = &port;
    context.linkEvents = setup.network ? setup.network->services().linkEvents : nullptr;
    context.startupComplete = setup.network ? setup.network->services().startupComplete : nullptr;
    // Captures the port by reference, so this callback is only usable while that port exists.
    context.registerMessage = [&port](core::link::CommMessage& message, bool priority) {
        port.Register(message, priority);
    };
    // The editor goes before its network window and its icon; the pointers
    // guard the other order all the same.
    QPointer<GrfCommView> network = setup.network;
    context.endProgrammingMode = [network] {
        if (network) {
            network->fileEditorHost().endProgrammingMode();
        }
    };
    QPointer<FlameIcon> icon = setup.icon;
    // The dialog's window kinds map one to one onto the icon's data windows; FlameFrequency opens
    // the Spectrum window.
    context.openDataWindow = [icon](settings::FileEditDataWindow window) {
        if (icon) {
            switch (window) {
            case settings::FileEditDataWindow::FlameFrequency:
                icon->openWindow(core::network::DataWindow::Spectrum);
                break;
            case settings::FileEditDataWindow::FlameSignal:
                icon->openWindow(core::network::DataWindow::FlameSignal);
                break;
            case settings::FileEditDataWindow::DetailedStatus:
                icon->openWindow(core::network::DataWindow::DetailedStatus);
                break;
            }
        }
    };
    // The scanner's name is copied when the context is made. Log lines are collected only while
    // the network window exists and its document keeps a log; otherwise the result is nullopt.
    context.scannerLog = [network, name = setup.name.toStdString()]() -> std::optional<std::string> {
        if (!network || !network->document().logEnabled()) {
            return std::nullopt;
        }
        return network->document().collectLogLines(name);
    };
    context.learn = setup.learn;
    // A change to the learning settings marks the network record edited, so the document notices
    // it has changed.
    context.learningChanged = [network] {
        if (network) {
            network->document().recordEdited();
        }
    };
    // Both pictures come from the standard icon picture set.
    const FlameIconPictures& pictures = FlameIconPictures::standard();
    context.flameOffPicture = pictures.picture(core::network::IconPicture::FlameOff);
    context.noCommunicationPicture = pictures.picture(core::network::IconPicture::NoCommunication);
    return context;
}

} // namespace

FileEditorFactory fileEditDiaFactory() {
    return [](const FileEditorSetup& setup) -> std::unique_ptr<NetworkFileEditor> {
        // The port getter is tested before it is called. A setup without a network, without a
        // getter, or with no port open gives no port.
        core::link::CommPort* port = setup.network && setup.network->services().link.port
                                         ? setup.network->services().link.port()
                                         : nullptr;
        if (!port) {
            // With no port, no editor is created and the caller gets nullptr.
            return nullptr;
        }
        return std::make_unique<FileEditDiaEditor>(contextOf(setup, *port));
    };
}

} // namespace gui::network
