#pragma once
// A settings file shown as formatted text, printed on letter paper, and the
// faults its fault code stands for (View > Faults).
#include "core/settings/SettingsText.h"

#include <QScrollArea>
#include <QStringList>

#include <cstdint>

class QAction;

namespace gui::settings {

class SptCommDoc;

class SptCommView : public QScrollArea {
    Q_OBJECT
public:
    explicit SptCommView(SptCommDoc& document, QWidget* parent = nullptr);

    // The lines on screen, one per line height (empty = blank line); table
    // rows still hold their tabs, which the drawing expands.
    QStringList lines() const;
    // The fault code of the last rendering.
    uint32_t faultCode() const { return m_text.faultCode; }

    // "Times New Roman" 13 pixels high, or the nearest serif font there is.
    static QFont screenFont();

    // For the menus of this document type: File > "&Print...\tCtrl+P"
    // ("actionPrint") and View > "&Faults" ("actionViewFaults"). Their
    // shortcuts work while this view has the focus.
    QAction* printAction() const { return m_printAction; }
    QAction* faultsAction() const { return m_faultsAction; }

public slots:
    // File > Print: asks for the printer, then prints one page, or two pages
    // numbered "1 of 2" and "2 of 2" when the file holds faults.
    void print();
    // View > Faults: "No Faults Detected" or the faults of the fault code.
    void showFaults();

private:
    SptCommDoc& m_document;
    core::settings::SettingsText m_text;
    QAction* m_printAction = nullptr;
    QAction* m_faultsAction = nullptr;
};

} // namespace gui::settings
