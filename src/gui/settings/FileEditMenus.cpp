/*
 * Builds the File Editor's menu bar with four menus: Settings, Backup, View and Learn. Each action
 * gets a fixed object name and is stored where the accessors can find it. Commands that share an
 * enum are stored in an array indexed by that enum's value, so the order in the menu does not have
 * to match the order in the enum. Each enum value is added exactly once: 14 configuration
 * commands, 6 history reports, 3 data windows and 4 learn commands. As a result, none of the
 * arrays keeps a null slot.
 */
#include "gui/settings/FileEditMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace gui::settings {

namespace {

// One configuration command's row: its enum slot, its menu text with an ampersand for the
// mnemonic, and its object name.
struct Config {
    ConfigCommand which;
    const char* text;
    const char* name;
};

// The menu is parented to `parent`, so Qt deletes it with that widget. Tooltips are turned on for
// the menu's actions.
QMenu* menu(QWidget* parent, const QString& title, const char* name) {
    auto* made = new QMenu(title, parent);
    made->setObjectName(name);
    made->setToolTipsVisible(true);
    return made;
}

// The action is created and owned by the menu it is added to.
QAction* addNamed(QMenu& into, const QString& text, const char* name) {
    QAction* action = into.addAction(text);
    action->setObjectName(name);
    return action;
}

// Adds a command to `into` and keeps it in its enum's slot of `kept`.
template <typename Slots, typename Which>
void addCommand(Slots& kept, QMenu& into, Which which, const char* text, const char* name) {
    // The slot index is the enum's underlying value. The enum and the array size have to agree, or
    // this writes past the end of the array.
    kept[static_cast<std::size_t>(which)] = addNamed(into, text, name);
}

} // namespace

// Parenting to the window ties the menus' lifetime to the editor window. The bar is a child of the
// same window.
FileEditMenus::FileEditMenus(QWidget& window) : QObject(&window), m_bar(new QMenuBar(&window)) {
    setObjectName("fileEditMenus");
    m_bar->setObjectName("fileEditMenuBar");
    // Adds a group of configuration rows to one menu, in the order given.
    const auto addConfig = [this](QMenu& into, std::initializer_list<Config> commands) {
        for (const Config& command : commands) {
            addCommand(m_commands, into, command.which, command.text, command.name);
        }
    };

    QMenu* settings = menu(m_bar, "&Settings", "menuSettings");
    addConfig(*settings,
              {{ConfigCommand::RemoteFileSelect, "&Remote File Select", "actionRemoteFileSelect"}});
    QMenu* files = menu(settings, "Set &Active File", "menuSetActiveFile");
    // There are four file actions, lettered from 'A'. For file 2 the letter is 'C', which gives
    // the text "File C" and the object name actionSetActiveFileC.
    for (int file = 0; file < 4; ++file) {
        const QChar letter('A' + file);
        m_files[static_cast<std::size_t>(file)] = files->addAction(QString("File ") + letter);
        m_files[static_cast<std::size_t>(file)]->setObjectName(QString("actionSetActiveFile") + letter);
    }
    // The submenu appears at this point in Settings, between Remote File Select and Response
    // Times.
    settings->addMenu(files);
    addConfig(*settings, {{ConfigCommand::ResponseTimes, "Configure Flame Scanner Response &Times",
                           "actionResponseTimes"}});
    QMenu* outputs = menu(settings, "Configure &4-20 mA Outputs", "menuCurrentOutputs");
    addConfig(
        *outputs,
        {{ConfigCommand::Current1Gain, "Set 4-20 mA #1 &Gain", "actionCurrent1Gain"},
         {ConfigCommand::CalibrateCurrent1, "&Calibrate 4-20 mA #1", "actionCalibrateCurrent1"},
         {ConfigCommand::Current1Smoothing, "Set 4-20 mA #1 &Smoothing Value", "actionCurrent1Smoothing"},
         {ConfigCommand::MapCurrent2, "&Map 4-20 mA #2", "actionMapCurrent2"},
         {ConfigCommand::CalibrateCurrent2, "C&alibrate 4-20 mA #2", "actionCalibrateCurrent2"}});
    settings->addMenu(outputs);
    addConfig(
        *settings,
        {{ConfigCommand::MultipleFuels, "&Multiple Fuels", "actionMultipleFuels"},
         {ConfigCommand::NoiseFilter, "Sensor &Noise Filter", "actionNoiseFilter"},
         {ConfigCommand::Relays, "Configure Rela&ys", "actionRelays"},
         {ConfigCommand::SignalLogic, "Configure &Process Signal Logic", "actionSignalLogic"},
         {ConfigCommand::UpdateName, "&Update Scanner Name on Device", "actionUpdateName"},
         {ConfigCommand::UpdatePasscode, "Update Active &Bluetooth Passcode", "actionUpdatePasscode"},
         {ConfigCommand::RestorePasscode, "Restore Default Bluetooth Pass&code", "actionRestorePasscode"}});

    QMenu* backup = menu(m_bar, "&Backup", "menuBackup");
    m_saveScannerFile = addNamed(*backup, "&Save Scanner File", "actionSaveScannerFile");
    m_restoreScannerFile = addNamed(*backup, "&Restore Scanner File", "actionRestoreScannerFile");
    m_compareScannerFile = addNamed(*backup, "Compare with Scanner File...", "actionCompareScannerFile");

    QMenu* view = menu(m_bar, "&View", "menuView");
    const auto addHistory = [this, view](HistoryCommand which, const char* text, const char* name) {
        addCommand(m_history, *view, which, text, name);
    };
    addHistory(HistoryCommand::Identity, "1. Scanner &Identity", "actionViewIdentity");
    addHistory(HistoryCommand::Temperature, "2. &Temperature", "actionViewTemperature");
    addHistory(HistoryCommand::Faults, "3. &Faults", "actionViewFaults");
    addHistory(HistoryCommand::FirstOuts, "4. First &Out Messages", "actionViewFirstOuts");
    addHistory(HistoryCommand::SaveHistory, "Save Scanner &History (items 1-4 above)", "actionSaveHistory");
    addHistory(HistoryCommand::SignalLogicCounts, "&Process Signal Logic Counts", "actionViewLogicCounts");
    const auto addWindow = [this, view](FileEditDataWindow which, const char* text, const char* name) {
        addCommand(m_dataWindows, *view, which, text, name);
    };
    addWindow(FileEditDataWindow::FlameFrequency, "Flame Fre&quency", "actionViewFlameFrequency");
    addWindow(FileEditDataWindow::FlameSignal, "Flame &Signal", "actionViewFlameSignal");
    addWindow(FileEditDataWindow::DetailedStatus, "&Detailed Status", "actionViewDetailedStatus");
    // The separator sets the change record apart from the history reports and data windows above
    // it.
    view->addSeparator();
    m_changeRecord = addNamed(*view, "&Change Record...", "actionChangeRecord");

    QMenu* learn = menu(m_bar, "&Learn", "menuLearn");
    const auto addLearn = [this, learn](LearnCommand which, const char* text, const char* name) {
        addCommand(m_learn, *learn, which, text, name);
    };
    addLearn(LearnCommand::FlameOn, "Flame-o&n", "actionLearnFlameOn");
    addLearn(LearnCommand::FlameOff, "Flame-o&ff", "actionLearnFlameOff");
    addLearn(LearnCommand::Gain, "&Gain", "actionLearnGain");
    addLearn(LearnCommand::Results, "&Display Learn Results", "actionLearnResults");

    // Each menu was created with the bar or a parent menu as its owner. Adding them here only
    // decides the order of the top-level menus.
    for (QMenu* each : {settings, backup, view, learn}) {
        m_bar->addMenu(each);
    }
}

} // namespace gui::settings
