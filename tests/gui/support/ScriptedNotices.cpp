#include "support/ScriptedNotices.h"

namespace guitest {

using namespace gui::services;
using namespace gui::services;

NoticeAnswer ScriptedNotices::show(const Notice& notice) {
    shown.push_back(notice);
    if (whileShown) {
        whileShown(notice);
    }
    if (!answers.empty()) {
        const NoticeAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (notice.buttons == NoticeButtons::Ok) {
        return NoticeAnswer::Ok;
    }
    ++unanswered;
    return notice.buttons == NoticeButtons::YesNo ? NoticeAnswer::No : NoticeAnswer::Cancel;
}

QStringList ScriptedNotices::texts() const {
    QStringList list;
    for (const auto& notice : shown) {
        list << notice.text;
    }
    return list;
}

QStringList ScriptedNotices::captions() const {
    QStringList list;
    for (const auto& notice : shown) {
        list << notice.caption;
    }
    return list;
}

} // namespace guitest
