/*
 * Checks the strip chart configuration dialog: its two radio groups for display span and unit, the
 * choices read back after OK, and that Cancel rejects. Choices are driven through a scripted
 * session. Prompts::current().exec hands the dialog to the pushed callback, and the callback's
 * return value becomes the result code.
 */
#include "gui/analysis/ConfigStripChartDia.h"

#include "gui/services/Prompts.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using gui::analysis::ConfigStripChartDia;

namespace {

// Finds a radio button by object name, or returns null when none has that name.
QRadioButton* radio(QDialog& dialog, const QString& name) {
    return dialog.findChild<QRadioButton*>(name);
}

} // namespace

class ConfigStripChartDiaTest : public QObject {
    Q_OBJECT

private slots:
    void captionsAndStart() {
        ConfigStripChartDia dialog;
        QCOMPARE(dialog.objectName(), QString("ConfigStripChartDia"));
        QCOMPARE(dialog.windowTitle(), QString("Configure Strip Chart"));
        QStringList groups;
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
            groups << group->title();
        }
        QCOMPARE(groups, QStringList({"Total Display Time", "Units"}));
        const QStringList names = {"span1",       "span10",      "span30",    "span60",
                                   "unitSeconds", "unitMinutes", "unitHours", "unitDays"};
        const QStringList texts = {"1", "10", "30", "60", "Sceonds", "Minutes", "Hours", "Days"};
        for (int i = 0; i < names.size(); ++i) {
            QRadioButton* button = radio(dialog, names[i]);
            QVERIFY2(button != nullptr, qPrintable(names[i]));
            QCOMPARE(button->text(), texts[i]);
            // The dialog opens with span 1 and Minutes checked and every other button clear.
            QCOMPARE(button->isChecked(), names[i] == "span1" || names[i] == "unitMinutes");
        }
    }

    void choices_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("name");
        // The seconds column is the length of one unit in seconds. Choosing Seconds with span 1
        // moves the span to 10, and picking span 1 while on Seconds moves the unit to Minutes, so
        // no row ends on 1 Seconds.
        QTest::newRow("as it opens") << QStringList() << 1 << 60 << "Minutes";
        QTest::newRow("10 seconds") << QStringList({"span10", "unitSeconds"}) << 10 << 1 << "Seconds";
        QTest::newRow("seconds with 1 move to 10") << QStringList({"unitSeconds"}) << 10 << 1 << "Seconds";
        QTest::newRow("1 with seconds moves to minutes")
            << QStringList({"span30", "unitSeconds", "span1"}) << 1 << 60 << "Minutes";
        QTest::newRow("30 hours") << QStringList({"span30", "unitHours"}) << 30 << 3600 << "Hours";
        QTest::newRow("60 days") << QStringList({"unitDays", "span60"}) << 60 << 86400 << "Days";
        QTest::newRow("1 day") << QStringList({"unitDays"}) << 1 << 86400 << "Days";
        QTest::newRow("60 seconds") << QStringList({"span60", "unitSeconds"}) << 60 << 1 << "Seconds";
    }

    void choices() {
        QFETCH(QStringList, clicks);
        QFETCH(int, span);
        QFETCH(int, seconds);
        QFETCH(QString, name);
        guitest::ScriptedSession session;
        bool allFound = true;
        // A missing button only clears allFound, so the test fails after exec instead of crashing
        // inside the callback; OK is then clicked and the dialog's result returned.
        session.prompts.dialogs.push_back([&clicks, &allFound](QDialog& dialog) {
            for (const QString& click : clicks) {
                QRadioButton* button = radio(dialog, click);
                allFound = allFound && button != nullptr;
                if (button != nullptr) {
                    button->click();
                }
            }
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        });
        ConfigStripChartDia dialog;
        QCOMPARE(gui::services::Prompts::current().exec(dialog), int(QDialog::Accepted));
        QVERIFY(allFound);
        // Clicks are applied in order, so the last one decides any adjustment, as in the span30,
        // unitSeconds, span1 row.
        QCOMPARE(dialog.span(), span);
        QCOMPARE(dialog.unitSeconds(), seconds);
        QCOMPARE(dialog.unitName(), name);
    }

    void cancel() {
        guitest::ScriptedSession session;
        session.prompts.dialogs.push_back([](QDialog& dialog) {
            // The span change before Cancel must not matter; only the rejected result and the
            // single recorded dialog name are checked.
            radio(dialog, "span30")->click();
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            return dialog.result();
        });
        ConfigStripChartDia dialog;
        QCOMPARE(gui::services::Prompts::current().exec(dialog), int(QDialog::Rejected));
        QCOMPARE(session.prompts.dialogNames, QStringList({"ConfigStripChartDia"}));
    }
};

GUITEST_MAIN(ConfigStripChartDiaTest)
#include "ConfigStripChartDiaTest.moc"
