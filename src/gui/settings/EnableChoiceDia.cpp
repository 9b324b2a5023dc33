/*
 * One on/off dialog for two features: the feature picks the object name, title and explanation
 * placed above the same pair of radio buttons, and enabled() reports which of them is checked.
 */
#include "gui/settings/EnableChoiceDia.h"

#include "gui/settings/RemoteFileSelectHint.h"
#include "gui/widgets/DialogButtons.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui::settings {

EnableChoiceDia::EnableChoiceDia(Feature feature, bool enabled, QWidget* parent)
    : QDialog(parent), m_enabled(new QRadioButton("Enabled")), m_disabled(new QRadioButton("Disabled")) {
    m_enabled->setObjectName("enabledChoice");
    m_disabled->setObjectName("disabledChoice");
    (enabled ? m_enabled : m_disabled)->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    // Multiple Fuels builds its explanation and note here; any other feature takes the Remote File
    // Select hint.
    if (feature == Feature::MultipleFuels) {
        setObjectName("MultipleFuelsDia");
        setWindowTitle("Multiple Fuels");
        auto* hint =
            new QLabel("This feature  enables detection of multiple fuels by automatically decreasing the "
                       "gain when a second fuel is burnt in the same burner that is being monitored.");
        hint->setObjectName("hint");
        hint->setWordWrap(true);
        layout->addWidget(hint);
        auto* note =
            new QLabel("NOTE:\nAny change to the gain or gain configurations  automatically disables this "
                       "feature requiring it to be reenabled if so needed.");
        note->setWordWrap(true);
        layout->addWidget(note);
    } else {
        setObjectName("RemoteFileSelectDia");
        setWindowTitle("Remote File Select");
        // Remote File Select takes its explanation from remoteFileSelectHint() rather than text
        // built here.
        layout->addWidget(remoteFileSelectHint());
    }
    layout->addWidget(m_enabled);
    layout->addWidget(m_disabled);
    layout->addWidget(widgets::okCancelButtons(*this));
}

// Reads the button as it stands, whether the dialog was accepted or not.
bool EnableChoiceDia::enabled() const {
    return m_enabled->isChecked();
}

} // namespace gui::settings
