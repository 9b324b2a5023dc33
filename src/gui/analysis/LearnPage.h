#pragma once
// One page of the setup wizard's dialog sequence: a group with the page's
// texts, and "< Back", "Next >" (or "Learn") and "Cancel", each ending the
// page with its own result code. Closing the window counts as Cancel.
//
// Buttons: "backButton", "nextButton", "cancelButton".
#include <QDialog>

class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace gui::analysis {

// The result codes of the pages' buttons.
inline constexpr int LEARN_CANCEL = 2;
inline constexpr int LEARN_NEXT = 3;
inline constexpr int LEARN_BACK = 4;

class LearnPage : public QDialog {
    Q_OBJECT
public:
    void reject() override;

protected:
    LearnPage(const char* objectName, const QString& caption, const QString& group, QWidget* parent);

    // The group box's own layout, for the page's texts and fields.
    QVBoxLayout& body() const { return *m_body; }
    // Adds a wrapped static text to the group.
    void addText(const QString& text);
    // The button row, once the body is complete.
    void addButtons(const QString& nextText, bool backEnabled);
    // "Next >" ends the page only when this allows it.
    virtual bool nextAllowed() const { return true; }

private:
    QVBoxLayout* m_body;
};

} // namespace gui::analysis
