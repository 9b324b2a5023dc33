/*
 * Builds the shared frame of a wizard page: a group box that subclasses fill through body and
 * addText, followed by the button row from addButtons. Every way of leaving the page calls done
 * with a LEARN_* code, so exec returns that code. Next does so only when nextAllowed agrees.
 */
#include "gui/analysis/LearnPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::analysis {

LearnPage::LearnPage(const char* objectName, const QString& caption, const QString& group, QWidget* parent)
    : QDialog(parent), m_body(new QVBoxLayout) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* box = new QGroupBox(group);
    box->setLayout(m_body);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
}

void LearnPage::reject() {
    // Escape and the window's close button both give LEARN_CANCEL, the same as the Cancel button.
    done(LEARN_CANCEL);
}

void LearnPage::addText(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    m_body->addWidget(label);
}

void LearnPage::addButtons(const QString& nextText, bool backEnabled) {
    auto* back = new QPushButton("< Back");
    back->setObjectName("backButton");
    back->setEnabled(backEnabled);
    auto* next = new QPushButton(nextText);
    next->setObjectName("nextButton");
    next->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("cancelButton");
    connect(back, &QPushButton::clicked, this, [this] { done(LEARN_BACK); });
    connect(next, &QPushButton::clicked, this, [this] {
        if (nextAllowed()) {
            done(LEARN_NEXT);
        }
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(LEARN_CANCEL); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(back);
    row->addWidget(next);
    row->addWidget(cancel);
    // The dialog's layout is the QVBoxLayout made in the constructor, so the row lands below the
    // group box.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

} // namespace gui::analysis
