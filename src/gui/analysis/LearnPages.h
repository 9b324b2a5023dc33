#pragma once
// The pages of the setup wizard's dialog sequence before a flame-on run: the
// introduction, the three response times, and the page whose "Learn" starts
// learning. The response-time pages show the value they are given and take
// only a value within their range.
//
// Fields: "responseTimeSpin" on the response-time pages.
#include "gui/analysis/LearnPage.h"

#include <cstdint>

class QSpinBox;

namespace gui::analysis {

class Learn1 : public LearnPage {
    Q_OBJECT
public:
    explicit Learn1(QWidget* parent = nullptr);
};

// What the three response-time pages share: one value in seconds.
class LearnTimePage : public LearnPage {
    Q_OBJECT
public:
    uint8_t value() const;

protected:
    LearnTimePage(const char* objectName, const QString& caption, const QString& group);
    // The field's group, label and range, below the page's texts.
    void addField(const QString& group, const QString& label, int maximum, uint8_t value);
    bool nextAllowed() const override;

private:
    QSpinBox* m_spin = nullptr;
    int m_maximum = 0;
};

// Step 1 of 3: flame-on response time, 1 to 4 s.
class Learn3 : public LearnTimePage {
    Q_OBJECT
public:
    explicit Learn3(uint8_t seconds);
};

// Step 2 of 3: total flame failure response time, 1 to 4 s.
class Learn4 : public LearnTimePage {
    Q_OBJECT
public:
    explicit Learn4(uint8_t seconds);
};

// Step 3 of 3: marginal flame failure response time, 1 to 6 s.
class Learn5 : public LearnTimePage {
    Q_OBJECT
public:
    explicit Learn5(uint8_t seconds);
};

// "Learn" ends the sequence and starts flame-on learning.
class LearnOn : public LearnPage {
    Q_OBJECT
public:
    explicit LearnOn(QWidget* parent = nullptr);
};

} // namespace gui::analysis
