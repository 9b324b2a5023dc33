#pragma once
// The progress window of a learning run (modeless): what the run does, how
// far it got, and OK once it has finished, Cancel until then. It looks at the
// run on its own timer, so it stays current however the run is paced. OK and
// Cancel only hide it and report the choice; the run closes it.
//
// Controls: "learnProgressBar", "learnText", "okButton", "cancelButton".
#include "core/analysis/LearnRun.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace gui::analysis {

class LearnOn2 : public QDialog {
    Q_OBJECT
public:
    // The window's result: 0 while the operator has not chosen.
    static constexpr int RESULT_OK = 1;
    static constexpr int RESULT_CANCEL = 2;

    LearnOn2(core::analysis::LearnKind kind, std::function<core::analysis::LearnProgress()> progress,
             QWidget* parent = nullptr);

    int result() const { return m_result; }
    void reject() override;

signals:
    void chosen(int result);

private:
    void refresh();
    void choose(int result);

    std::function<core::analysis::LearnProgress()> m_progress;
    QProgressBar* m_bar;
    QLabel* m_text;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QTimer* m_refresh;
    int m_result = 0;
};

} // namespace gui::analysis
