#pragma once
// Asks for the strip chart's total display time: a count of 1, 10, 30 or 60
// and a unit. One second is never offered: choosing seconds with a count of 1
// moves the count to 10, and choosing 1 with seconds moves the unit to minutes.
#include <QDialog>
#include <QString>

class QButtonGroup;

namespace gui::analysis {

class ConfigStripChartDia : public QDialog {
    Q_OBJECT
public:
    explicit ConfigStripChartDia(QWidget* parent = nullptr);

    // What is checked; read after OK.
    int span() const;         // 1, 10, 30 or 60
    int unitSeconds() const;  // 1, 60, 3600 or 86400
    QString unitName() const; // "Seconds", "Minutes", "Hours" or "Days"

private:
    void spanChosen(int span);
    void unitChosen(int unit);
    int checkedUnit() const;

    QButtonGroup* m_spans;
    QButtonGroup* m_units;
};

} // namespace gui::analysis
