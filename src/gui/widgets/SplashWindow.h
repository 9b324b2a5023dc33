#pragma once
// The window shown while the program starts: the program's name, version,
// description and legal notice from its version record, and on large-font or
// high-DPI screens a warning that some graphics may be misaligned.
#include <QWidget>

namespace gui::widgets {

// The version record: what the splash window and the about box say about the
// program.
namespace versionRecord {
inline constexpr const char* PRODUCT_NAME = "Talvo Software";
inline constexpr const char* VERSION = "7.1.0.11";
inline constexpr const char* DESCRIPTION = "Configuration and monitoring of Talvo flame scanners";
inline constexpr const char* LEGAL_NOTICE = "Copyright (C) Talvo. All rights reserved.";
} // namespace versionRecord

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(bool highDpiWarning, QWidget* parent = nullptr);

    // Shows the window centred on its screen and closes it `milliseconds`
    // later (timer "splashTimer").
    void showFor(int milliseconds);
};

} // namespace gui::widgets
