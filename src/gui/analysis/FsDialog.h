#pragma once
// The flame signal window (`FsDialog`): the raw flame signal of one scanner,
// 256 samples over 500 ms in volts, with its flame state and the AC and DC
// signal above the plot. Its scanner's icon makes it and hands it each new
// ReadSignalData reply.
#include "core/protocol/StatusWithData.h"

#include <QDialog>
#include <QString>

#include <cstdint>

namespace gui::widgets {
class Plot;
}

namespace gui::analysis {

class FsDialog : public QDialog {
    Q_OBJECT
public:
    // `hardware`: the scanner's hardware byte, which sets the volts scale.
    FsDialog(const QString& scannerName, uint8_t hardware, QWidget* parent = nullptr);

    // A new 450-byte reply: the waveform and the readings line. A reply
    // without samples is not shown.
    void showData(const core::protocol::StatusWithData& data);

    const widgets::Plot& plot() const { return *m_plot; }
    QString readings() const { return m_readings; }

private:
    widgets::Plot* m_plot;
    QString m_readings;
};

} // namespace gui::analysis
