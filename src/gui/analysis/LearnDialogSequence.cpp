#include "gui/analysis/LearnDialogSequence.h"

#include "gui/analysis/LearnPages.h"
#include "gui/services/Prompts.h"

namespace gui::analysis {

namespace {

enum class Page { Introduction, FlameOn, TotalFailure, MarginalFailure, Learn };

// Runs a response-time page; on "Next >" its value is kept in `kept`.
template <typename P> int runTimePage(uint8_t& kept) {
    P page(kept);
    const int result = services::Prompts::current().exec(page);
    if (result == LEARN_NEXT) {
        kept = page.value();
    }
    return result;
}

} // namespace

std::optional<core::settings::ResponseTimes> runLearnDialogs(core::settings::ResponseTimes scanner) {
    core::settings::ResponseTimes times = scanner;
    Page page = Page::Introduction;
    // Every page ends with one of its three buttons (closing it is Cancel);
    // anything else ends the sequence too rather than showing it for ever.
    for (;;) {
        int result = LEARN_CANCEL;
        Page next = page;
        Page back = page;
        switch (page) {
        case Page::Introduction: {
            Learn1 intro;
            result = services::Prompts::current().exec(intro);
            next = Page::FlameOn;
            break;
        }
        case Page::FlameOn:
            result = runTimePage<Learn3>(times.fort);
            next = Page::TotalFailure;
            back = Page::Introduction;
            break;
        case Page::TotalFailure:
            result = runTimePage<Learn4>(times.tffrt);
            next = Page::MarginalFailure;
            back = Page::FlameOn;
            break;
        case Page::MarginalFailure:
            result = runTimePage<Learn5>(times.mffrt);
            next = Page::Learn;
            back = Page::TotalFailure;
            break;
        case Page::Learn: {
            LearnOn learn;
            result = services::Prompts::current().exec(learn);
            if (result == LEARN_NEXT) {
                return times;
            }
            back = Page::MarginalFailure;
            break;
        }
        }
        if (result == LEARN_NEXT) {
            page = next;
        } else if (result == LEARN_BACK && back != page) {
            page = back;
        } else {
            return std::nullopt;
        }
    }
}

} // namespace gui::analysis
