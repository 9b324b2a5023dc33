/*
 * Lists the fault lines of one fault word in a dialog whose two buttons end it differently: OK
 * accepts, and Clear Faults ends it with CLEAR_FAULTS_RESULT, which exec() returns to the caller.
 */
#include "gui/analysis/DisplayFaults.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/FaultText.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::analysis {

DisplayFaults::DisplayFaults(uint32_t faultWord, QWidget* parent) : QDialog(parent) {
    setObjectName("DisplayFaults");
    setWindowTitle(QString::fromUtf8(core::analysis::FAULTS_DIALOG_CAPTION.data(),
                                     static_cast<int>(core::analysis::FAULTS_DIALOG_CAPTION.size())));
    auto* list = new QListWidget(this);
    list->setObjectName("faultList");
    int index = 0;
    for (const std::string& line : core::protocol::faultLines(faultWord)) {
        auto* item = new QListWidgetItem(QString::fromStdString(line), list);
        // Each item stores its zero-based position in faultLines' order under Qt::UserRole.
        item->setData(Qt::UserRole, index++);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("ok");
    QPushButton* clear = buttons->addButton("Clear Faults", QDialogButtonBox::ActionRole);
    clear->setObjectName("clearFaults");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // done() ends the dialog with this custom code, which differs from the Accepted (1) and
    // Rejected (0) results so the caller can tell the outcomes apart.
    connect(clear, &QPushButton::clicked, this, [this] { done(CLEAR_FAULTS_RESULT); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(420, 260);
}

} // namespace gui::analysis
