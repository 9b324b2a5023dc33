/*
 * Keeps the latest inputs for core::analysis::detailedStatusLines in m_input and recomputes the
 * lines on each showStatus. The StatusLines child paints those lines, and print sends the same
 * lines to the printer. The child holds a reference to its owning dialog and reads dataReceived
 * and lines at every paint. m_printing keeps the Faults notice from opening while a printout is
 * being made.
 */
#include "gui/analysis/StatusDialog.h"

#include "gui/analysis/StatusPrint.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::analysis {

namespace {

constexpr int LINE_LEFT = 20;
constexpr int LINE_TOP = 10;
constexpr int LINE_SPACING = 20;
const QColor GREY_LINE(0x96, 0x96, 0x96);

} // namespace

// The lines as the operator reads them, each in its fixed place.
class StatusLines : public QWidget {
public:
    StatusLines(const StatusDialog& dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog) {
        setObjectName("statusLines");
        // The minimum height is a top and bottom margin plus one spacing per line: for N lines it
        // is 20 + 20·N, so 28 lines need 580 pixels.
        setMinimumSize(440,
                       LINE_TOP * 2 + LINE_SPACING * static_cast<int>(core::analysis::DETAILED_STATUS_LINES));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Before the first status the lines are default values, so nothing is painted.
        if (!m_dialog.dataReceived()) {
            return;
        }
        QPainter painter(this);
        const int ascent = painter.fontMetrics().ascent();
        int y = LINE_TOP;
        for (const core::analysis::DetailedStatusLine& line : m_dialog.lines()) {
            // Lines that are not grey use the palette's window text colour, so they follow the
            // current theme.
            painter.setPen(line.grey ? GREY_LINE : palette().color(QPalette::WindowText));
            painter.drawText(LINE_LEFT, y + ascent, QString::fromStdString(line.text));
            y += LINE_SPACING;
        }
    }

private:
    const StatusDialog& m_dialog;
};

StatusDialog::StatusDialog(const QString& scannerName, QWidget* parent)
    : QDialog(parent), m_view(new StatusLines(*this, this)),
      m_viewFaults(new QPushButton("View Faults", this)) {
    setObjectName("StatusDialog");
    setModal(false);
    setWindowTitle("Detailed Status");
    // Keeps at most the first 63 characters of the name.
    m_input.scannerName = scannerName.left(63).toStdString();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("ok");
    m_viewFaults->setObjectName("viewFaults");
    // Stays hidden until showStatus sees a non-zero fault word.
    m_viewFaults->hide();
    buttons->addButton(m_viewFaults, QDialogButtonBox::ActionRole);
    QPushButton* printButton = buttons->addButton("Print", QDialogButtonBox::ActionRole);
    printButton->setObjectName("print");
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(m_viewFaults, &QPushButton::clicked, this, &StatusDialog::viewFaults);
    connect(printButton, &QPushButton::clicked, this, &StatusDialog::print);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
}

void StatusDialog::setIdentity(const std::optional<core::protocol::IdentityPage>& identity) {
    m_input.identity = identity;
}

void StatusDialog::showStatus(const core::protocol::StatusRecord& status,
                              const std::array<uint8_t, core::protocol::DATA_FILE_RECORD_SIZE>& fileRecord,
                              int model, bool shownFileIsActive) {
    m_input.status = status;
    m_input.fileRecord = fileRecord;
    m_input.model = model;
    m_input.shownFileIsActive = shownFileIsActive;
    // Recomputes from all of m_input, including the identity stored earlier. setIdentity alone
    // neither recomputes nor repaints, so a new identity shows only at the next showStatus.
    m_lines = core::analysis::detailedStatusLines(m_input);
    m_received = true;
    m_viewFaults->setVisible(status.faultWord() != 0);
    // Schedules a repaint of the child, which then reads the new lines through the dialog.
    m_view->update();
}

void StatusDialog::viewFaults() {
    // m_printing is set for the whole of print, so a Faults request in that time is dropped.
    if (m_printing) {
        return;
    }
    const std::string text =
        core::analysis::detailedStatusFaultText(m_input.scannerName, m_input.status.faultWord());
    services::Notices::current().show({"Faults", text});
}

void StatusDialog::print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!services::Prompts::current().choosePrinter(printer)) {
        return;
    }
    m_printing = true;
    // Before any status the fault word is taken as 0, so the printout gets no faults page from
    // stale default data.
    const auto pages = core::analysis::detailedStatusPrintout(m_lines, m_input.scannerName,
                                                              m_received ? m_input.status.faultWord() : 0);
    const bool printed = printPages(printer, "Printing Talvo Software Status Window", pages);
    // Cleared before the error notice, so Faults works again even when printing failed.
    m_printing = false;
    if (!printed) {
        services::Notices::current().show(
            {"Printer Error", "Printer Error Detected", core::NoticeIcon::Warning});
    }
}

} // namespace gui::analysis
