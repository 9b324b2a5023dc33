#pragma once
// The operator's choices this run starts with and the program keeps up to
// date: whether an opened network keeps its log, whether the last network
// opens by itself, and the notices the operator asked not to see again. Read
// once at start-up; the Setup menu and the don't-show-again boxes change them
// and write them back at once.
namespace gui::app {

class StartSettings {
public:
    // Reads the stored values. An absent log or auto-open value is written
    // back as its default unless `leaveStored` (a simulated run leaves the
    // operator's settings exactly as they are).
    void read(bool leaveStored);

    bool logEnabled() const { return m_logEnabled; }
    void setLogEnabled(bool on);
    bool autoOpen() const { return m_autoOpen; }
    void setAutoOpen(bool on);

    bool dontShowNewFile() const { return m_dontShowNewFile; }
    void setDontShowNewFile();
    bool dontShowGettingStarted() const { return m_dontShowGettingStarted; }
    void setDontShowGettingStarted();

private:
    bool m_logEnabled = false;
    bool m_autoOpen = true;
    bool m_dontShowNewFile = false;
    bool m_dontShowGettingStarted = false;
};

} // namespace gui::app
