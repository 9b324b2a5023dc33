#pragma once
// Writing the spectrum window's recordings: a trip capture goes without
// asking into the recordings folder under a name no recording has yet, a
// manual sample where the operator chooses in a save dialog (replaced whole
// through QSaveFile, so a failed save leaves an older file of that name
// intact).
#include "core/analysis/Recorder.h"

#include <QString>

namespace gui::analysis {

// "FSR File (*.fsr)", the save and open dialogs' filter.
QString replayFileFilter();

// "SptComm Flame Signal Recordings" in the documents folder, made when
// missing; empty when the documents folder is unknown.
QString recordingsFolder(const QString& documentsFolder);

// Tells "File Access Error" and returns false when the file cannot be written.
bool writeRecording(const QString& path, const core::analysis::ReplayImage& image);

void saveTripRecording(const QString& documentsFolder, const core::analysis::TripRecording& trip);
void offerSampleRecording(const QString& documentsFolder, const core::analysis::SampleRecording& sample);

} // namespace gui::analysis
