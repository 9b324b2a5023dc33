#pragma once
// Paints the spectrum and playback windows' texts over their plot: the top
// line centred and the right column, in 10-point "TimesRoman" on the plot's
// background, so that each new text covers the one before it.
#include "core/analysis/SpectrumText.h"

#include <QColor>
#include <QFont>
#include <QRect>

#include <string>

class QPainter;

namespace gui::analysis {

struct SpectrumTexts {
    std::string topLine;
    core::analysis::SpectrumColumn column;
};

QFont spectrumTextFont();

void paintSpectrumTexts(QPainter& painter, int clientWidth, const SpectrumTexts& texts,
                        const QColor& background);

// Where the texts may lie for a client size: what to repaint when they change.
QRect spectrumTextBounds(int clientWidth);

} // namespace gui::analysis
