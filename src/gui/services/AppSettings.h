#pragma once
// The program's per-user settings: QSettings of organisation "Talvo",
// application "SptComm", in the group "Settings", under the value names the
// program has always used.
#include <QString>
#include <QStringList>

namespace gui::services {

namespace setting {
inline constexpr const char* PORT = "PortToUseSection";
inline constexpr const char* BAUD = "BaudToUseSection";
inline constexpr const char* PASSWORD = "PasswordToUseSection";
inline constexpr const char* LOG_FILE = "LogFileToUseSection";
inline constexpr const char* AUTO_OPEN = "AutoOpenPrevious";
inline constexpr const char* DONT_SHOW_NEW_FILE = "DontShowNewFileMessage";
inline constexpr const char* DONT_SHOW_GETTING_STARTED = "DontShowGettingStartedMessage";
inline constexpr const char* BT_RESET_DELAY = "DelayForScannerResetAfterBTConfig";
inline constexpr const char* BT_FLAME_OFF_ENFORCED = "BluetoothFxFlameOffEnforced";
inline constexpr const char* FACTORY_PASSWORD = "FactoryPassword";
// The service secret the day passwords of factory access are derived from;
// support sets it on a technician's machine, and without it only the fixed
// factory password opens factory access.
inline constexpr const char* FACTORY_SECRET = "FactorySecret";
inline constexpr const char* FIRST_RUN_PASSWORD = "FirstRunPassword";
inline constexpr const char* RESERVED_ADDRESS_CODE = "ReservedAddressCode";
inline constexpr const char* NOISE_FILTER_CODE = "NoiseFilterCode";
} // namespace setting

inline constexpr const char* ENABLED = "ENABLED";
inline constexpr const char* DISABLED = "DISABLED";
inline constexpr const char* BAUD_19200 = "CBR_19200";
inline constexpr int RECENT_FILE_COUNT = 10;

class AppSettings {
public:
    static QString text(const char* name, const QString& fallback = {});
    static int integer(const char* name, int fallback = 0);
    static bool contains(const char* name);
    static void setText(const char* name, const QString& value);
    static void setInteger(const char* name, int value);

    // Most recent first, at most RECENT_FILE_COUNT; kept beside the settings.
    static QStringList recentFiles();
    static void addRecentFile(const QString& path);
};

} // namespace gui::services
