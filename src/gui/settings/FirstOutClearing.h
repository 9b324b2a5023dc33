#pragma once
// "Clear First Out Messages" of the first-out dialog: after the operator says
// yes, rounds of zeroing the scanner's first-out store (write, a 300 ms pause,
// read back) while its pointer stays set, at most FIRST_OUT_CLEAR_ROUNDS.
// A child of the dialog; the rounds run from the dialog's event loop, one
// request after another, and stop when the dialog goes.
#include "core/settings/SettingsImage.h"
#include "gui/settings/ConfigCommandContext.h"

#include <QObject>
#include <QPointer>

namespace gui::analysis {
class FirstOutsDialog;
}

namespace gui::settings {

class FirstOutClearing : public QObject {
    Q_OBJECT
public:
    // `image`: the one the dialog shows, read by the report.
    FirstOutClearing(const ConfigCommandContext& context, const core::settings::SettingsImage& image,
                     analysis::FirstOutsDialog& dialog);

private:
    void start();
    void round();
    void readBack();
    void finish();

    ConfigCommandContext m_context;
    core::settings::SettingsImage m_image;
    QPointer<analysis::FirstOutsDialog> m_dialog;
    int m_rounds = 0;
    bool m_running = false;
    // The last read-back answered: without it a pointer of 0 is only the
    // program's own zeroing, not the scanner's word.
    bool m_confirmed = true;
};

} // namespace gui::settings
