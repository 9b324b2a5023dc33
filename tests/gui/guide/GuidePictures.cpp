// Makes the user guide's pictures: the program on its simulated line, taken
// through the guide's first session (a network of live icons with one burner
// tripped, the File Editor, the spectrum window recording a sample, the
// replacement of a scanner asking for the new unit's serial number), each
// window grabbed into a PNG of the folder named on the command line.
// scripts/screenshots.sh runs it under Xvfb, so that the pictures can be
// made again after any change to the windows.
#include "core/network/FlameIconState.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/NetworkFileEditor.h"
#include "gui/network/ReplaceScanner.h"
#include "gui/services/Document.h"
#include "sim/SteeringCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Time for the windows to poll their scanners a few times and draw what
// they read.
constexpr int SETTLE_MS = 4000;

class Pictures {
public:
    Pictures(gui::app::SptCommApp& app, const QString& folder) : m_app(app), m_folder(folder) {}

    // Runs the steps one after the other, each after the windows have
    // settled; the program ends after the last one.
    void run(std::vector<std::function<void()>> steps) {
        m_steps = std::move(steps);
        next();
    }

    bool save(QWidget* window, const QString& name) {
        if (!window) {
            std::fprintf(stderr, "guide_pictures: no window for %s\n", qPrintable(name));
            m_failed = true;
            return false;
        }
        const QString path = QDir(m_folder).filePath(name);
        if (!window->grab().save(path, "PNG")) {
            std::fprintf(stderr, "guide_pictures: cannot write %s\n", qPrintable(path));
            m_failed = true;
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

    gui::network::GrfCommView* network() const {
        const QList<gui::services::Document*> documents = m_app.documents().documents();
        return documents.isEmpty()
                   ? nullptr
                   : qobject_cast<gui::network::GrfCommView*>(m_app.documents().viewOf(*documents.front()));
    }

    static QWidget* topLevel(const char* className) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->inherits(className)) {
                return window;
            }
        }
        return nullptr;
    }

    // Answers the message box that is up, as the operator would.
    static void press(QMessageBox::StandardButton button) {
        auto* box = qobject_cast<QMessageBox*>(topLevel("QMessageBox"));
        if (QAbstractButton* choice = box ? box->button(button) : nullptr) {
            choice->click();
        }
    }

private:
    void next() {
        if (m_steps.empty()) {
            m_app.exitWithoutQuestions();
            QApplication::exit(m_failed ? 1 : 0);
            return;
        }
        QTimer::singleShot(SETTLE_MS, [this] {
            const std::function<void()> step = m_steps.front();
            m_steps.erase(m_steps.begin());
            step();
            next();
        });
    }

    gui::app::SptCommApp& m_app;
    QString m_folder;
    std::vector<std::function<void()>> m_steps;
    bool m_failed = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Talvo");
    QApplication::setApplicationName("SptComm");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("docs/images");
    QDir().mkpath(folder);

    gui::app::SptCommApp app;
    gui::app::StartOptions options;
    options.splash = false;
    options.simulate = gui::app::StartOptions::DEFAULT_SIMULATED_SCANNERS;
    if (!app.start(options) || !app.demo()) {
        std::fputs("guide_pictures: the program did not start on its simulated line\n", stderr);
        return 1;
    }
    // Burner 4 has tripped on a weak signal: the picture shows a red icon
    // with its first-out reason beside the burning ones.
    app.demo()->steer("reason 4 7");
    app.demo()->steer("flame 4 off");

    Pictures pictures(app, folder);
    gui::network::FlameIcon* first = nullptr;
    pictures.run({
        [&] { pictures.save(app.mainFrame(), "network.png"); },
        [&] {
            gui::network::GrfCommView* view = pictures.network();
            if (!view || view->icons().empty()) {
                pictures.save(nullptr, "file-editor.png");
                return;
            }
            first = view->icons().front();
            view->select(*first);
            view->setupProgram();
        },
        [&] {
            gui::network::GrfCommView* view = pictures.network();
            gui::network::NetworkFileEditor* editor = view ? view->fileEditorHost().editor() : nullptr;
            pictures.save(editor ? editor->widget() : nullptr, "file-editor.png");
            if (editor) {
                editor->widget()->close();
            }
            if (first) {
                first->openWindow(core::network::DataWindow::Spectrum);
            }
        },
        [&] {
            QWidget* spectrum = Pictures::topLevel("gui::analysis::FftDialog");
            if (auto* sample = spectrum ? spectrum->findChild<QAction*>("actionRecordShortSample") : nullptr) {
                sample->trigger();
            }
        },
        [&] {
            QWidget* spectrum = Pictures::topLevel("gui::analysis::FftDialog");
            pictures.save(spectrum, "spectrum.png");
            if (spectrum) {
                spectrum->close();
            }
            // The replacement asks whether to go on (answered Yes, as the
            // operator would), saves the scanner's settings, then asks for
            // the new unit's serial number in a window of its own.
            if (gui::network::GrfCommView* view = pictures.network(); view && first) {
                QTimer::singleShot(SETTLE_MS / 4, [] { Pictures::press(QMessageBox::Yes); });
                view->select(*first);
                view->replaceScanner().start();
            }
        },
        // "Replace Scanner Now": the units are swapped on the simulated line
        // as they stand.
        [] { Pictures::press(QMessageBox::Ok); },
        [&] {
            auto* serialWindow =
                qobject_cast<QDialog*>(Pictures::topLevel("gui::network::SetReplaceScannerSerialNumberDlg"));
            pictures.save(serialWindow, "replacement.png");
            // Closed without a number: the replacement ends and changes
            // nothing.
            if (serialWindow) {
                serialWindow->reject();
            }
        },
        // The replacement's end settles before the program ends.
        [] {},
    });
    return QApplication::exec();
}
