#pragma once
// Answers notices as the test chooses, and keeps every notice shown.
#include "gui/app/Notices.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace guitest {

class ScriptedNotices : public gui::app::Notices {
public:
    ScriptedNotices() { gui::app::Notices::install(this); }
    ~ScriptedNotices() override { gui::app::Notices::install(nullptr); }

    gui::app::NoticeAnswer show(const gui::app::Notice& notice) override;

    // Answers used in order; once they run out, every notice gets the
    // cautious answer (OK for a plain notice, otherwise No or Cancel) and is
    // counted as unanswered.
    std::deque<gui::app::NoticeAnswer> answers;
    std::vector<gui::app::Notice> shown;
    int unanswered = 0;

    QStringList texts() const;
    QStringList captions() const;
};

} // namespace guitest
