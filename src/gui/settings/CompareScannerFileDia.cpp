/*
 * Shows the differences between a settings file and the scanner as a read-only table in a
 * fixed-pitch font, one row per difference: the file's line on the left, the scanner's on the
 * right. The window is sized from the table, and OK only closes it.
 */
#include "gui/settings/CompareScannerFileDia.h"

#include "gui/services/QtText.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gui::settings {

CompareScannerFileDia::CompareScannerFileDia(
    const QString& path, const std::vector<core::settings::SettingsDifference>& differences, QWidget* parent)
    : QDialog(parent) {
    setObjectName("CompareScannerFileDia");
    setWindowTitle(services::qtText(core::settings::COMPARE_CAPTION));

    // One row for each difference and two columns, so an empty list gives an empty table.
    auto* table = new QTableWidget(static_cast<int>(differences.size()), 2);
    table->setObjectName("differenceTable");
    table->setHorizontalHeaderLabels({"File", "Scanner"});
    table->verticalHeader()->hide();
    // The table cannot be edited and does not wrap, so each line stays on one row, as expandedLine
    // gives it.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    // The rows' values line up only in a font whose blanks are as wide as
    // their digits.
    table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (int row = 0; row < table->rowCount(); ++row) {
        const core::settings::SettingsDifference& difference = differences[static_cast<std::size_t>(row)];
        table->setItem(row, 0, new QTableWidgetItem(services::qtText(core::settings::expandedLine(difference.fileLine))));
        table->setItem(row, 1,
                       new QTableWidgetItem(services::qtText(core::settings::expandedLine(difference.scannerLine))));
    }
    table->resizeColumnsToContents();
    // Room between the file's last value and the scanner's label.
    table->setColumnWidth(0, table->columnWidth(0) + table->fontMetrics().averageCharWidth() * 3);
    table->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("The scanner's setpoints differ from " + path));
    layout->addWidget(table);
    layout->addWidget(buttons);
    // The width is the header length plus 60, and the height is 120 plus 30 per row. For example,
    // 4 rows give a height of 240.
    resize(table->horizontalHeader()->length() + 60, 120 + 30 * table->rowCount());
}

} // namespace gui::settings
