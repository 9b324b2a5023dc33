/*
 * Tests the lower-axis dialog: its object name, its title and six radio buttons from -42 to -72
 * dB, with only the opening value's button checked. It also checks the value it returns after a
 * scripted operator clicks a button, or none, and then OK or Cancel. The choose() helper builds
 * the callback queued on the session's prompts, and Prompts::current().exec(dialog) is expected to
 * return that callback's result.
 */
#include "gui/analysis/LowerAxisDia.h"

#include "gui/services/Prompts.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using gui::analysis::LowerAxisDia;

namespace {

// The operator picks a value (or none) and presses OK or Cancel.
std::function<int(QDialog&)> choose(const char* button, QDialogButtonBox::StandardButton end) {
    // The button name is captured as a raw pointer, so the caller must keep its text alive until
    // the dialog has run. A null name means no click, which keeps the opening value.
    return [button, end](QDialog& dialog) {
        if (button != nullptr) {
            auto* radio = dialog.findChild<QRadioButton*>(button);
            if (radio == nullptr) {
                qWarning("no button %s", button);
                // A button that is not found returns -1, so the result code comparison fails
                // instead of dereferencing null.
                return -1;
            }
            radio->click();
        }
        dialog.findChild<QDialogButtonBox*>()->button(end)->click();
        // Read after the button box click, so it reflects whether the dialog was accepted or
        // rejected.
        return dialog.result();
    };
}

} // namespace

class LowerAxisDiaTest : public QObject {
    Q_OBJECT

private slots:
    void captionAndButtons() {
        LowerAxisDia dialog(-54);
        QCOMPARE(dialog.objectName(), QString("LowerAxisDia"));
        QCOMPARE(dialog.windowTitle(), QString("Lower Axis Value"));
        const QList<QRadioButton*> buttons = dialog.findChildren<QRadioButton*>();
        QStringList texts;
        for (QRadioButton* button : buttons) {
            texts << button->text();
        }
        // Compared in the order findChildren returns them.
        QCOMPARE(texts, QStringList({"-42 dB", "-48 dB", "-54 dB", "-60 dB", "-66 dB", "-72 dB"}));
        // The opening value is checked, and only it.
        for (QRadioButton* button : buttons) {
            QCOMPARE(button->isChecked(), button->objectName() == "lowerAxis54");
        }
    }

    // Cancel keeps the opening value even after a click, and an opening value that no button has
    // (-50) comes back unchanged on OK.
    void result_data() {
        QTest::addColumn<int>("opening");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");
        QTest::newRow("OK with a new value") << -54 << "lowerAxis66" << true << int(QDialog::Accepted) << -66;
        QTest::newRow("OK keeping the value") << -42 << "" << true << int(QDialog::Accepted) << -42;
        QTest::newRow("the lowest") << -42 << "lowerAxis72" << true << int(QDialog::Accepted) << -72;
        QTest::newRow("Cancel after a click")
            << -54 << "lowerAxis42" << false << int(QDialog::Rejected) << -54;
        QTest::newRow("a value none of the buttons has")
            << -50 << "" << true << int(QDialog::Accepted) << -50;
    }

    void result() {
        QFETCH(int, opening);
        QFETCH(QString, button);
        QFETCH(bool, ok);
        QFETCH(int, code);
        QFETCH(int, value);
        guitest::ScriptedSession session;
        // Held in a local QByteArray, so the pointer taken from constData() stays valid for the
        // whole exec.
        const QByteArray name = button.toLatin1();
        session.prompts.dialogs.push_back(choose(button.isEmpty() ? nullptr : name.constData(),
                                                 ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
        LowerAxisDia dialog(opening);
        QCOMPARE(gui::services::Prompts::current().exec(dialog), code);
        QCOMPARE(dialog.value(), value);
        // The prompts record the dialog under its object name.
        QCOMPARE(session.prompts.dialogNames, QStringList({"LowerAxisDia"}));
    }
};

GUITEST_MAIN(LowerAxisDiaTest)
#include "LowerAxisDiaTest.moc"
