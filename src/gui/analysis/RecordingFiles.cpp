/*
 * Turns recordings made by the engine into files. Trip captures go into the recordings folder
 * under a new name with no prompt, and manual samples go wherever the operator picks in a save
 * dialog. Both paths report a failed write with the same access-error notice. recordingsFolder
 * turns the engine's optional path into a QString, with empty meaning unknown, and each save
 * function checks for that empty value before doing anything else.
 */
#include "gui/analysis/RecordingFiles.h"

#include "core/analysis/RecordingPaths.h"
#include "core/analysis/ReplayFile.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/services/QtText.h"

#include <QDir>
#include <QSaveFile>

namespace gui::analysis {

namespace {

void tellAccessError() {
    services::tell(services::qtText(core::analysis::REPLAY_ACCESS_ERROR_CAPTION),
                   services::qtText(core::analysis::REPLAY_ACCESS_ERROR_TEXT), core::NoticeIcon::Error);
}

} // namespace

// section keeps only the text before the first '|', so "A|B|" gives "A".
QString replayFileFilter() {
    // The engine keeps the filter in its "name|pattern|" form.
    return services::qtText(core::analysis::REPLAY_FILE_FILTER).section(QLatin1Char('|'), 0, 0);
}

QString recordingsFolder(const QString& documentsFolder) {
    const auto folder = core::analysis::recordingsFolder(documentsFolder.toStdString());
    // An engine result with no value becomes an empty string, which callers treat as "no folder".
    return folder ? QString::fromStdString(folder->string()) : QString();
}

bool writeRecording(const QString& path, const core::analysis::ReplayImage& image) {
    QSaveFile file(path);
    const auto bytes = image.bytes();
    // The && chain stops at the first failure. A write that returns fewer bytes than the image
    // holds counts as a failure and skips commit, so the target is not replaced.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                         file.commit();
    if (!written) {
        tellAccessError();
    }
    return written;
}

void saveTripRecording(const QString& documentsFolder, const core::analysis::TripRecording& trip) {
    const QString folder = recordingsFolder(documentsFolder);
    if (folder.isEmpty()) {
        services::tell(QString(), services::qtText(core::analysis::TRIP_FOLDER_MISSING_TEXT));
        return;
    }
    // Nobody is asked about a trip's name, so nothing may be overwritten:
    // another window may have saved its trip in the same second.
    const core::io::NewFileResult written =
        core::analysis::writeNewReplayFile(folder.toStdString(), trip.fileName, trip.image);
    // Only failure is reported; a saved trip gives no notice.
    if (!written.result.ok) {
        tellAccessError();
    }
}

void offerSampleRecording(const QString& documentsFolder, const core::analysis::SampleRecording& sample) {
    const QString folder = recordingsFolder(documentsFolder);
    // Without a documents folder the dialog opens with no name proposed.
    const QString proposed =
        folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromStdString(sample.proposedFileName));
    const std::optional<QString> path =
        services::Prompts::current().saveFile(QStringLiteral("Save As"), replayFileFilter(), proposed);
    // A cancelled dialog gives no path, so nothing is written or told. writeRecording's result is
    // dropped because it has already told the operator about a failure.
    if (path) {
        writeRecording(*path, sample.image);
    }
}

} // namespace gui::analysis
