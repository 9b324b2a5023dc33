// Closing the main window while scanners are polled: while its save question
// is open the icons start nothing (so no watchdog question can come on top of
// it), and when the close is refused they carry on.
#include "gui/app/DocumentManager.h"
#include "gui/services/Intervals.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QTest>

#include <cstdint>
#include <optional>

using namespace gui::app;
using namespace gui::services;
using core::Notice;
using core::NoticeAnswer;

class MainFrameClosingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        session.emplace();
        saved = intervals();
        // A quick tick: icons left polling would make many exchanges while
        // the question is open.
        intervals().networkTick = 50;
    }
    void cleanup() {
        intervals() = saved;
        session.reset();
    }

    void iconsStandStillWhileTheSaveQuestionIsOpen() {
        StartOptions options = guitest::quietStart();
        options.simulate = 2;
        SptCommApp app;
        QVERIFY(app.start(options));
        const core::link::CommLinkState& line = app.port()->state();
        QVERIFY(guitest::waitFor([&] { return line.totalMessages.load() >= 10; }));
        Document* network = app.documents().documents().value(0);
        QVERIFY(network);
        network->setModified(true);

        std::optional<uint32_t> exchangesDuringQuestion;
        session->notices.whileShown = [&](const Notice&) {
            const uint32_t before = line.totalMessages.load();
            QTest::qWait(20 * intervals().networkTick);
            exchangesDuringQuestion = line.totalMessages.load() - before;
        };
        session->notices.answers = {NoticeAnswer::Cancel};
        QVERIFY(!app.mainFrame()->close());

        QCOMPARE(session->notices.captions(), QStringList{"Talvo Software 7.1"});
        QCOMPARE(session->notices.texts(), QStringList{"Save changes to Simulated.grf?"});
        QVERIFY(exchangesDuringQuestion.has_value());
        // At most the exchange each of the two icons had asked for before the
        // question came.
        QVERIFY2(*exchangesDuringQuestion <= 2, QByteArray::number(*exchangesDuringQuestion));

        // Refused: the window stays, and the scanners are polled again.
        session->notices.whileShown = {};
        QVERIFY(app.mainFrame()->isVisible());
        const uint32_t after = line.totalMessages.load();
        QVERIFY(guitest::waitFor([&] { return line.totalMessages.load() >= after + 10; }));
    }

private:
    std::optional<guitest::ScriptedSession> session;
    Intervals saved;
};

GUITEST_MAIN(MainFrameClosingTest)
#include "MainFrameClosingTest.moc"
