#pragma once
// The faults report's dialog (`DisplayFaults`, "Scanner Faults"): the fault
// list of the settings image just read. "Clear Faults" ends it with
// CLEAR_FAULTS_RESULT; the File Editor then writes the cleared word back.
#include <QDialog>

#include <cstdint>

namespace gui::analysis {

inline constexpr int CLEAR_FAULTS_RESULT = 1094;

class DisplayFaults : public QDialog {
    Q_OBJECT
public:
    // A word of 0 is no report: the caller says "No Faults Detected" instead.
    explicit DisplayFaults(uint32_t faultWord, QWidget* parent = nullptr);
};

} // namespace gui::analysis
