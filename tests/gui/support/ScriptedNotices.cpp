/*
 * Stands in for the application's notices. It records each one and lets the test act while it is
 * up, then answers from the test's queue or with a cautious default.
 */
#include "support/ScriptedNotices.h"

namespace guitest {

using core::Notice;
using core::NoticeAnswer;
using core::NoticeButtons;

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
    // A plain OK notice leaves no choice, so it is not counted as unanswered.
    if (notice.buttons == NoticeButtons::Ok) {
        return NoticeAnswer::Ok;
    }
    ++unanswered;
    return notice.buttons == NoticeButtons::YesNo ? NoticeAnswer::No : NoticeAnswer::Cancel;
}

QStringList ScriptedNotices::texts() const {
    QStringList list;
    for (const auto& notice : shown) {
        list << QString::fromStdString(notice.text);
    }
    return list;
}

QStringList ScriptedNotices::captions() const {
    QStringList list;
    for (const auto& notice : shown) {
        list << QString::fromStdString(notice.caption);
    }
    return list;
}

} // namespace guitest
