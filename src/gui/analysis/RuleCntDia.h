#pragma once
// The live process-signal-logic counters (`RuleCntDia`, "Process Signal Logic
// Counts"): a modeless window that reads the File Editor's status record every
// 500 ms (timer 501) and asks nothing of the scanner itself.
#include "core/protocol/StatusRecord.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QTimer;

namespace gui::analysis {

class RuleCntDia : public QDialog {
    Q_OBJECT
public:
    using StatusSource = std::function<const core::protocol::StatusRecord&()>;
    explicit RuleCntDia(StatusSource status, QWidget* parent = nullptr);

    // The boxes anew from the status record.
    void refresh();

private:
    StatusSource m_status;
    std::array<QLineEdit*, 10> m_boxes{};
    QCheckBox* m_noiseFilter;
    QTimer* m_timer;
};

} // namespace gui::analysis
