/*
 * Builds the Remote File Select input-mode dialog. Three exclusive mode buttons sit in a grid next
 * to labels that name the files each mode selects, under the shared hint. The constructor checks
 * the button matching the preselection, and mode() maps the checked button back to a
 * RemoteFileSelectMode.
 */
#include "gui/settings/RemoteInputsDia.h"

#include "gui/settings/RemoteFileSelectHint.h"
#include "gui/widgets/DialogButtons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui::settings {

using core::settings::RemoteFileSelectMode;

namespace {

QRadioButton* modeButton(const char* text, const char* name) {
    auto* button = new QRadioButton(text);
    button->setObjectName(name);
    return button;
}

} // namespace

RemoteInputsDia::RemoteInputsDia(std::optional<RemoteFileSelectMode> preselection, QWidget* parent)
    : QDialog(parent), m_disabled(modeButton("Disabled", "disabledChoice")),
      m_twoInputs(modeButton("Enable 2 Inputs", "twoInputsChoice")),
      m_fourInputs(modeButton("Enable 4 Inputs", "fourInputsChoice")) {
    setObjectName("RemoteInputsDia");
    setWindowTitle("Remote File Select");
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {m_disabled, m_twoInputs, m_fourInputs}) {
        group->addButton(button);
    }
    // An empty optional compares unequal to every mode. Both nullopt and a mode with no button
    // here, such as Enabled, leave all three buttons unchecked.
    if (preselection == RemoteFileSelectMode::Disabled) {
        m_disabled->setChecked(true);
    } else if (preselection == RemoteFileSelectMode::TwoInputs) {
        m_twoInputs->setChecked(true);
    } else if (preselection == RemoteFileSelectMode::FourInputs) {
        m_fourInputs->setChecked(true);
    }

    auto* modes = new QGridLayout;
    modes->addWidget(m_disabled, 0, 0);
    modes->addWidget(m_twoInputs, 1, 0);
    modes->addWidget(new QLabel("Files B, C"), 1, 1);
    modes->addWidget(m_fourInputs, 2, 0);
    modes->addWidget(new QLabel("Files A, B, C, D"), 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(remoteFileSelectHint());
    layout->addLayout(modes);
    layout->addWidget(widgets::okCancelButtons(*this));
}

// The buttons are exclusive, so the order of the tests does not change the result. Nothing checked
// gives nullopt, and remoteFileSelect then rewrites only the common data.
std::optional<RemoteFileSelectMode> RemoteInputsDia::mode() const {
    if (m_fourInputs->isChecked()) {
        return RemoteFileSelectMode::FourInputs;
    }
    if (m_twoInputs->isChecked()) {
        return RemoteFileSelectMode::TwoInputs;
    }
    if (m_disabled->isChecked()) {
        return RemoteFileSelectMode::Disabled;
    }
    return std::nullopt;
}

} // namespace gui::settings
