/*
 * Builds the response-times dialog. One spin box per time is bounded by the scanner's limits, each
 * in a grid row with its label and unit. times() packs the three spin values back into a
 * ResponseTimes. The Help button shows the explanatory text without closing the dialog.
 */
#include "gui/settings/ResponseTimesDia.h"

#include "core/settings/ConfigNotices.h"
#include "gui/services/Notices.h"
#include "gui/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gui::settings {

using namespace core::settings;

namespace {

// The range is set before the value, so the value is clamped to the new range rather than to the
// spin box's default range.
QSpinBox* timeSpin(const char* name, int low, int high, int value) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(low, high);
    // A time stored outside the range shows as the nearest one it allows.
    spin->setValue(value);
    return spin;
}

} // namespace

ResponseTimesDia::ResponseTimesDia(const ResponseTimes& current, QWidget* parent)
    : QDialog(parent), m_fort(timeSpin("fortSpin", FORT_MIN, FORT_MAX, current.fort)),
      m_mffrt(timeSpin("mffrtSpin", MFFRT_MIN, MFFRT_MAX, current.mffrt)),
      m_tffrt(timeSpin("tffrtSpin", TFFRT_MIN, TFFRT_MAX, current.tffrt)) {
    setObjectName("ResponseTimesDia");
    setWindowTitle("Configure Flame Scanner Response Times");

    auto* grid = new QGridLayout;
    const struct {
        const char* text;
        QSpinBox* spin;
    } rows[] = {{"Flame-On Response Time (FORT) = ", m_fort},
                {"Marginal Flame Failure Response Time (MFFRT) = ", m_mffrt},
                {"Total Flame Failure Response Time (TFFRT) = ", m_tffrt}};
    int row = 0;
    for (const auto& each : rows) {
        auto* label = new QLabel(each.text);
        label->setBuddy(each.spin);
        grid->addWidget(label, row, 0);
        grid->addWidget(each.spin, row, 1);
        grid->addWidget(new QLabel("(Seconds)"), row, 2);
        ++row;
    }

    QDialogButtonBox* buttons = widgets::okCancelButtons(*this);
    // A HelpRole button neither accepts nor rejects the dialog, so Help leaves the dialog open.
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    help->setObjectName("helpButton");
    connect(help, &QPushButton::clicked, this, [] {
        services::tell(RESPONSE_TIME_HELP_CAPTION, QString::fromStdString(responseTimesHelpText()));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// The fields are filled in the order mffrt, fort, tffrt, as SetpointCommands builds them from the
// file record; this is not the on-screen order. Each value lies within its spin box's range before
// it is narrowed to uint8_t.
ResponseTimes ResponseTimesDia::times() const {
    return {static_cast<uint8_t>(m_mffrt->value()), static_cast<uint8_t>(m_fort->value()),
            static_cast<uint8_t>(m_tffrt->value())};
}

} // namespace gui::settings
