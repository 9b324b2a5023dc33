/*
 * Clears the scanner's first-out records after the operator confirms, through a chain of
 * asynchronous steps: round writes a zeroing image, the write's callback starts a timer for
 * readBack, and readBack's answer calls round again. The chain ends when the image's pointer byte
 * reads zero or the round limit is reached; finish then reports a failure if one is due and tells
 * the dialog. m_image, m_rounds and m_confirmed carry state from one step to the next. m_running
 * turns away a second request while a chain is in progress.
 */
#include "gui/settings/FirstOutClearing.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/FirstOutList.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/SettingsChanges.h"
#include "gui/analysis/FirstOutsDialog.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/settings/CommandExchange.h"
#include "gui/settings/ConfigSteps.h"

#include <QTimer>

namespace gui::settings {

using core::protocol::FIRST_OUT_POINTER_OFFSET;

namespace {
// Each write and each read is tried once more, at once, when it fails.
using core::protocol::TWO_AT_ONCE;
} // namespace

FirstOutClearing::FirstOutClearing(const ConfigCommandContext& context,
                                   const core::settings::SettingsImage& image,
                                   analysis::FirstOutsDialog& dialog)
    : QObject(&dialog), m_context(context), m_image(image), m_dialog(&dialog) {
    // The object is the dialog's QObject child, so it is destroyed together with the dialog.
    connect(&dialog, &analysis::FirstOutsDialog::clearRequested, this, &FirstOutClearing::start);
}

void FirstOutClearing::start() {
    if (m_running) {
        return;
    }
    const core::NoticeAnswer answer =
        services::Notices::current().show({std::string(core::analysis::CLEAR_FIRST_OUTS_CAPTION),
                                           std::string(core::analysis::CLEAR_FIRST_OUTS_QUESTION),
                                           core::NoticeIcon::None, core::NoticeButtons::YesNo});
    if (answer != core::NoticeAnswer::Yes) {
        return;
    }
    m_running = true;
    m_rounds = 0;
    // Starts true so that a pointer that is already zero ends in finish with no failure notice.
    m_confirmed = true;
    round();
}

void FirstOutClearing::round() {
    // Tested before each round. After a failed read-back, m_image still holds the image prepared
    // for the write, so m_confirmed is what tells finish whether this zero was actually read from
    // the scanner.
    if (m_image.bytes[FIRST_OUT_POINTER_OFFSET] == 0 || m_rounds == core::settings::FIRST_OUT_CLEAR_ROUNDS) {
        finish();
        return;
    }
    ++m_rounds;
    // The copy taken before the change lets imageChanges describe exactly what this write alters.
    const core::settings::SettingsImage before = m_image;
    core::settings::prepareClearFirstOutsWrite(m_image);
    m_context.exchange->runWrite(
        core::protocol::CommandSet().writeConfigPage(m_context.address, m_image.bytes, m_image.selector()),
        TWO_AT_ONCE, "clear-first-outs", core::settings::imageChanges(before, m_image),
        [self = QPointer<FirstOutClearing>(this)](bool) {
            // The scanner stores the cleared records before it is asked again.
            if (self) {
                // The write's outcome is ignored, so the read-back always follows. The QPointer
                // stops the timer from being set up once this object is gone.
                QTimer::singleShot(services::intervals().firstOutClearWait, self,
                                   &FirstOutClearing::readBack);
            }
        });
}

void FirstOutClearing::readBack() {
    readScannerImage(
        m_context, TWO_AT_ONCE,
        [self = QPointer<FirstOutClearing>(this)](std::optional<core::settings::SettingsImage> image) {
            // The operator may have closed the dialog meanwhile.
            if (!self) {
                return;
            }
            // A failed read leaves m_image unchanged and marks the round unconfirmed; either way
            // another round follows, up to the limit.
            self->m_confirmed = image.has_value();
            if (image) {
                self->m_image = *image;
            }
            self->round();
        });
}

void FirstOutClearing::finish() {
    m_running = false;
    // A failure is reported when the pointer is still set after the last round, or when the last
    // read-back gave no answer.
    if (m_image.bytes[FIRST_OUT_POINTER_OFFSET] != 0 || !m_confirmed) {
        services::Notices::current().show({"", std::string(core::analysis::CLEAR_FIRST_OUTS_FAILED_TEXT)});
    }
    // The QPointer is null once the dialog has been destroyed.
    if (m_dialog) {
        m_dialog->clearingEnded();
    }
}

} // namespace gui::settings
