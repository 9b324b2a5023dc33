#pragma once
// Answers notices as the test chooses, and keeps every notice shown.
#include "gui/services/Notices.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace guitest {

class ScriptedNotices : public gui::services::Notices {
public:
    ScriptedNotices() { gui::services::Notices::install(this); }
    ~ScriptedNotices() override { gui::services::Notices::install(nullptr); }

    core::NoticeAnswer show(const core::Notice& notice) override;

    // Answers used in order; once they run out, every notice gets the
    // cautious answer (OK for a plain notice, otherwise No or Cancel) and is
    // counted as unanswered.
    std::deque<core::NoticeAnswer> answers;
    // Runs while each notice is up, before it is answered: a real message box
    // keeps the event loop running, which a test can do here.
    std::function<void(const core::Notice&)> whileShown;
    std::vector<core::Notice> shown;
    int unanswered = 0;

    // The texts and captions shown, as the message boxes read them.
    QStringList texts() const;
    QStringList captions() const;
};

} // namespace guitest
