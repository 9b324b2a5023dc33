#pragma once
// A feature switched on or off with a word of explanation: Multiple Fuels
// (dialog 183) and Remote File Select on older scanners (dialog 179).
//
// Controls: "hint", "enabledChoice", "disabledChoice", "okButton",
// "cancelButton".
#include <QDialog>

class QRadioButton;

namespace gui::settings {

class EnableChoiceDia : public QDialog {
    Q_OBJECT
public:
    enum class Feature { MultipleFuels, RemoteFileSelect };

    EnableChoiceDia(Feature feature, bool enabled, QWidget* parent = nullptr);

    bool enabled() const;

private:
    QRadioButton* m_enabled;
    QRadioButton* m_disabled;
};

} // namespace gui::settings
