/*
 * Shows notices as Qt message boxes unless another Notices has been installed; tell() and ask()
 * both go through Notices::current(). A notice's icon and buttons map onto QMessageBox ones, the
 * clicked button maps back to a NoticeAnswer, and a box with a choice that is closed without a
 * button answers Cancel.
 */
#include "gui/services/Notices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace gui::services {

using core::Notice;
using core::NoticeAnswer;
using core::NoticeButtons;
using core::NoticeIcon;

namespace {

// Set by install(), which does not take ownership; null means the built-in DialogNotices are used.
Notices* installedNotices = nullptr;

QMessageBox::Icon boxIcon(NoticeIcon icon) {
    switch (icon) {
    case NoticeIcon::Information:
        return QMessageBox::Information;
    case NoticeIcon::Warning:
        return QMessageBox::Warning;
    case NoticeIcon::Error:
        return QMessageBox::Critical;
    case NoticeIcon::Question:
        return QMessageBox::Question;
    case NoticeIcon::None:
        break;
    }
    // None, and any value outside the enum, gives no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(NoticeButtons buttons) {
    switch (buttons) {
    case NoticeButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case NoticeButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case NoticeButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case NoticeButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case NoticeButtons::Ok:
        break;
    }
    // Ok, and any value outside the enum, gives a lone Ok button.
    return QMessageBox::Ok;
}

NoticeAnswer answerOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return NoticeAnswer::Ok;
    case QMessageBox::Yes:
        return NoticeAnswer::Yes;
    case QMessageBox::No:
        return NoticeAnswer::No;
    case QMessageBox::Retry:
        return NoticeAnswer::Retry;
    // Cancel, and any button not listed above, answers Cancel.
    default:
        return NoticeAnswer::Cancel;
    }
}

// A message box that knows whether it was closed without a button: Qt
// answers Esc and the close button of a Yes/No box with No, which for some
// questions is the choice that writes.
class NoticeBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    bool closedWithoutAnswer() const { return m_closed; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Each key press sets the flag anew, so only the last key counts: Esc sets it and any
        // other key clears it.
        m_closed = event->matches(QKeySequence::Cancel);
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        QMessageBox::closeEvent(event);
        // The flag is read after the base class has handled the event, so a close the base class
        // refuses leaves the flag clear.
        m_closed = event->isAccepted();
    }

private:
    bool m_closed = false;
};

} // namespace

Notices& Notices::current() {
    // The fallback is a function-local static, built on the first call.
    static DialogNotices dialogs;
    return installedNotices ? *installedNotices : dialogs;
}

void Notices::install(Notices* notices) {
    installedNotices = notices;
}

NoticeAnswer tell(const QString& caption, const QString& text, NoticeIcon icon) {
    return Notices::current().show({caption.toStdString(), text.toStdString(), icon, NoticeButtons::Ok});
}

NoticeAnswer ask(const QString& caption, const QString& text, NoticeButtons buttons, NoticeIcon icon) {
    return Notices::current().show({caption.toStdString(), text.toStdString(), icon, buttons});
}

NoticeAnswer DialogNotices::show(const Notice& notice) {
    NoticeBox box(boxIcon(notice.icon), QString::fromStdString(notice.caption),
                  QString::fromStdString(notice.text), boxButtons(notice.buttons), QApplication::activeWindow());
    const int button = box.exec();
    // Only boxes that offer a choice turn a close without a button into Cancel; a lone Ok box
    // answers from its button as usual.
    if (box.closedWithoutAnswer() && notice.buttons != NoticeButtons::Ok) {
        return NoticeAnswer::Cancel;
    }
    return answerOf(button);
}

} // namespace gui::services
