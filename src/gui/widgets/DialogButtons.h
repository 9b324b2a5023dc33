#pragma once
// The OK and Cancel buttons of a small modal dialog, named "okButton" and
// "cancelButton" so that tests press them as an operator would, and wired to
// accept and reject. `okText` renames OK ("Calibrate", "Update", "Restore").
#include <QString>

class QDialog;
class QDialogButtonBox;

namespace gui::widgets {

QDialogButtonBox* okCancelButtons(QDialog& dialog, const QString& okText = {});

} // namespace gui::widgets
