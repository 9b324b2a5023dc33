/*
 * Builds a modeless progress window whose texts depend on the learn kind. It stays current by
 * polling a supplied progress function on its own timer, starting with one immediate poll. While
 * the run is unfinished only Cancel is enabled; the first poll that reports finished enables OK,
 * makes it the default and disables Cancel. Either button, or closing the window while Cancel is
 * enabled, records the result, hides the window and emits chosen, leaving the owner to close it.
 */
#include "gui/analysis/LearnOn2.h"

#include "gui/services/Intervals.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace gui::analysis {

namespace {

using core::analysis::LearnKind;

// The run's text is cut where the window's text field ended.
constexpr int PROGRESS_TEXT_LIMIT = 128;

// Holds the four texts that differ between learn kinds.
struct Variant {
    const char* caption;
    const char* group;
    const char* heading;
    const char* tasks;
};

Variant variantOf(LearnKind kind) {
    switch (kind) {
    case LearnKind::FlameOff:
        return {
            "Talvo Setup Wizard  - Learn Flame Off", "Learn flame-off conditions",
            "This is the last step required to setup the scanner.",
            "NOTE:  To learn flame-off conditions the burner flame must be off.  Press \"Cancel\" if these "
            "conditions are not met."};
    case LearnKind::Gain:
        return {"Talvo Setup Wizard", "Learn Gain Setting",
                "Talvo Setup Wizard Preforms the following tasks:",
                "1.  Adjust Gain\n2.  Verify Gain has valid AC values\n3.  Save settings to scanner"};
    case LearnKind::FlameOn:
        break;
    }
    // FlameOn, and any value the switch does not list, gets the flame-on texts.
    return {"Talvo Setup Wizard", "Learn flame-on conditions",
            "Talvo Setup Wizard performs the following tasks:",
            "1.  Adjust gain\n2.  Analyze the flame signal\n3.  Determine the optimum settings"};
}

} // namespace

LearnOn2::LearnOn2(LearnKind kind, std::function<core::analysis::LearnProgress()> progress, QWidget* parent)
    : QDialog(parent), m_progress(std::move(progress)), m_bar(new QProgressBar), m_text(new QLabel),
      m_ok(new QPushButton("OK")), m_cancel(new QPushButton("Cancel")), m_refresh(new QTimer(this)) {
    setObjectName("LearnOn2");
    setModal(false);
    const Variant variant = variantOf(kind);
    setWindowTitle(variant.caption);
    m_bar->setObjectName("learnProgressBar");
    // A range of 0 to 100, so progress.percent reads as a percentage.
    m_bar->setRange(0, 100);
    m_text->setObjectName("learnText");
    m_ok->setObjectName("okButton");
    m_cancel->setObjectName("cancelButton");

    auto* group = new QGroupBox(variant.group);
    auto* body = new QVBoxLayout(group);
    for (const char* text : {variant.heading, variant.tasks}) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        body->addWidget(label);
    }
    auto* learning = new QHBoxLayout;
    learning->addWidget(new QLabel("Learning: "));
    learning->addWidget(m_text, 1);
    body->addLayout(learning);
    body->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    m_ok->setEnabled(false);
    // Cancel starts as the default and focused button because OK stays disabled until the run
    // finishes.
    m_cancel->setDefault(true);
    m_cancel->setFocus();
    connect(m_ok, &QPushButton::clicked, this, [this] { choose(RESULT_OK); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { choose(RESULT_CANCEL); });
    m_refresh->setObjectName("learnProgressRefresh");
    connect(m_refresh, &QTimer::timeout, this, &LearnOn2::refresh);
    // The polling interval comes from the shared intervals service; the immediate refresh below
    // fills the bar before the first tick.
    m_refresh->start(services::intervals().learnProgress);
    refresh();
}

void LearnOn2::reject() {
    // Closing the window is the same as its Cancel, and only allowed when
    // Cancel is.
    if (m_cancel->isEnabled()) {
        choose(RESULT_CANCEL);
    }
}

void LearnOn2::refresh() {
    const core::analysis::LearnProgress progress = m_progress();
    m_bar->setValue(progress.percent);
    // Longer text is cut, so a 200-character message shows only its first 128 characters.
    m_text->setText(QString::fromStdString(progress.text).left(PROGRESS_TEXT_LIMIT));
    // This switch happens only once; after OK is enabled, later polls only update the bar and the
    // text.
    if (progress.finished && !m_ok->isEnabled()) {
        m_ok->setEnabled(true);
        m_ok->setDefault(true);
        m_ok->setFocus();
        m_cancel->setEnabled(false);
    }
}

void LearnOn2::choose(int result) {
    // m_result is set before chosen is emitted, so a slot that reads result() sees the choice.
    m_result = result;
    hide();
    emit chosen(result);
}

} // namespace gui::analysis
