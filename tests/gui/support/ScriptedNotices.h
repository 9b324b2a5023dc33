#pragma once
// Answers notices as the test chooses, and keeps every notice shown.
#include "gui/app/Notices.h"

#include <QStringList>

#include <deque>
#include <functional>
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
    // Runs while each notice is up, before it is answered: a real message box
    // keeps the event loop running, which a test can do here.
    std::function<void(const gui::app::Notice&)> whileShown;
    std::vector<gui::app::Notice> shown;
    int unanswered = 0;

    QStringList texts() const;
    QStringList captions() const;
};

} // namespace guitest
