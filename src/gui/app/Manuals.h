#pragma once
// The user manuals (PDF files installed with the program) and the maker's
// support web page, opened with the desktop's own viewer and browser.
#include <QString>
#include <QStringList>

namespace gui::app {

enum class Manual { Software, Talvo3, Talvo2Mb, Talvo2Sb };

inline constexpr const char* SUPPORT_ADDRESS = "https://www.talvo.com/support";

// The desktop reports no more than success or failure; a failure is shown with
// the code the shell gives when no application is associated with the file.
inline constexpr int SHELL_NO_ASSOCIATION = 31;

QString manualFileName(Manual manual);

// Where the manuals are looked for, in order: the program's installed
// documentation folder (<prefix>/share/doc/sptcomm beside <prefix>/bin), then
// the program's own folder.
QStringList manualFolders();

// Opens the manual, or tells the operator why not ("File not found." /
// "Failed to open file. Error code %d", caption "Error").
void openManual(Manual manual);

// Opens the support web page, or tells the operator
// ("Failed to find website. Error code %d", caption "Error").
void openSupportPage();

} // namespace gui::app
