#pragma once
// View > Change Record...: every write to a scanner that this program and
// sptctl recorded, newest last, with a filter by serial number or address, the
// verdict on the record's chain, and Export to CSV.
#include "core/audit/ChangeRecord.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace gui::analysis {

inline constexpr const char* CHANGE_RECORD_CAPTION = "Change Record";

class ChangeRecordDia : public QDialog {
    Q_OBJECT
public:
    // `filter`: what the filter field starts with (a scanner's serial number
    // or address), empty for every record.
    explicit ChangeRecordDia(const QString& filter = {}, QWidget* parent = nullptr);

    // Opens the window without waiting for it; it deletes itself when closed.
    static ChangeRecordDia* open(const QString& filter, QWidget* parent);

    // Reads the record file again.
    void reload();
    void exportCsv();

private:
    void showRows();
    std::vector<core::audit::ChangeRecord> shownRecords() const;

    QLineEdit* m_filter;
    QTableWidget* m_table;
    QLabel* m_verdict;
    std::vector<core::audit::ChangeRecord> m_records;
};

} // namespace gui::analysis
