#include "support/GuiTestEnvironment.h"

#include <QSettings>

namespace guitest {

TemporarySettings::TemporarySettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
}

TemporarySettings::~TemporarySettings() {
    // Anything written after the test is over must not reach the real store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path() + "/gone");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path() + "/gone");
}

} // namespace guitest
