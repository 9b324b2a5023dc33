#pragma once
// Everything the operator is told or asked in a message box goes through the
// one installed Notices service, as the engine's own Notice: what the engine
// decides is shown as it is, with nothing to convert. The program installs
// DialogNotices, which shows real message boxes; tests install a scripted
// service that records each notice and gives the answers the test chooses.
#include "core/Notice.h"

#include <QString>

class QWidget;

namespace gui::services {

// The main window's title, and the caption of the notices that speak for the
// program as a whole.
inline constexpr const char* PROGRAM_TITLE = "Talvo Software 7.1";

class Notices {
public:
    virtual ~Notices() = default;
    // A question closed without an answer (Esc, the window's close button)
    // answers Cancel, whatever its buttons: it must change nothing, and No is
    // a choice of its own that may write.
    virtual core::NoticeAnswer show(const core::Notice& notice) = 0;

    // The service in use; DialogNotices until another is installed.
    static Notices& current();
    // Installs `notices` (not owned; nullptr restores the dialogs).
    static void install(Notices* notices);
};

// Shorthands for the notices the windows word themselves, with an OK button
// or with `buttons`.
core::NoticeAnswer tell(const QString& caption, const QString& text,
                        core::NoticeIcon icon = core::NoticeIcon::None);
core::NoticeAnswer ask(const QString& caption, const QString& text, core::NoticeButtons buttons,
                       core::NoticeIcon icon = core::NoticeIcon::Question);

class DialogNotices : public Notices {
public:
    // A message box, its caption and text read as UTF-8.
    core::NoticeAnswer show(const core::Notice& notice) override;
};

} // namespace gui::services
