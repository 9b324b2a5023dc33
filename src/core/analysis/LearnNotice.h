#pragma once
// A message the learning code wants the operator to see. The wizard window
// shows it as a message box with exactly this caption, text, icon and buttons.
#include <string>

namespace core::analysis {

enum class NoticeIcon { None, Warning, Error, Question };
enum class NoticeButtons { Ok, YesNo };

struct LearnNotice {
    std::string caption;
    std::string text;
    NoticeIcon icon = NoticeIcon::None;
    NoticeButtons buttons = NoticeButtons::Ok;

    bool operator==(const LearnNotice&) const = default;
};

} // namespace core::analysis
