#pragma once
// The playback window of flame recordings (`FlameFrequencyPlaybackDialog`):
// a replay file's frames drawn as the spectrum window drew them, one every
// 250 ms while playing, with buttons and a slider to move through them.
#include "core/analysis/ReplayPlayback.h"
#include "gui/analysis/SpectrumTextPainter.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QSlider;
class QTimer;

namespace gui::widgets {
class Plot;
}

namespace gui::analysis {

class FlameFrequencyPlaybackDialog : public QDialog {
    Q_OBJECT
public:
    explicit FlameFrequencyPlaybackDialog(QWidget* parent = nullptr);
    ~FlameFrequencyPlaybackDialog() override;

    // Asks for a replay file (in the recordings folder of documentsFolder)
    // and opens it: false when the operator cancels or the file is refused,
    // after telling why.
    bool chooseFile(const QString& documentsFolder);
    bool openFile(const QString& path);

    // The whole command: choose a file, then the window, modal.
    static void run(const QString& documentsFolder, QWidget* parent);

    int position() const;
    bool playing() const;
    const widgets::Plot& plot() const { return *m_plot; }
    const SpectrumTexts& texts() const { return m_texts; }

private:
    void apply(const core::analysis::ReplayPlaybackStep& step);
    void drawFrame(int index);

    widgets::Plot* m_plot;
    QPushButton* m_play;
    QSlider* m_slider;
    QTimer* m_frameTimer;
    std::optional<core::analysis::ReplayPlayback> m_playback;
    SpectrumTexts m_texts;
};

} // namespace gui::analysis
