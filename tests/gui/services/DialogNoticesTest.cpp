// The message boxes the running program shows: a question closed without an
// answer (Esc, the window's close button) answers Cancel, whatever its
// buttons, so that no caller mistakes it for No; a button pressed answers
// itself, and a plain notice closed is a notice seen.
#include "gui/services/Notices.h"
#include "support/TestClasses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace gui::services;
using core::Notice;
using core::NoticeAnswer;
using core::NoticeButtons;

Q_DECLARE_METATYPE(core::NoticeButtons)
Q_DECLARE_METATYPE(core::NoticeAnswer)

namespace {

enum class Closing { Escape, CloseButton, PressNo, PressOk };

// Shows `notice` as the program does and closes the box as `closing` says,
// once it is up.
NoticeAnswer showAndClose(const Notice& notice, Closing closing) {
    QTimer::singleShot(0, [closing] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        switch (closing) {
        case Closing::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Closing::CloseButton:
            box->close();
            break;
        case Closing::PressNo:
            box->button(QMessageBox::No)->click();
            break;
        case Closing::PressOk:
            box->button(QMessageBox::Ok)->click();
            break;
        }
    });
    DialogNotices notices;
    return notices.show(notice);
}

} // namespace

Q_DECLARE_METATYPE(Closing)

class DialogNoticesTest : public QObject {
    Q_OBJECT

private slots:
    void closingAnswers_data() {
        QTest::addColumn<NoticeButtons>("buttons");
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<NoticeAnswer>("answer");

        QTest::newRow("yes/no, Esc") << NoticeButtons::YesNo << Closing::Escape << NoticeAnswer::Cancel;
        QTest::newRow("yes/no, close button")
            << NoticeButtons::YesNo << Closing::CloseButton << NoticeAnswer::Cancel;
        QTest::newRow("yes/no, No pressed") << NoticeButtons::YesNo << Closing::PressNo << NoticeAnswer::No;
        QTest::newRow("yes/no/cancel, Esc")
            << NoticeButtons::YesNoCancel << Closing::Escape << NoticeAnswer::Cancel;
        QTest::newRow("OK, Esc") << NoticeButtons::Ok << Closing::Escape << NoticeAnswer::Ok;
        QTest::newRow("OK, pressed") << NoticeButtons::Ok << Closing::PressOk << NoticeAnswer::Ok;
    }

    void closingAnswers() {
        QFETCH(NoticeButtons, buttons);
        QFETCH(Closing, closing);
        QFETCH(NoticeAnswer, answer);
        const Notice question{"Security Notice", "Enable Noise Filter? (currently enabled)",
                              core::NoticeIcon::Question, buttons};
        QCOMPARE(showAndClose(question, closing), answer);
    }
};

GUITEST_MAIN(DialogNoticesTest)
#include "DialogNoticesTest.moc"
