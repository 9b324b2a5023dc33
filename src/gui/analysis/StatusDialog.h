#pragma once
// The detailed status window (`StatusDialog`): every live value of one
// scanner's status record and of the file shown, 28 lines that
// core::analysis::detailedStatusLines decides. "View Faults" tells the fault
// word in words (shown only while faults are set); "Print" prints the lines,
// and the faults on a second page.
#include "core/analysis/DetailedStatus.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace gui::analysis {

class StatusLines;

class StatusDialog : public QDialog {
    Q_OBJECT
public:
    explicit StatusDialog(const QString& scannerName, QWidget* parent = nullptr);

    // The icon's identity page, after each read.
    void setIdentity(const std::optional<core::protocol::IdentityPage>& identity);
    // The icon's status record, the shown file's record, the model value (1
    // to 4) and whether the shown file is the active one, at every good poll.
    void showStatus(const core::protocol::StatusRecord& status,
                    const std::array<uint8_t, core::protocol::DATA_FILE_RECORD_SIZE>& fileRecord, int model,
                    bool shownFileIsActive);

    // Nothing before the first status record.
    bool dataReceived() const { return m_received; }
    const core::analysis::DetailedStatusLines& lines() const { return m_lines; }

    void viewFaults();
    void print();

private:
    core::analysis::DetailedStatusInput m_input;
    core::analysis::DetailedStatusLines m_lines{};
    bool m_received = false;
    bool m_printing = false;
    StatusLines* m_view;
    QPushButton* m_viewFaults;
};

} // namespace gui::analysis
