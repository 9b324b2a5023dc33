#include "gui/services/AppSettings.h"

#include "core/io/PrivateFile.h"

#include <QSettings>

#include <filesystem>
#include <system_error>

namespace gui::services {

// Organisation and application are named in every QSettings here rather than
// taken from the QCoreApplication, so that the store is the same whoever
// constructs it, tests included.
namespace {

constexpr const char* GROUP = "Settings";
constexpr const char* RECENT_GROUP = "Recent File List";

// The store holds secrets (the service secret, the password verifier), so it
// is made owner-only before anything is written to it: it is never created
// with the umask's mode, and a file an older version left readable by others
// is closed at the next save. QSettings saves through a temporary copy that
// takes over the file's permissions, so they stay as set here.
void keepPrivate(const QSettings& settings) {
    const std::filesystem::path file = settings.fileName().toStdString();
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // A store that cannot be made private cannot be written either; QSettings
    // then fails as it would without this step.
    core::io::makeOwnerOnly(file);
}

} // namespace

QString AppSettings::text(const char* name, const QString& fallback) {
    QSettings settings("Talvo", "SptComm");
    settings.beginGroup(GROUP);
    return settings.value(name, fallback).toString();
}

int AppSettings::integer(const char* name, int fallback) {
    QSettings settings("Talvo", "SptComm");
    settings.beginGroup(GROUP);
    bool ok = false;
    const int value = settings.value(name, fallback).toInt(&ok);
    return ok ? value : fallback;
}

bool AppSettings::contains(const char* name) {
    QSettings settings("Talvo", "SptComm");
    settings.beginGroup(GROUP);
    return settings.contains(name);
}

void AppSettings::setText(const char* name, const QString& value) {
    QSettings settings("Talvo", "SptComm");
    keepPrivate(settings);
    settings.beginGroup(GROUP);
    settings.setValue(name, value);
}

void AppSettings::setInteger(const char* name, int value) {
    QSettings settings("Talvo", "SptComm");
    keepPrivate(settings);
    settings.beginGroup(GROUP);
    settings.setValue(name, value);
}

QStringList AppSettings::recentFiles() {
    QSettings settings("Talvo", "SptComm");
    settings.beginGroup(RECENT_GROUP);
    QStringList files;
    for (int i = 1; i <= RECENT_FILE_COUNT; ++i) {
        const QString file = settings.value(QString("File%1").arg(i)).toString();
        if (!file.isEmpty()) {
            files << file;
        }
    }
    return files;
}

void AppSettings::addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    QSettings settings("Talvo", "SptComm");
    keepPrivate(settings);
    settings.beginGroup(RECENT_GROUP);
    for (int i = 1; i <= RECENT_FILE_COUNT; ++i) {
        if (i <= files.size()) {
            settings.setValue(QString("File%1").arg(i), files[i - 1]);
        } else {
            settings.remove(QString("File%1").arg(i));
        }
    }
}

} // namespace gui::services
