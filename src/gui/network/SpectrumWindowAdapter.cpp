/*
 * Builds the spectrum window from the icon's poll. The scanner's name, address and lower signal
 * scale are copied into the setup once, while the first-out text is fetched from the icon each
 * time the window asks for it. From then on the window follows the icon's dataUpdated() signal and
 * tells the icon when it closes.
 */
#include "gui/network/SpectrumWindowAdapter.h"

#include "gui/analysis/FftDialog.h"
#include "gui/network/FlameIcon.h"

#include <QStandardPaths>

namespace gui::network {

QWidget* makeSpectrumWindow(FlameIcon& icon, const QString& documentsFolder,
                            std::function<std::tm()> localTime) {
    const core::network::IconPoll& poll = icon.poll();
    analysis::FftDialogSetup setup;
    setup.scannerName = QString::fromStdString(poll.name());
    setup.address = poll.address();
    setup.lowerAxis = poll.status().signalScaleBottom();
    // The icon is captured by reference, so the text is read fresh at each call rather than fixed
    // here.
    setup.firstOutText = [&icon] { return icon.firstOutText().toStdString(); };
    setup.documentsFolder = documentsFolder;
    setup.localTime = std::move(localTime);
    // A top-level window of its own, as the icon's other data windows are.
    auto* window = new analysis::FftDialog(std::move(setup));
    QObject::connect(&icon, &FlameIcon::dataUpdated, window, [window, &icon] {
        // A poll step that brings no file reply leaves the window as it was.
        if (const auto& reply = icon.poll().fileData()) {
            window->showReply(*reply);
        }
    });
    QObject::connect(window, &analysis::FftDialog::closed, &icon,
                     [&icon] { icon.dataWindowClosed(core::network::DataWindow::Spectrum); });
    return window;
}

QWidget* makeSpectrumWindow(FlameIcon& icon) {
    return makeSpectrumWindow(icon, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace gui::network
