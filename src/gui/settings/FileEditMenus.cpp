#include "gui/settings/FileEditMenus.h"

#include "gui/widgets/CommandAvailability.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace gui::settings {

namespace {

struct Command {
    const char* text;
    const char* name;
};

QMenu* menu(QWidget* parent, const QString& title, const char* name) {
    auto* made = new QMenu(title, parent);
    made->setObjectName(name);
    made->setToolTipsVisible(true);
    return made;
}

// Commands whose dialogs are still to come: present, greyed, and saying so.
void addNotBuilt(QMenu& into, std::initializer_list<Command> commands) {
    for (const Command& command : commands) {
        QAction* action = into.addAction(command.text);
        action->setObjectName(command.name);
        widgets::setBuilt(*action, false);
    }
}

} // namespace

FileEditMenus::FileEditMenus(QWidget& window) : QObject(&window), m_bar(new QMenuBar(&window)) {
    setObjectName("fileEditMenus");
    m_bar->setObjectName("fileEditMenuBar");

    QMenu* settings = menu(m_bar, "&Settings", "menuSettings");
    addNotBuilt(*settings, {{"&Remote File Select", "actionRemoteFileSelect"}});
    QMenu* files = menu(settings, "Set &Active File", "menuSetActiveFile");
    for (int file = 0; file < 4; ++file) {
        const QChar letter('A' + file);
        m_files[static_cast<std::size_t>(file)] = files->addAction(QString("File ") + letter);
        m_files[static_cast<std::size_t>(file)]->setObjectName(QString("actionSetActiveFile") + letter);
    }
    settings->addMenu(files);
    addNotBuilt(*settings, {{"Configure Flame Scanner Response &Times", "actionResponseTimes"}});
    QMenu* outputs = menu(settings, "Configure &4-20 mA Outputs", "menuCurrentOutputs");
    addNotBuilt(*outputs, {{"Set 4-20 mA #1 &Gain", "actionCurrent1Gain"},
                           {"&Calibrate 4-20 mA #1", "actionCalibrateCurrent1"},
                           {"Set 4-20 mA #1 &Smoothing Value", "actionCurrent1Smoothing"},
                           {"&Map 4-20 mA #2", "actionMapCurrent2"},
                           {"C&alibrate 4-20 mA #2", "actionCalibrateCurrent2"}});
    settings->addMenu(outputs);
    addNotBuilt(*settings, {{"&Multiple Fuels", "actionMultipleFuels"},
                            {"Sensor &Noise Filter", "actionNoiseFilter"},
                            {"Configure Rela&ys", "actionRelays"},
                            {"Configure &Process Signal Logic", "actionSignalLogic"},
                            {"&Update Scanner Name on Device", "actionUpdateName"},
                            {"Update Active &Bluetooth Passcode", "actionUpdatePasscode"},
                            {"Restore Default Bluetooth Pass&code", "actionRestorePasscode"}});

    QMenu* backup = menu(m_bar, "&Backup", "menuBackup");
    m_saveScannerFile = backup->addAction("&Save Scanner File");
    m_saveScannerFile->setObjectName("actionSaveScannerFile");
    m_restoreScannerFile = backup->addAction("&Restore Scanner File");
    m_restoreScannerFile->setObjectName("actionRestoreScannerFile");

    QMenu* view = menu(m_bar, "&View", "menuView");
    addNotBuilt(*view, {{"1. Scanner &Identity", "actionViewIdentity"},
                        {"2. &Temperature", "actionViewTemperature"},
                        {"3. &Faults", "actionViewFaults"},
                        {"4. First &Out Messages", "actionViewFirstOuts"},
                        {"Save Scanner &History (items 1-4 above)", "actionSaveHistory"},
                        {"&Process Signal Logic Counts", "actionViewLogicCounts"},
                        {"Flame Fre&quency", "actionViewFlameFrequency"},
                        {"Flame &Signal", "actionViewFlameSignal"},
                        {"&Detailed Status", "actionViewDetailedStatus"}});

    QMenu* learn = menu(m_bar, "&Learn", "menuLearn");
    addNotBuilt(*learn, {{"Flame-o&n", "actionLearnFlameOn"},
                         {"Flame-o&ff", "actionLearnFlameOff"},
                         {"&Gain", "actionLearnGain"},
                         {"&Display Learn Results", "actionLearnResults"}});

    for (QMenu* each : {settings, backup, view, learn}) {
        m_bar->addMenu(each);
    }
}

} // namespace gui::settings
