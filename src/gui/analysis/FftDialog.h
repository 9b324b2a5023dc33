#pragma once
// The flame frequency spectrum window (`FftDialog`): one scanner's live
// flicker spectrum with the active file's frequency, band and threshold over
// it, a line of live readings, and the recorder of flame recordings. Its
// scanner icon feeds it the newest 192-byte reply at every poll step.
#include "core/analysis/Recorder.h"
#include "core/analysis/SpectrumUpdate.h"
#include "core/protocol/StatusWithData.h"
#include "gui/analysis/SpectrumTextPainter.h"

#include <QDialog>

#include <ctime>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;

namespace gui::widgets {
class Plot;
}

namespace gui::analysis {

struct FftDialogSetup {
    QString scannerName;
    int address = 1;
    // Bottom of the dB scale when the window opens (-42, -54 or -66).
    int lowerAxis = -42;
    // The icon's first-out text, asked for when a trip is detected.
    std::function<std::string()> firstOutText;
    // Where the recordings folder lives; empty when unknown.
    QString documentsFolder;
    // The local time of an update, which names its recordings; the system's
    // clock when unset.
    std::function<std::tm()> localTime;
};

class FftDialog : public QDialog {
    Q_OBJECT
public:
    explicit FftDialog(FftDialogSetup setup, QWidget* parent = nullptr);
    ~FftDialog() override;

    // One poll step's reply.
    void showReply(const core::protocol::StatusWithData& reply);

    int address() const { return m_setup.address; }
    int lowerAxis() const { return m_lowerAxis; }
    const widgets::Plot& plot() const { return *m_plot; }
    const SpectrumTexts& texts() const { return m_texts; }
    const core::analysis::Recorder& recorder() const { return m_recorder; }

signals:
    // The operator closed the window: its icon stops feeding it.
    void closed();

public slots:
    // Escape and the window's close button both end here.
    void reject() override;

private:
    void buildMenu();
    void rescale(int hardwareNibble);
    void drawSeries(const core::analysis::SpectrumUpdate& update);
    void record(const core::analysis::SpectrumUpdate& update);
    void toggleOverlay();
    void toggleThresholds();
    void takeScreenshot();
    void startSample(core::analysis::SampleLength length);

    FftDialogSetup m_setup;
    widgets::Plot* m_plot;
    QLabel* m_recorderStatus;
    QAction* m_overlayAction = nullptr;
    QAction* m_thresholdsAction = nullptr;
    QAction* m_tripAction = nullptr;

    int m_lowerAxis;
    std::optional<int> m_hardwareNibble;
    SpectrumTexts m_texts;
    bool m_overlay = false;
    bool m_captureNext = false;
    std::optional<core::analysis::RecordingSpectrum> m_memorized;
    bool m_thresholds = false;
    core::analysis::Recorder m_recorder;
};

} // namespace gui::analysis
