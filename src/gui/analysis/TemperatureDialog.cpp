/*
 * Shows four text lines from TemperatureDialogTexts above a read-only table built from
 * core::analysis::temperatureModeTable. The table's first row becomes the column headers and every
 * other row becomes a table row. The table's size comes from that first row: the row count is the
 * number of rows minus one, and the column count is the first row's width.
 */
#include "gui/analysis/TemperatureDialog.h"

#include "core/analysis/HistoryNotices.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gui::analysis {

namespace {

QLabel* textLabel(const std::string& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(name);
    return label;
}

// The modes as a read-only table, each cell wrapped to its column.
QTableWidget* modeTable(QWidget* parent) {
    // The table must hold at least the header row, because rows[0] is read without a check.
    const auto& rows = core::analysis::temperatureModeTable();
    auto* table =
        new QTableWidget(static_cast<int>(rows.size()) - 1, static_cast<int>(rows[0].size()), parent);
    table->setObjectName("temperatureModes");
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(true);
    table->verticalHeader()->hide();
    for (std::size_t column = 0; column < rows[0].size(); ++column) {
        table->setHorizontalHeaderItem(
            static_cast<int>(column), new QTableWidgetItem(QString::fromUtf8(
                                          rows[0][column].data(), static_cast<int>(rows[0][column].size()))));
    }
    for (std::size_t row = 1; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const std::string_view cell = rows[row][column];
            // Data row r goes to table row r − 1, because table row 0 is the first row after the
            // headers.
            table->setItem(
                static_cast<int>(row) - 1, static_cast<int>(column),
                new QTableWidgetItem(QString::fromUtf8(cell.data(), static_cast<int>(cell.size()))));
        }
    }
    // Stretch shares the dialog's width among all columns, so the cells wrap instead of scrolling
    // sideways.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The wrapped cells' heights follow the columns' widths, known only once
    // the dialog is laid out.
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, table,
                     &QTableWidget::resizeRowsToContents);
    return table;
}

} // namespace

TemperatureDialog::TemperatureDialog(const core::analysis::TemperatureDialogTexts& texts, QWidget* parent)
    : QDialog(parent) {
    setObjectName("TemperatureDialog");
    setWindowTitle(QString::fromUtf8(core::analysis::TEMPERATURE_CAPTION.data(),
                                     static_cast<int>(core::analysis::TEMPERATURE_CAPTION.size())));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel(texts.name, "scannerName", this));
    layout->addWidget(textLabel(texts.current, "currentTemperature", this));
    layout->addWidget(textLabel(texts.maximum, "maximumTemperature", this));
    layout->addWidget(textLabel(texts.minimum, "minimumTemperature", this));
    layout->addWidget(modeTable(this), 1);
    layout->addWidget(buttons);
    // Sets a starting size wide enough for the stretched columns; the operator can still resize.
    resize(1100, 640);
}

} // namespace gui::analysis
