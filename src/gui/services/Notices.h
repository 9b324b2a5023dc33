#pragma once
// Everything the operator is told or asked in a message box goes through the
// one installed Notices service. The program installs DialogNotices, which
// shows real message boxes; tests install a scripted service that records each
// notice and gives the answers the test chooses.
#include <QString>

class QWidget;

namespace gui::services {

// The main window's title, and the caption of the notices that speak for the
// program as a whole.
inline constexpr const char* PROGRAM_TITLE = "Talvo Software 7.1";

enum class NoticeIcon { None, Information, Warning, Error, Question };
enum class NoticeButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class NoticeAnswer { Ok, Cancel, Yes, No, Retry };

struct Notice {
    QString caption;
    QString text;
    NoticeIcon icon = NoticeIcon::None;
    NoticeButtons buttons = NoticeButtons::Ok;
};

class Notices {
public:
    virtual ~Notices() = default;
    virtual NoticeAnswer show(const Notice& notice) = 0;

    // The service in use; DialogNotices until another is installed.
    static Notices& current();
    // Installs `notices` (not owned; nullptr restores the dialogs).
    static void install(Notices* notices);
};

// Shorthands for the common forms.
NoticeAnswer tell(const QString& caption, const QString& text, NoticeIcon icon = NoticeIcon::None);
NoticeAnswer ask(const QString& caption, const QString& text, NoticeButtons buttons,
                 NoticeIcon icon = NoticeIcon::Question);

class DialogNotices : public Notices {
public:
    NoticeAnswer show(const Notice& notice) override;
};

} // namespace gui::services
