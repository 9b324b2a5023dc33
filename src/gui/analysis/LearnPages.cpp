/*
 * Defines the wizard's pages: an introduction with Back disabled, three response-time pages built
 * on LearnTimePage, and a final page whose button reads Learn. Each time page adds its texts first
 * and then calls addField, which appends the spin box group and the button row, so the field sits
 * under the texts. The value a page is given fills its spin box. Next is held back until the box
 * holds an integer within the page's own range, and value() is read afterwards.
 */
#include "gui/analysis/LearnPages.h"

#include "core/network/AddScannerFields.h"
#include "core/settings/SetpointLimits.h"
#include "gui/services/Notices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace gui::analysis {

namespace {

// Each time page fills %1 with its step number.
constexpr const char* STEP_CAPTION = "Talvo Setup Wizard  -  Step %1 of 3";
// Every response time starts at one second.
constexpr int RESPONSE_TIME_MIN = 1;
// A single minimum serves all three pages, so it has to match each setting's own minimum.
static_assert(RESPONSE_TIME_MIN == core::settings::FORT_MIN &&
              RESPONSE_TIME_MIN == core::settings::TFFRT_MIN &&
              RESPONSE_TIME_MIN == core::settings::MFFRT_MIN);

} // namespace

Learn1::Learn1(QWidget* parent)
    : LearnPage("Learn1", "Talvo Setup Wizard -  Introduction", "Introduction", parent) {
    addText("Talvo Setup Wizard will guide you through three (3) steps to setup your flame scanner. \n\n"
            "Follow the directions included with each step and answer the questions as prompted.");
    addText("NOTE:  Read the user manuals BEFORE using this software or programming the scanner.");
    // Back is disabled because nothing comes before the introduction.
    addButtons("Next >", false);
}

LearnTimePage::LearnTimePage(const char* objectName, const QString& caption, const QString& group)
    : LearnPage(objectName, caption, group, nullptr) {}

void LearnTimePage::addField(const QString& group, const QString& label, int maximum, uint8_t value) {
    // Kept for nextAllowed, because the spin box's own range may be wider than 1 to maximum.
    m_maximum = maximum;
    m_spin = new QSpinBox;
    m_spin->setObjectName("responseTimeSpin");
    // A time outside the range in the scanner is shown as it is, not quietly
    // pulled into the range: the operator sees it and chooses another.
    m_spin->setRange(std::min<int>(RESPONSE_TIME_MIN, value), std::max<int>(maximum, value));
    // A stored 0 with maximum 4 gives a range of 0 to 4, and a stored 9 with maximum 6 gives 1 to
    // 9, so the value always fits before it is set.
    m_spin->setValue(value);
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(label);
    name->setBuddy(m_spin);
    row->addWidget(name);
    row->addWidget(m_spin);
    row->addWidget(new QLabel("(Seconds)"));
    row->addStretch();
    auto* box = new QGroupBox(group);
    box->setLayout(row);
    body().addWidget(box);
    addButtons("Next >", true);
}

uint8_t LearnTimePage::value() const {
    return static_cast<uint8_t>(m_spin->value());
}

bool LearnTimePage::nextAllowed() const {
    // An emptied field is no value at all.
    if (!m_spin->hasAcceptableInput()) {
        return false;
    }
    // A value kept from an out-of-range stored time, such as 9 when the maximum is 6, stops here
    // with a warning naming the 1-to-maximum range, and focus goes back to the field.
    if (m_spin->value() < RESPONSE_TIME_MIN || m_spin->value() > m_maximum) {
        // The framework's own complaint about a field out of its range.
        services::tell(
            services::PROGRAM_TITLE,
            QString::fromStdString(core::network::enterIntegerBetween(RESPONSE_TIME_MIN, m_maximum)),
            core::NoticeIcon::Warning);
        m_spin->setFocus();
        return false;
    }
    return true;
}

Learn3::Learn3(uint8_t seconds)
    : LearnTimePage("Learn3", QString(STEP_CAPTION).arg(1), "Flame-on Response Time") {
    addText("Flame-on Response Time is the amount of time the flame signal must be above the threshold "
            "before energizing the flame relay. The longer this time is, the less likely the scanner is to "
            "signal a false flame condition. ");
    addText("A two second Flame-on Response Time is recommended.");
    addField("Select the Flame-on Response Time", "Flame-on Response Time = ", core::settings::FORT_MAX,
             seconds);
}

Learn4::Learn4(uint8_t seconds)
    : LearnTimePage("Learn4", QString(STEP_CAPTION).arg(2), "Total Flame Failure Response Time") {
    addText("Total Flame Failure Response Time is the amount of time without any flame signal before "
            "de-energizing the flame relay.\n\nA one second Total Flame Failure Response Time is "
            "recommended.");
    addField("Select the Total Flame Failure Response Time ",
             "Total Flame Failure Response Time = ", core::settings::TFFRT_MAX, seconds);
}

Learn5::Learn5(uint8_t seconds)
    : LearnTimePage("Learn5", QString(STEP_CAPTION).arg(3), "Marginal Flame Failure Response Time") {
    addText("Marginal Flame Failure Response Time is the amount of time the flame signal must be below the "
            "threshold before de-energizing the flame relay.\n\nA two second Marginal Flame Failure "
            "Response  Time is recommended.");
    addField("Select the Marginal Flame Failure Response Time ",
             "Marginal Flame Failure Response Time = ", core::settings::MFFRT_MAX, seconds);
}

LearnOn::LearnOn(QWidget* parent)
    : LearnPage("LearnOn", "Talvo Setup Wizard  -  Learn Flame On", "Learn flame-on conditions", parent) {
    addText("This is the last step required to setup the scanner.");
    addText("To learn the flame-on conditions, the burner flame must be on. Press \"Learn\" after confirming "
            "that the burner flame is on.");
    addText("Learning: ");
    // The last page keeps Back enabled.
    addButtons("Learn", true);
}

} // namespace gui::analysis
