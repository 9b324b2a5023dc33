#pragma once
// Each GUI test keeps its settings in a temporary folder of its own, so tests
// never see the user's settings nor each other's.
#include <QTemporaryDir>

namespace guitest {

class TemporarySettings {
public:
    TemporarySettings();
    ~TemporarySettings();
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace guitest
