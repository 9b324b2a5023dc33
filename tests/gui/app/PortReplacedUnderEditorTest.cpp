// The port replaced while a File Editor holds requests on it: Manually Set
// USB Adapter COM Port closes and frees the port the editor's messages went
// to. The editor hears of it before the port goes; its request under way ends
// as failed with the command's own notice, and nothing of the editor reaches
// the old port or the new one afterwards. Run under the address sanitizer,
// any touch of the freed port fails the test.
#include "core/network/NetworkFile.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/services/AppSettings.h"
#include "gui/settings/FileEditDia.h"
#include "gui/settings/FileEditMenus.h"
#include "sim/Bus.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QDialog>
#include <QTest>

#include <memory>
#include <optional>

using namespace gui::app;
using namespace gui::services;

class PortReplacedUnderEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aReportRetryingASilentScannerEndsAsFailed();

private:
    gui::settings::FileEditDia* openEditor();

    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<DemoNetwork> m_line;
    std::unique_ptr<SptCommApp> m_app;
};

void PortReplacedUnderEditorTest::init() {
    m_session.emplace();
    m_line = std::make_unique<DemoNetwork>();
    QVERIFY(m_line->start(1, false));
    core::network::NetworkRecord record = core::network::NetworkRecord::createNew();
    m_line->addTo(record, QSize(800, 600), QSize(120, 120));
    const QString network = m_session->file("Plant.grf");
    QVERIFY(core::network::storeNetworkFile(network.toStdString(), record).ok);
    AppSettings::setText(setting::PORT, m_line->linkPath());
    AppSettings::setText(setting::BAUD, BAUD_19200);
    AppSettings::setInteger(setting::DONT_SHOW_GETTING_STARTED, 1);
    m_app = std::make_unique<SptCommApp>();
    QVERIFY(m_app->start(guitest::quietStart(network)));
}

void PortReplacedUnderEditorTest::cleanup() {
    m_app.reset();
    m_line.reset();
    m_session.reset();
}

gui::settings::FileEditDia* PortReplacedUnderEditorTest::openEditor() {
    const auto documents = m_app->documents().documents();
    if (documents.size() != 1) {
        return nullptr;
    }
    auto* view = qobject_cast<gui::network::GrfCommView*>(m_app->documents().viewOf(*documents[0]));
    if (!view || !guitest::waitFor([view] {
            return !view->icons().empty() && view->icons()[0]->poll().statusKnown();
        })) {
        return nullptr;
    }
    view->select(*view->icons()[0]);
    view->setupProgram();
    gui::network::NetworkFileEditor* editor = view->fileEditorHost().editor();
    return editor ? qobject_cast<gui::settings::FileEditDia*>(editor->widget()) : nullptr;
}

void PortReplacedUnderEditorTest::aReportRetryingASilentScannerEndsAsFailed() {
    gui::settings::FileEditDia* editor = openEditor();
    QVERIFY(editor);
    QVERIFY(guitest::waitFor([editor] { return editor->settingsImage().has_value(); }));
    QVERIFY(guitest::waitFor([editor] { return !editor->commandBusy(); }));

    // The scanner stops answering: the report's first read waits out the
    // link's time-out, and a second attempt is to follow it.
    QVERIFY(m_line->bus().setSilent(1, true));
    editor->menus().history(gui::settings::HistoryCommand::Identity)->trigger();
    QVERIFY(editor->commandBusy());
    QTest::qWait(200);

    // Cancel keeps the port's name, yet the port is closed, freed and opened
    // afresh.
    m_session->prompts.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
    m_app->mainFrame()->action("actionManuallySetUsbAdapterComPort")->trigger();
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"ManualPortDia"});
    QVERIFY(m_app->port());
    QCOMPARE(m_app->port()->openResult(), core::link::CommOpenResult::Running);

    QVERIFY(guitest::waitFor([editor] { return !editor->commandBusy(); }, 10000));
    QCOMPARE(m_session->notices.captions(), QStringList{"Comm Notice"});
    QCOMPARE(m_session->notices.texts(), QStringList{"Communications Error"});

    // Another report fails the same way, and the new port only ever holds the
    // icon's message.
    m_session->notices.shown.clear();
    QVERIFY(m_line->bus().setSilent(1, false));
    editor->menus().history(gui::settings::HistoryCommand::Identity)->trigger();
    QVERIFY(guitest::waitFor([editor] { return !editor->commandBusy(); }));
    QCOMPARE(m_session->notices.texts(), QStringList{"Communications Error"});
    // A setting is refused with the same word before anything is asked.
    m_session->notices.shown.clear();
    editor->menus().command(gui::settings::ConfigCommand::ResponseTimes)->trigger();
    QCOMPARE(m_session->notices.texts(), QStringList{"Communications Error"});
    QVERIFY(!editor->editBusy());
    QVERIFY(guitest::waitFor([this] { return m_app->port()->queue().count() == 1; }));
    QTest::qWait(100);
    QCOMPARE(m_app->port()->queue().count(), 1);
}

GUITEST_MAIN(PortReplacedUnderEditorTest)
#include "PortReplacedUnderEditorTest.moc"
