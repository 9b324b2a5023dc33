// The File Editor's gain and threshold controls: what the gain readout shows
// on each channel and while a slider is held, where the sliders stand before
// the first status, and how the gain boxes answer a click, also when the
// scanner does not take the change (a File Editor on a simulated scanner on a
// real pseudo-terminal).
#include "gui/settings/FileEditControls.h"
#include "core/protocol/StatusRecord.h"
#include "support/AppTestSupport.h"
#include "support/EditorLine.h"
#include "support/TestClasses.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <variant>
#include <vector>

using core::protocol::StatusRecord;
using gui::settings::FileEditControls;

namespace {

constexpr int LOWER_AXIS_DB = -66;

struct Status {
    uint8_t gainCode = 100;
    bool high = false;
    bool automatic = false;
    uint8_t maxAutoGainCode = 251;
};

StatusRecord statusOf(const Status& s) {
    StatusRecord status;
    status.bytes[core::protocol::STATUS_ADDRESS] = 1;
    status.bytes[core::protocol::STATUS_GAIN] = s.gainCode;
    status.bytes[core::protocol::STATUS_THRESHOLD] = 232;
    status.bytes[core::protocol::STATUS_FLAGS] = (s.high ? core::protocol::STATUS_FLAG_HIGH_GAIN : 0) |
                                                 (s.automatic ? core::protocol::STATUS_FLAG_AUTO_GAIN : 0);
    // A model 3+ scanner: it has maximum automatic gain.
    status.bytes[core::protocol::STATUS_HARDWARE] = 0x20;
    status.bytes[core::protocol::STATUS_FILE_FLAGS] = s.high ? core::protocol::FILE_FLAG_HIGH_GAIN : 0;
    status.bytes[core::protocol::STATUS_MAX_AUTO_GAIN] = s.maxAutoGainCode;
    return status;
}

} // namespace

class FileEditControlsTest : public QObject, guitest::EditorFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gainReadoutKeepsEachChannelsLimits_data();
    void gainReadoutKeepsEachChannelsLimits();
    void heldMaxAutoGainSliderShowsItsGain();
    void slidersStartAtTheirOpeningPositions();
    void gainBoxesShowTheClickAtOnce();
    void gainBoxesGoBackWhenTheWriteFails();

private:
    QString gainShown() const { return m_controls->findChild<QLabel*>("gainValue")->text(); }
    QSlider* slider(const char* name) const { return m_controls->findChild<QSlider*>(name); }
    QCheckBox* box(const char* name) const { return m_controls->findChild<QCheckBox*>(name); }

    std::unique_ptr<FileEditControls> m_controls;
    std::vector<core::settings::ActiveFileEdit> m_requests;
};

void FileEditControlsTest::init() {
    m_requests.clear();
    m_controls = std::make_unique<FileEditControls>(
        LOWER_AXIS_DB, [this](const core::settings::ActiveFileEdit& edit) { m_requests.push_back(edit); });
}

void FileEditControlsTest::cleanup() {
    m_controls.reset();
    stopEditorFixture();
}

void FileEditControlsTest::gainReadoutKeepsEachChannelsLimits_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("high");
    QTest::addColumn<QString>("shown");
    // (11.15 - 0.045 g) x 10 or x 100, kept to 0.35..100 or 3.5..1000.
    QTest::newRow("low, 100.25 kept to 100") << 25 << false << "100.0";
    QTest::newRow("low, inside") << 100 << false << " 66.5";
    QTest::newRow("low, below its floor") << 250 << false << "  0.4";
    QTest::newRow("high, 1002.5 kept to 1000") << 25 << true << "1000.0";
    QTest::newRow("high, below its floor") << 250 << true << "  3.5";
}

void FileEditControlsTest::gainReadoutKeepsEachChannelsLimits() {
    QFETCH(int, code);
    QFETCH(bool, high);
    QFETCH(QString, shown);
    m_controls->showStatus(statusOf({static_cast<uint8_t>(code), high}), false);
    QCOMPARE(gainShown(), shown);
}

void FileEditControlsTest::heldMaxAutoGainSliderShowsItsGain() {
    m_controls->showStatus(statusOf({200, false, true, 100}), false);
    QCOMPARE(gainShown(), QString(" 21.5"));
    QSlider* maxAutoGain = slider("maxAutoGainSlider");
    maxAutoGain->setSliderDown(true);
    // The top: gain code 25, the low channel's 100.
    maxAutoGain->setSliderPosition(0);
    QCOMPARE(gainShown(), QString("100.0"));
    // While it is held the status leaves the readout alone.
    m_controls->showStatus(statusOf({200, false, true, 100}), false);
    QCOMPARE(gainShown(), QString("100.0"));
    maxAutoGain->setSliderDown(false);
    QCOMPARE(m_requests.size(), std::size_t{1});
    QVERIFY(std::holds_alternative<core::settings::MaxAutoGainEdit>(m_requests.front()));
}

void FileEditControlsTest::slidersStartAtTheirOpeningPositions() {
    m_controls->showOpening(statusOf({100, false, true, 200}));
    QCOMPARE(slider("thresholdSlider")->value(), 100);
    // 100 - (0.442478 x 200 - 11.061947) = 22.57
    QCOMPARE(slider("maxAutoGainSlider")->value(), 22);
    QVERIFY(!m_controls->findChild<QWidget*>("maxAutoGainBox")->isHidden());

    // 100 - 0.3, the least the value is kept to.
    m_controls->showOpening(statusOf({100, false, true, 20}));
    QCOMPARE(slider("maxAutoGainSlider")->value(), 99);
    m_controls->showOpening(statusOf({100, false, false, 200}));
    QVERIFY(m_controls->findChild<QWidget*>("maxAutoGainBox")->isHidden());
}

void FileEditControlsTest::gainBoxesShowTheClickAtOnce() {
    m_controls->showStatus(statusOf({100, false, false}), false);
    QVERIFY(box("manual")->isChecked());
    QVERIFY(box("low")->isChecked());

    box("automatic")->click();
    QVERIFY(box("automatic")->isChecked());
    QVERIFY(!box("manual")->isChecked());
    QVERIFY(!m_controls->findChild<QWidget*>("maxAutoGainBox")->isHidden());
    QCOMPARE(m_requests.size(), std::size_t{1});

    box("high")->click();
    QVERIFY(box("high")->isChecked());
    QVERIFY(!box("low")->isChecked());
    QCOMPARE(m_requests.size(), std::size_t{2});

    // A click on the state in force asks nothing; its pair shows that state
    // again, the other pair keeps the choice on its way.
    box("low")->click();
    QVERIFY(box("low")->isChecked());
    QVERIFY(!box("high")->isChecked());
    QVERIFY(box("automatic")->isChecked());
    QCOMPARE(m_requests.size(), std::size_t{2});
    const auto* gain = std::get_if<core::settings::GainConfigurationEdit>(&m_requests.back());
    QVERIFY(gain && gain->choice == core::settings::GainConfiguration::HighChannel);
}

void FileEditControlsTest::gainBoxesGoBackWhenTheWriteFails() {
    m_controls.reset();
    QVERIFY(startEditorFixture({1, 712345, {6, 0}}));
    const bool automatic = activeRecord().automaticGain();
    auto* clicked = editor().findChild<QCheckBox*>(automatic ? "manual" : "automatic");
    auto* inForce = editor().findChild<QCheckBox*>(automatic ? "automatic" : "manual");
    QVERIFY(guitest::waitFor([&] { return inForce->isChecked(); }));
    QVERIFY(settled());
    // Every reply from now on is spoilt: the change cannot be written.
    line->server.setFaults({.corruptEvery = 1});
    clicked->click();
    QVERIFY(clicked->isChecked());
    QVERIFY(!inForce->isChecked());
    QVERIFY(guitest::waitFor([&] { return !editor().editBusy(); }, 20000));
    QVERIFY(notices->texts().contains("Communications Failure"));
    QVERIFY(inForce->isChecked());
    QVERIFY(!clicked->isChecked());
    line->server.setFaults({});
    QCOMPARE(activeRecord().automaticGain(), automatic);
}

GUITEST_MAIN(FileEditControlsTest)
#include "FileEditControlsTest.moc"
