/*
 * The widget side of a scanner icon: the constructor makes an IconCycle child that owns the poll
 * and message, and wires its signals to title, blink and repaint updates. Commands from the
 * network window and scanner menu go straight to the cycle's poll through cyclePoll(). paintEvent
 * collects what only the widget knows (title, model title, strip colour, blink phases, DPI scale)
 * into a FlameIconLook for FlameIconPainter. Dragging by the caption moves the icon; right-button
 * releases and left double-clicks are turned into client coordinates so core::network::iconClickAt
 * can pick which menu signal to emit.
 */
#include "gui/network/FlameIcon.h"

#include "core/network/FlameIconClicks.h"
#include "gui/network/FlameIconPainter.h"
#include "gui/network/IconCycle.h"
#include "gui/widgets/ColourRef.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <utility>

namespace gui::network {

using core::network::DataWindow;
using core::network::IconClick;
using core::network::TemperatureBlink;

namespace {

// A faulted scanner's caption blinks at this rate.
constexpr int FAULT_BLINK_MS = 500;

} // namespace

// m_dataWindows is declared before m_cycle, so it is built before the cycle receives a reference
// to it.
FlameIcon::FlameIcon(const core::network::IconSetup& setup, IconLink link, QWidget* parent)
    : QWidget(parent), m_dataWindows(*this),
      m_cycle(new IconCycle(setup, std::move(link), m_dataWindows, *this)) {
    setObjectName(QStringLiteral("FlameIcon%1").arg(setup.address));
    // Sized once, from the style at construction: a picture icon is 110×110 plus the 18-pixel
    // caption, 110×128, and at 144 dots per inch (scale 1.5) becomes 165×192.
    setFixedSize(iconSize(poll().style()) * scale());
    // Every pixel is painted: nothing beneath (the window, its strip chart)
    // need be drawn first when an icon changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QString::fromStdString(poll().view().title()));

    m_temperatureBlinkTimer = new QTimer(this);
    m_temperatureBlinkTimer->setObjectName(QStringLiteral("temperatureBlinkTimer"));
    m_faultBlinkTimer = new QTimer(this);
    m_faultBlinkTimer->setObjectName(QStringLiteral("faultBlinkTimer"));
    // Each tick flips the phase and repaints; the painter draws yellow or red only on the "on"
    // phase.
    connect(m_temperatureBlinkTimer, &QTimer::timeout, this, [this] {
        m_temperatureBlinkPhase = !m_temperatureBlinkPhase;
        update();
    });
    connect(m_faultBlinkTimer, &QTimer::timeout, this, [this] {
        m_faultBlinkPhase = !m_faultBlinkPhase;
        update();
    });
    connect(m_cycle, &IconCycle::redrawn, this, &FlameIcon::afterRedraw);
    connect(m_cycle, &IconCycle::identityRead, this, &FlameIcon::afterIdentityRead);
    connect(m_cycle, &IconCycle::dataUpdated, this, &FlameIcon::dataUpdated);
    connect(m_cycle, &IconCycle::changed, this, qOverload<>(&FlameIcon::update));
}

int FlameIcon::address() const {
    return poll().address();
}

const core::network::IconPoll& FlameIcon::poll() const {
    return m_cycle->poll();
}

core::network::IconPoll& FlameIcon::cyclePoll() {
    return m_cycle->poll();
}

const core::link::CommMessage& FlameIcon::message() const {
    return m_cycle->message();
}

void FlameIcon::pollStep() {
    m_cycle->step();
}

void FlameIcon::afterRedraw() {
    updateBlinking();
    // Only the picture style takes its caption from the view after each redraw; the strip style
    // draws the poll's name instead.
    if (poll().style() == core::network::ICON_PICTURE) {
        setWindowTitle(QString::fromStdString(poll().view().title()));
    }
    update();
}

void FlameIcon::afterIdentityRead() {
    const auto& identity = poll().identity();
    // An identity whose serial number is 0 leaves the model title as it was, "S/N" at first.
    if (identity && identity->serialNumber() != 0) {
        m_modelTitle = QString::fromStdString(identity->iconTitle());
    }
    emit identityRead();
    update();
}

void FlameIcon::updateBlinking() {
    const TemperatureBlink blink = poll().view().temperature().blink;
    // A blinking mode is switched on only when it is not on already, so each
    // reading does not restart the rhythm.
    if (blink != m_temperatureBlink) {
        m_temperatureBlink = blink;
        m_temperatureBlinkPhase = false;
        if (blink == TemperatureBlink::None) {
            m_temperatureBlinkTimer->stop();
        } else {
            // The blink enum's value is the timer interval in milliseconds.
            m_temperatureBlinkTimer->start(static_cast<int>(blink));
        }
    }
    if (!poll().view().faultBlink()) {
        // Clearing the phase makes the next fault blink start on its "off" half.
        m_faultBlinkTimer->stop();
        m_faultBlinkPhase = false;
    } else if (!m_faultBlinkTimer->isActive()) {
        m_faultBlinkTimer->start(FAULT_BLINK_MS);
    }
}

void FlameIcon::setIconColour(uint32_t colourRef) {
    m_colourRef = colourRef;
    update();
}

void FlameIcon::setPictureFrame(int frame) {
    cyclePoll().view().setPictureFrame(frame);
}

void FlameIcon::setSignalBottom(int db) {
    cyclePoll().setSignalBottom(db);
    update();
}

void FlameIcon::startAddressAssignment(const std::array<uint8_t, 3>& serialBytes, const QString& serialText,
                                       bool alternative) {
    cyclePoll().startAddressAssignment(serialBytes, serialText.toStdString(), alternative);
}

void FlameIcon::showFile(char letter) {
    cyclePoll().showFile(letter);
}

void FlameIcon::openWindow(DataWindow window) {
    cyclePoll().openWindow(window);
}

void FlameIcon::refreshConnection() {
    cyclePoll().refreshConnection();
}

void FlameIcon::requestIdentity() {
    cyclePoll().requestIdentity();
}

void FlameIcon::setDataWindowFactory(DataWindowFactory factory) {
    IconDataWindows::setFactory(std::move(factory));
}

bool FlameIcon::dataWindowsBuilt() {
    return IconDataWindows::factoryInstalled();
}

QWidget* FlameIcon::dataWindow(DataWindow window) const {
    return m_dataWindows.window(window);
}

void FlameIcon::dataWindowClosed(DataWindow window) {
    cyclePoll().closeWindow(window);
}

void FlameIcon::clearFileChange() {
    cyclePoll().view().clearFileChange();
}

QString FlameIcon::flameStateText() const {
    return QString::fromStdString(poll().view().flameStateText());
}

QString FlameIcon::reasonText() const {
    return QString::fromStdString(poll().reasonText());
}

QString FlameIcon::firstOutText() const {
    return QString::fromStdString(poll().firstOutText());
}

QString FlameIcon::serialText() const {
    return QString::fromStdString(poll().serialText());
}

QSize FlameIcon::iconSize(int32_t style) {
    return FlameIconPainter::clientSize(style) + QSize(0, FlameIconPainter::CAPTION_HEIGHT);
}

double FlameIcon::scale() const {
    // Client drawing is laid out for 96 dots per inch: a 120 dpi screen gives scale 1.25.
    return logicalDpiY() / 96.0;
}

int FlameIcon::captionHeight() const {
    // Rounded the same way as in the painter: 18 × 1.25 = 22.5 becomes 23, so clicks and drawing
    // agree on where the caption ends.
    return static_cast<int>(std::lround(FlameIconPainter::CAPTION_HEIGHT * scale()));
}

// ---- Mouse and moving

void FlameIcon::mousePressEvent(QMouseEvent* event) {
    // Only a left press on the caption starts a drag; raise() keeps the dragged icon above its
    // siblings.
    if (event->button() == Qt::LeftButton && event->position().y() < captionHeight()) {
        m_dragging = true;
        m_dragOffset = event->position().toPoint();
        raise();
    }
    event->accept();
}

void FlameIcon::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton) != 0) {
        // Subtracting the press offset keeps the grabbed point under the cursor as the icon moves.
        move(mapToParent(event->position().toPoint() - m_dragOffset));
    }
    event->accept();
}

void FlameIcon::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    } else if (event->button() == Qt::RightButton) {
        click(static_cast<int>(event->position().y()));
    }
    event->accept();
}

void FlameIcon::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        click(static_cast<int>(event->position().y()));
    }
    event->accept();
}

void FlameIcon::click(int widgetY) {
    // floor keeps points in the caption negative (-0.4 becomes -1, not 0). At scale 1.25, widget y
    // 73 gives (73 − 23) / 1.25 = 40.
    const int clientY = static_cast<int>(std::floor((widgetY - captionHeight()) / scale()));
    switch (core::network::iconClickAt(clientY)) {
    case IconClick::ScannerMenu:
        emit scannerMenuRequested(address());
        break;
    case IconClick::ScannerMessagesMenu:
        emit scannerMessagesMenuRequested(address());
        break;
    case IconClick::TemperatureMenu:
        emit temperatureMenuRequested(address());
        break;
    case IconClick::None:
        break;
    }
}

// Every move, drags included, is reported to the network window.
void FlameIcon::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit iconMoved(address());
}

// ---- Painting

void FlameIcon::paintEvent(QPaintEvent*) {
    // The painter holds references to the poll and look, so it lives only for this call.
    QPainter painter(this);
    FlameIconLook look;
    look.caption = windowTitle();
    look.modelTitle = m_modelTitle;
    look.stripColour = widgets::colourFromRef(m_colourRef);
    look.temperatureBlinkOn = m_temperatureBlinkPhase;
    look.faultBlinkOn = m_faultBlinkPhase;
    look.scale = scale();
    FlameIconPainter(poll(), look).paint(painter, size());
}

} // namespace gui::network
