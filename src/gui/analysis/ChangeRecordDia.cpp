/*
 * Shows the change log as a table: reload reads the log file, parses it into records kept in
 * m_records and turns the chain check into the verdict label, while showRows and exportCsv both go
 * through shownRecords, so the filter text decides both what the table shows and what gets
 * exported. Typing in the filter re-filters the stored records without reading the file again;
 * only reload rereads it.
 */
#include "gui/analysis/ChangeRecordDia.h"

#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeTable.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gui::analysis {

ChangeRecordDia::ChangeRecordDia(const QString& filter, QWidget* parent)
    : QDialog(parent), m_filter(new QLineEdit(filter, this)), m_table(new QTableWidget(this)),
      m_verdict(new QLabel(this)) {
    setObjectName("ChangeRecordDia");
    setWindowTitle(CHANGE_RECORD_CAPTION);
    m_filter->setObjectName("changeRecordFilter");
    m_filter->setPlaceholderText("Serial number or address");
    m_table->setObjectName("changeRecordTable");
    // The column count comes from the same TABLE_COLUMNS list as the headings, so the cells filled
    // by showRows line up with them.
    m_table->setColumnCount(static_cast<int>(core::audit::TABLE_COLUMNS.size()));
    QStringList headings;
    for (const char* column : core::audit::TABLE_COLUMNS) {
        headings << column;
    }
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_verdict->setObjectName("changeRecordVerdict");

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel("Filter:", this));
    filterRow->addWidget(m_filter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* exportButton = buttons->addButton("&Export...", QDialogButtonBox::ActionRole);
    exportButton->setObjectName("changeRecordExport");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_table);
    layout->addWidget(m_verdict);
    layout->addWidget(buttons);
    resize(900, 420);

    // This is connected after the filter already holds its starting text, so no signal fires for
    // it; the reload at the end of the constructor shows the first rows with that filter applied.
    connect(m_filter, &QLineEdit::textChanged, this, &ChangeRecordDia::showRows);
    connect(exportButton, &QPushButton::clicked, this, &ChangeRecordDia::exportCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    reload();
}

ChangeRecordDia* ChangeRecordDia::open(const QString& filter, QWidget* parent) {
    auto* dia = new ChangeRecordDia(filter, parent);
    // The dialog deletes itself on close, so the returned pointer must not be kept past that
    // point.
    dia->setAttribute(Qt::WA_DeleteOnClose);
    dia->show();
    return dia;
}

void ChangeRecordDia::reload() {
    std::string text;
    const core::io::FileResult read = core::audit::readChangeLog(core::audit::changeLogPath(), text);
    // On a read failure the records are cleared, so the table empties and the label shows the read
    // error instead of a chain verdict.
    if (!read.ok) {
        m_records.clear();
        m_verdict->setText(QString::fromStdString(read.error));
    } else {
        m_records = core::audit::parseChangeLog(text);
        // The chain is checked on the raw file text, not on the parsed records.
        m_verdict->setText(QString::fromStdString(core::audit::verdictText(core::audit::verifyChain(text))));
    }
    showRows();
}

std::vector<core::audit::ChangeRecord> ChangeRecordDia::shownRecords() const {
    // The filter text is parsed on every call, so the table and the export always use the field's
    // current contents.
    return core::audit::filterRecords(m_records, core::audit::filterFromText(m_filter->text().toStdString()));
}

void ChangeRecordDia::showRows() {
    const auto records = shownRecords();
    // setRowCount drops rows beyond the new count or adds empty ones, and every remaining cell is
    // replaced by a new item that the table owns.
    m_table->setRowCount(static_cast<int>(records.size()));
    for (std::size_t row = 0; row < records.size(); ++row) {
        const core::audit::TableRow cells = core::audit::tableRow(records[row]);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            m_table->setItem(static_cast<int>(row), static_cast<int>(column),
                             new QTableWidgetItem(QString::fromStdString(cells[column])));
        }
    }
    m_table->resizeColumnsToContents();
}

void ChangeRecordDia::exportCsv() {
    const auto path = services::Prompts::current().saveFile("Export Change Record", "CSV Files (*.csv)",
                                                            "changes.csv");
    // An empty result means the operator cancelled the save prompt; nothing is written.
    if (!path) {
        return;
    }
    const std::string csv = core::audit::csvText(shownRecords());
    QSaveFile file(*path);
    // The conditions short-circuit: the data is committed only if the file opened and every byte
    // was written. QSaveFile writes to a temporary file and replaces the target only on commit, so
    // a failed save leaves any existing file as it was.
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
                       file.commit();
    if (!saved) {
        services::tell(CHANGE_RECORD_CAPTION, "Cannot save " + *path + ": " + file.errorString(),
                       core::NoticeIcon::Error);
    }
}

} // namespace gui::analysis
