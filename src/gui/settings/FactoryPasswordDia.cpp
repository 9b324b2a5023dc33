/*
 * Builds the factory password window: a wrapped label with one of two standing texts, a prompt, a
 * masked entry and OK/Cancel buttons from okCancelButtons, stacked top to bottom. The caller
 * constructs it with the text it wants, runs it and then reads entry(). Nothing here compares the
 * entry with any password.
 */
#include "gui/settings/FactoryPasswordDia.h"

#include "core/settings/FactoryPassword.h"
#include "gui/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace gui::settings {

FactoryPasswordDia::FactoryPasswordDia(Text which, QWidget* parent)
    : QDialog(parent), m_entry(new QLineEdit) {
    setObjectName("FactoryPasswordDia");
    setWindowTitle("Factory Password");

    auto* standing = new QLabel(standingText(which));
    standing->setObjectName("standingText");
    standing->setWordWrap(true);
    auto* prompt = new QLabel("Factory password required to proceed:");
    prompt->setObjectName("promptText");
    m_entry->setObjectName("passwordEntry");
    m_entry->setEchoMode(QLineEdit::Password);
    // The core length limit is narrowed to the int QLineEdit takes. Typing or pasting beyond that
    // length is cut off.
    m_entry->setMaxLength(static_cast<int>(core::settings::FACTORY_ENTRY_MAX_LENGTH));
    prompt->setBuddy(m_entry);

    QDialogButtonBox* buttons = widgets::okCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standing);
    layout->addWidget(prompt);
    layout->addWidget(m_entry);
    layout->addWidget(buttons);
    // Focus is asked for before the window is shown, so typing goes straight to the password once
    // it appears.
    m_entry->setFocus();
}

QString FactoryPasswordDia::entry() const {
    return m_entry->text();
}

// Static, so the text can be had without building a window. Maintenance breaks out of the switch
// to the shared return below, which also answers for any value outside the enum.
QString FactoryPasswordDia::standingText(Text which) {
    switch (which) {
    case Text::NonProgrammableSb:
        return "The scanner you are trying to program is an SB, which is a Non-Programmable model.  Software "
               "use for this model allows for viewing and clearing faults, and 4-20 mA functions.";
    case Text::Maintenance:
        break;
    }
    return "Factory password is required to view Maintenance screen. Please contact support to obtain the "
           "factory password that is specific to this scanner.";
}

} // namespace gui::settings
