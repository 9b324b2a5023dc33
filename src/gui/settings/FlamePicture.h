#pragma once
// The File Editor's flame picture: a flame that flickers while the scanner
// sees one, the flame-off picture while it does not, the no-communication
// picture once it stops answering.
#include <QPixmap>
#include <QWidget>

class QTimer;

namespace gui::settings {

class FlamePicture : public QWidget {
    Q_OBJECT
public:
    enum class Shown { Nothing, Flame, FlameOff, NoCommunication };

    FlamePicture(QPixmap flameOff, QPixmap noCommunication, QWidget* parent = nullptr);

    void setShown(Shown what);
    Shown shown() const { return m_shown; }
    int frame() const { return m_frame; }

    QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawFlame(QPainter& painter) const;

    QPixmap m_flameOff;
    QPixmap m_noCommunication;
    QTimer* m_animation;
    Shown m_shown = Shown::Nothing;
    int m_frame = 0;
};

} // namespace gui::settings
