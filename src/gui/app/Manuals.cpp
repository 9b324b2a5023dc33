/*
 * Maps each manual to its PDF name, looks for it in two folders in turn and hands the first file
 * found to the desktop. The support page goes to the desktop browser, and every failure becomes an
 * error notice.
 */
#include "gui/app/Manuals.h"

#include "gui/services/Notices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace gui::app {

QString manualFileName(Manual manual) {
    switch (manual) {
    case Manual::Talvo3:
        return "Talvo3 User Manual.pdf";
    case Manual::Talvo2Mb:
        return "Talvo2 MB User Manual.pdf";
    case Manual::Talvo2Sb:
        return "Talvo2 SB User Manual.pdf";
    case Manual::Software:
        // Software and any value outside the listed ones share the fallback name below.
        break;
    }
    return "Talvo Software User Manual.pdf";
}

QStringList manualFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(program.filePath(SPT_DOC_FROM_PROGRAM)), program.path()};
}

void openManual(Manual manual) {
    for (const QString& folder : manualFolders()) {
        const QFileInfo file(QDir(folder).filePath(manualFileName(manual)));
        if (!file.isFile()) {
            continue;
        }
        // The first folder holding the file ends the search, whether or not the desktop opens it.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) {
            services::tell("Error",
                           QString::asprintf("Failed to open file. Error code %d", SHELL_NO_ASSOCIATION),
                           core::NoticeIcon::Error);
        }
        return;
    }
    services::tell("Error", "File not found.", core::NoticeIcon::Error);
}

void openSupportPage() {
    if (!QDesktopServices::openUrl(QUrl(SUPPORT_ADDRESS))) {
        services::tell("Error",
                       QString::asprintf("Failed to find website. Error code %d", SHELL_NO_ASSOCIATION),
                       core::NoticeIcon::Error);
    }
}

} // namespace gui::app
