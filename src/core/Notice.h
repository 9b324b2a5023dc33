#pragma once
// What the operator must be told or asked, as one message box: every engine
// module that has something to say returns this, with the exact caption, text,
// icon and buttons it is shown with, and the one GUI adapter shows it as it is.
// Texts are UTF-8. Procedures that wait on the operator take the answer back
// as a NoticeAnswer, so they run without a screen too.
#include <string>

namespace core {

enum class NoticeIcon { None, Information, Warning, Error, Question };
enum class NoticeButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class NoticeAnswer { Ok, Cancel, Yes, No, Retry };

struct Notice {
    std::string caption;
    std::string text;
    NoticeIcon icon = NoticeIcon::None;
    NoticeButtons buttons = NoticeButtons::Ok;

    bool operator==(const Notice&) const = default;
};

} // namespace core
