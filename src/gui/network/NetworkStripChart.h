#pragma once
// The strip chart of a network window with strip icons: made once, when the
// first strip icon appears (asking for its span when the network has none),
// lying behind the icons over the whole window, and drawing anew every second
// the line of each of the first ten shown strip icons in the icon's colour.
#include <QObject>
#include <QPointer>

class QColor;
class QTimer;

namespace gui::widgets {
class StripChart;
}

namespace gui::network {

class GrfCommView;

class NetworkStripChart : public QObject {
    Q_OBJECT
public:
    explicit NetworkStripChart(GrfCommView& view);

    // nullptr until the first strip icon has been made.
    widgets::StripChart* chart() const;

    // A strip icon was made. The chart follows once the current event is
    // over: it may ask how to configure itself, which must not happen in the
    // middle of a drawing.
    void stripIconMade();
    void setBackgroundColour(const QColor& colour);
    // The window is being drawn: a span chosen since the chart was made
    // shows now.
    void windowDrawn();
    void windowResized();

signals:
    // The operator chose the chart's span, a change of the network to keep.
    void spanChosen();

private:
    void create();
    void drawLines();

    GrfCommView& m_view;
    QTimer* m_linesTimer;
    QPointer<widgets::StripChart> m_chart;
    bool m_made = false;
    bool m_spanChanged = false;
};

} // namespace gui::network
