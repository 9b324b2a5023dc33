#include "gui/network/FlameIcon.h"

#include "core/network/FlameIconClicks.h"
#include "core/network/FlameIconTexts.h"
#include "gui/app/Intervals.h"
#include "gui/app/Notices.h"
#include "gui/network/FlameIconPictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <utility>

namespace gui::network {

using core::link::COMM_NONE;
using core::link::CommMessage;
using core::link::CommPort;
using core::network::BarColour;
using core::network::DataWindow;
using core::network::IconClick;
using core::network::IconClock;
using core::network::NetworkNotice;
using core::network::TemperatureBlink;

namespace {

// Client areas at 96 dots per inch, below the caption.
constexpr QSize PICTURE_CLIENT{110, 110};
constexpr QSize BAR_CLIENT{104, 222};
constexpr QSize STRIP_CLIENT{110, 30};
constexpr int CAPTION_HEIGHT = 18;

// The bar gauge of the bar icon.
constexpr QRect BAR_GAUGE{29, 55, 10, 160};

// A faulted scanner's caption blinks at this rate.
constexpr int FAULT_BLINK_MS = 500;

const QColor GREEN(0, 170, 48);
const QColor RED(255, 0, 0);
const QColor GREY(190, 190, 190);
const QColor YELLOW(255, 255, 40);
const QColor LIGHT_GREY(195, 195, 195);
const QColor FACE(240, 240, 240);
const QColor INK(32, 32, 32);

std::size_t slot(DataWindow window) {
    return static_cast<std::size_t>(window);
}

QColor barColour(BarColour colour) {
    switch (colour) {
    case BarColour::Green:
        return GREEN;
    case BarColour::Red:
        return RED;
    case BarColour::Grey:
        break;
    }
    return GREY;
}

QColor fromColourRef(uint32_t colourRef) {
    return QColor(static_cast<int>(colourRef & 0xFF), static_cast<int>((colourRef >> 8) & 0xFF),
                  static_cast<int>((colourRef >> 16) & 0xFF));
}

QFont pixelFont(int pixels, bool bold = false, const QString& family = QStringLiteral("DejaVu Sans")) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

gui::app::NoticeAnswer showNotice(const NetworkNotice& notice, gui::app::NoticeButtons buttons) {
    const auto icon = notice.icon == core::network::NoticeIcon::Warning ? gui::app::NoticeIcon::Warning
                                                                        : gui::app::NoticeIcon::None;
    return gui::app::Notices::current().show(
        {QString::fromStdString(notice.caption), QString::fromStdString(notice.text), icon, buttons});
}

FlameIcon::DataWindowFactory& dataWindowFactory() {
    static FlameIcon::DataWindowFactory factory;
    return factory;
}

// Marks the icon busy for one step; steps that come in through a nested event
// loop (a notice, the identity wait) are skipped.
class StepGuard {
public:
    explicit StepGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~StepGuard() { m_flag = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

IconLink IconLink::forPort(CommPort& port) {
    IconLink link;
    link.registerMessage = [&port](CommMessage& message) { port.Register(message, false); };
    link.port = [&port] { return &port; };
    return link;
}

FlameIcon::FlameIcon(const core::network::IconSetup& setup, IconLink link, QWidget* parent)
    : QWidget(parent), m_poll(setup), m_link(std::move(link)), m_message(std::make_unique<CommMessage>()) {
    setObjectName(QStringLiteral("FlameIcon%1").arg(setup.address));
    setFixedSize(iconSize(m_poll.style()) * scale());
    setWindowTitle(QString::fromStdString(m_poll.view().title()));
    m_poll.prepareMessage(*m_message);

    auto makeTimer = [this](const char* name, bool singleShot) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setSingleShot(singleShot);
        return timer;
    };
    m_timer555 = makeTimer("timer555", true);
    m_timer556 = makeTimer("timer556", true);
    m_timer558 = makeTimer("timer558", true);
    m_timer559 = makeTimer("timer559", false);
    m_temperatureBlinkTimer = makeTimer("temperatureBlinkTimer", false);
    m_faultBlinkTimer = makeTimer("faultBlinkTimer", false);
    connect(m_timer555, &QTimer::timeout, this, &FlameIcon::onConflictTimer);
    connect(m_timer556, &QTimer::timeout, this, &FlameIcon::onNoResponseTimer);
    connect(m_timer558, &QTimer::timeout, this, &FlameIcon::onIdentityTimer);
    connect(m_timer559, &QTimer::timeout, this, [this] { m_poll.silentRetryTimer(); });
    connect(m_temperatureBlinkTimer, &QTimer::timeout, this, [this] {
        m_temperatureBlinkPhase = !m_temperatureBlinkPhase;
        update();
    });
    connect(m_faultBlinkTimer, &QTimer::timeout, this, [this] {
        m_faultBlinkPhase = !m_faultBlinkPhase;
        update();
    });

    m_timer558->start(gui::app::intervals().iconIdentityRead);
    m_timer559->start(gui::app::intervals().iconSilentRetry);
    // Registration is posted, as the thread message is: it happens once the
    // event loop runs, after whoever created the icon has finished with it.
    QTimer::singleShot(0, this, &FlameIcon::registerMessage);
}

FlameIcon::~FlameIcon() {
    for (auto& window : m_dataWindows) {
        delete window.data();
    }
    CommPort* port = m_link.port ? m_link.port() : nullptr;
    if (port != nullptr) {
        port->withdraw(*m_message);
    } else {
        m_message->pending.store(0, std::memory_order_relaxed);
        m_message->cancel.store(1, std::memory_order_release);
    }
    QElapsedTimer waited;
    waited.start();
    while (m_message->queued.load(std::memory_order_acquire) != 0 &&
           waited.elapsed() < gui::app::intervals().removeWait) {
        QThread::msleep(1);
    }
    if (m_message->queued.load(std::memory_order_acquire) != 0) {
        // The worker still holds it: leave it allocated rather than free it
        // under the worker.
        static_cast<void>(m_message.release());
    }
}

void FlameIcon::registerMessage() {
    if (m_link.registerMessage) {
        m_link.registerMessage(*m_message);
    }
    wakeWorker();
}

void FlameIcon::wakeWorker() {
    if (CommPort* port = m_link.port ? m_link.port() : nullptr) {
        port->wake();
    }
}

bool FlameIcon::mainWindowClosing() const {
    return m_link.mainWindowClosing && m_link.mainWindowClosing();
}

void FlameIcon::pollStep() {
    if (m_stepping || mainWindowClosing()) {
        return;
    }
    const QPointer<FlameIcon> alive(this);
    StepGuard guard(m_stepping);
    const auto evaluation = m_poll.evaluate(*m_message, IconClock::now());
    startTimers(evaluation.timers);
    if (evaluation.identityRead) {
        afterIdentityRead();
    }
    if (evaluation.redrawn) {
        afterRedraw();
    }
    closeUnwantedWindows();
    startNextRequest();
}

core::network::RequestStart FlameIcon::startNextRequest() {
    const auto& table = gui::app::intervals();
    const core::network::WatchdogLimits limits{std::chrono::milliseconds(table.iconWatchdogTimeOut),
                                               std::chrono::milliseconds(table.iconWatchdogQuestion)};
    const auto start =
        m_poll.startNextRequest(*m_message, IconClock::now(), limits, [this] { return askToExit(); });
    startTimers(start.timers);
    if (start.sent) {
        wakeWorker();
    }
    if (start.timeOutShown) {
        update();
    }
    return start;
}

bool FlameIcon::askToExit() {
    const bool exit = showNotice(core::network::communicationDelayNotice(), gui::app::NoticeButtons::YesNo) ==
                      gui::app::NoticeAnswer::Yes;
    if (exit) {
        // Closed from the event loop: the close may destroy the network
        // window and this icon, which must not happen in the middle of a step.
        QWidget* top = window();
        auto close = m_link.closeMainWindow;
        QMetaObject::invokeMethod(
            top,
            [top, close] {
                if (close) {
                    close();
                } else {
                    top->close();
                }
            },
            Qt::QueuedConnection);
    }
    return exit;
}

void FlameIcon::startTimers(const core::network::IconTimers& timers) {
    const auto& table = gui::app::intervals();
    if (timers.addressConflict) {
        m_timer555->start(table.iconConflictNotice);
    }
    if (timers.noResponse) {
        m_timer556->start(table.iconNoResponseNotice);
    }
    if (timers.identity) {
        m_timer558->start(table.iconIdentityRead);
    }
}

void FlameIcon::onConflictTimer() {
    if (const auto notice = m_poll.addressConflictTimer(*m_message)) {
        showNotice(*notice, gui::app::NoticeButtons::Ok);
    }
}

void FlameIcon::onNoResponseTimer() {
    const auto notice = m_poll.noResponseTimer();
    if (!notice) {
        return;
    }
    const QPointer<FlameIcon> alive(this);
    const auto answer = showNotice(*notice, gui::app::NoticeButtons::RetryCancel);
    if (alive) {
        m_poll.noResponseAnswered(answer == gui::app::NoticeAnswer::Retry);
    }
}

void FlameIcon::onIdentityTimer() {
    if (mainWindowClosing()) {
        return;
    }
    m_poll.identityTimer();
    if (m_stepping) {
        return; // the step under way sends it
    }
    const QPointer<FlameIcon> alive(this);
    StepGuard guard(m_stepping);
    const auto start = startNextRequest();
    if (!start.sent || !m_poll.awaitingIdentity()) {
        return;
    }
    // The identity page is read on the spot, keeping paint and timer events
    // going meanwhile; poll steps wait for it (the step guard).
    QElapsedTimer waited;
    waited.start();
    while (m_message->status.load(std::memory_order_acquire) == COMM_NONE &&
           waited.elapsed() < core::network::ICON_IDENTITY_WAIT.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!alive) {
            return;
        }
        QThread::msleep(1);
    }
    const auto evaluation = m_poll.processIdentityNow(*m_message);
    startTimers(evaluation.timers);
    if (evaluation.identityRead) {
        afterIdentityRead();
    }
    update();
}

void FlameIcon::afterRedraw() {
    updateBlinking();
    if (m_poll.errorCount() == 0) {
        feedDataWindows();
    }
    if (m_poll.style() == core::network::ICON_PICTURE) {
        setWindowTitle(QString::fromStdString(m_poll.view().title()));
    }
    update();
}

void FlameIcon::afterIdentityRead() {
    const auto& identity = m_poll.identity();
    if (identity && identity->serialNumber() != 0) {
        m_modelTitle = QString::fromStdString(identity->iconTitle());
    }
    const auto& name = m_poll.name();
    if (QWidget* spectrum = m_dataWindows[slot(DataWindow::Spectrum)]) {
        spectrum->setWindowTitle(QString::fromStdString(core::network::spectrumWindowTitle(name, identity)));
    }
    if (QWidget* signal = m_dataWindows[slot(DataWindow::FlameSignal)]) {
        signal->setWindowTitle(QString::fromStdString(core::network::flameSignalWindowTitle(name, identity)));
    }
    emit identityRead();
    update();
}

void FlameIcon::feedDataWindows() {
    bool fed = false;
    bool opened = false;
    for (const DataWindow window :
         {DataWindow::Spectrum, DataWindow::DetailedStatus, DataWindow::FlameSignal}) {
        if (!m_poll.windowWanted(window)) {
            continue;
        }
        QPointer<QWidget>& shown = m_dataWindows[slot(window)];
        if (!shown && dataWindowFactory()) {
            shown = dataWindowFactory()(*this, window);
            if (shown) {
                const auto& name = m_poll.name();
                const auto& identity = m_poll.identity();
                std::string title;
                switch (window) {
                case DataWindow::Spectrum:
                    title = core::network::spectrumWindowTitle(name, identity);
                    break;
                case DataWindow::FlameSignal:
                    title = core::network::flameSignalWindowTitle(name, identity);
                    break;
                case DataWindow::DetailedStatus:
                    title = core::network::detailedStatusTitle(name, m_poll.viewedLetter());
                    break;
                }
                shown->setWindowTitle(QString::fromStdString(title));
                shown->show();
                opened = true;
            }
        }
        if (shown) {
            fed = true;
            if (window == DataWindow::Spectrum) {
                m_poll.adoptScannerScale();
            }
        }
    }
    if (opened) {
        m_timer558->start(gui::app::intervals().iconIdentityRead);
    }
    if (fed) {
        emit dataUpdated();
    }
}

void FlameIcon::closeUnwantedWindows() {
    for (const DataWindow window :
         {DataWindow::Spectrum, DataWindow::DetailedStatus, DataWindow::FlameSignal}) {
        if (m_poll.windowWanted(window)) {
            continue;
        }
        if (QWidget* shown = m_dataWindows[slot(window)]) {
            shown->deleteLater();
            m_dataWindows[slot(window)] = nullptr;
        }
        if (window == DataWindow::DetailedStatus) {
            m_poll.clearViewedLetter();
        }
    }
}

void FlameIcon::updateBlinking() {
    const TemperatureBlink blink = m_poll.view().temperature().blink;
    // A blinking mode is switched on only when it is not on already, so each
    // reading does not restart the rhythm.
    if (blink != m_temperatureBlink) {
        m_temperatureBlink = blink;
        m_temperatureBlinkPhase = false;
        if (blink == TemperatureBlink::None) {
            m_temperatureBlinkTimer->stop();
        } else {
            m_temperatureBlinkTimer->start(static_cast<int>(blink));
        }
    }
    if (!m_poll.view().faultBlink()) {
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
    m_poll.view().setPictureFrame(frame);
}

void FlameIcon::setSignalBottom(int db) {
    m_poll.setSignalBottom(db);
    update();
}

void FlameIcon::startAddressAssignment(const std::array<uint8_t, 3>& serialBytes, const QString& serialText,
                                       bool alternative) {
    m_poll.startAddressAssignment(serialBytes, serialText.toStdString(), alternative);
}

void FlameIcon::showFile(char letter) {
    m_poll.showFile(letter);
}

void FlameIcon::openWindow(DataWindow window) {
    m_poll.openWindow(window);
}

void FlameIcon::refreshConnection() {
    m_poll.refreshConnection();
}

void FlameIcon::requestIdentity() {
    m_poll.requestIdentity();
}

void FlameIcon::setDataWindowFactory(DataWindowFactory factory) {
    dataWindowFactory() = std::move(factory);
}

QWidget* FlameIcon::dataWindow(DataWindow window) const {
    return m_dataWindows[slot(window)];
}

void FlameIcon::dataWindowClosed(DataWindow window) {
    m_poll.closeWindow(window);
}

QString FlameIcon::flameStateText() const {
    return QString::fromStdString(m_poll.view().flameStateText());
}

QString FlameIcon::reasonText() const {
    return QString::fromStdString(m_poll.reasonText());
}

QString FlameIcon::firstOutText() const {
    return QString::fromStdString(m_poll.firstOutText());
}

QString FlameIcon::serialText() const {
    return QString::fromStdString(m_poll.serialText());
}

QSize FlameIcon::iconSize(int32_t style) {
    const QSize client = style == core::network::ICON_BAR     ? BAR_CLIENT
                         : style == core::network::ICON_STRIP ? STRIP_CLIENT
                                                              : PICTURE_CLIENT;
    return client + QSize(0, CAPTION_HEIGHT);
}

double FlameIcon::scale() const {
    return logicalDpiY() / 96.0;
}

int FlameIcon::captionHeight() const {
    return static_cast<int>(std::lround(CAPTION_HEIGHT * scale()));
}

// ---- Mouse and moving

void FlameIcon::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < captionHeight()) {
        m_dragging = true;
        m_dragOffset = event->position().toPoint();
        raise();
    }
    event->accept();
}

void FlameIcon::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton) != 0) {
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

void FlameIcon::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit iconMoved(address());
}

// ---- Painting

void FlameIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), FACE);
    paintCaption(painter);

    painter.save();
    painter.translate(0, captionHeight());
    painter.scale(scale(), scale());
    switch (m_poll.style()) {
    case core::network::ICON_BAR:
        paintBar(painter);
        break;
    case core::network::ICON_STRIP:
        paintStrip(painter);
        break;
    default:
        paintPicture(painter);
        break;
    }
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(70, 70, 70));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FlameIcon::paintCaption(QPainter& painter) {
    const QRect caption(0, 0, width(), captionHeight());
    QString title;
    QColor ink = Qt::white;
    if (m_poll.style() == core::network::ICON_STRIP) {
        const QColor fill = fromColourRef(m_colourRef);
        painter.fillRect(caption, fill);
        ink = fill.lightness() > 140 ? Qt::black : Qt::white;
        title = QString::fromStdString(m_poll.name());
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSize(10);
        painter.setFont(arial);
    } else {
        const bool alarm = m_poll.view().faultBlink() && m_faultBlinkPhase;
        QLinearGradient fill(0, 0, 0, caption.height());
        fill.setColorAt(0, alarm ? QColor(200, 30, 30) : QColor(62, 100, 150));
        fill.setColorAt(1, alarm ? QColor(150, 0, 0) : QColor(38, 66, 104));
        painter.fillRect(caption, fill);
        title = windowTitle();
        painter.setFont(pixelFont(static_cast<int>(std::lround(11 * scale())), true));
    }
    painter.setPen(ink);
    const QRect text = caption.adjusted(4, 0, -3, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
}

void FlameIcon::paintPicture(QPainter& painter) {
    const QPixmap& picture = FlameIconPictures::standard().picture(m_poll.view().picture());
    painter.drawPixmap(QRect(5, 5, FlameIconPictures::SIZE, FlameIconPictures::SIZE), picture);
}

void FlameIcon::paintBar(QPainter& painter) {
    const auto& view = m_poll.view();
    const int width = BAR_CLIENT.width();

    if (view.temperatureShown()) {
        const auto& temperature = view.temperature();
        const bool yellow =
            temperature.blink != TemperatureBlink::None ? m_temperatureBlinkPhase : temperature.yellow;
        const QRect field(0, 0, width, 9);
        painter.fillRect(field, yellow ? YELLOW : FACE);
        painter.setFont(pixelFont(9));
        painter.setPen(INK);
        painter.drawText(field, Qt::AlignCenter, QString::fromStdString(temperature.text));
    }

    if (view.flameTextShown()) {
        const QRect field(0, 11, width, 14);
        painter.fillRect(field, barColour(view.colour()));
        painter.setFont(pixelFont(11, true));
        painter.setPen(view.colour() == BarColour::Grey ? INK : QColor(Qt::white));
        painter.drawText(field, Qt::AlignCenter, QString::fromStdString(view.flameText()));
    }

    painter.setPen(INK);
    painter.setFont(pixelFont(9, true));
    painter.drawText(QRect(0, 27, width, 12), Qt::AlignCenter, m_modelTitle);
    painter.setFont(pixelFont(9));
    painter.setPen(QColor(80, 80, 80));
    painter.drawText(QRect(0, 40, width, 12), Qt::AlignCenter, QString::fromStdString(m_poll.group()));

    if (view.barShown()) {
        paintGauge(painter);
    }

    const int right = BAR_GAUGE.right() + 6;
    const QRect value(right, 58, width - right - 2, 14);
    painter.setPen(m_poll.errorText().empty() ? INK : RED);
    painter.setFont(pixelFont(11, true, QStringLiteral("DejaVu Sans Mono")));
    painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(view.valueText()).trimmed());
    if (m_poll.errorText().empty() && m_poll.statusKnown()) {
        painter.setPen(QColor(90, 90, 90));
        painter.setFont(pixelFont(9));
        painter.drawText(value.translated(0, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dB"));
    }
    if (view.fileTextShown()) {
        painter.setPen(INK);
        painter.setFont(pixelFont(10, true));
        painter.drawText(QRect(right, 96, width - right - 2, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(view.fileText()));
    }
    if (view.commErrorShown()) {
        painter.save();
        painter.translate(right + 26, BAR_GAUGE.center().y());
        painter.rotate(-90);
        painter.setFont(pixelFont(13, true));
        painter.setPen(RED);
        painter.drawText(QRect(-75, -10, 150, 20), Qt::AlignCenter, QStringLiteral("COMM ERROR"));
        painter.restore();
    }
}

void FlameIcon::paintGauge(QPainter& painter) {
    // Scale: +12 at the top, the lower end at the bottom, 0 dB between; the
    // bar grows from the foot, the threshold is a line across it.
    const auto& view = m_poll.view();
    const int lowerEnd = view.lowerEndDb();
    auto heightOf = [](int percent) { return BAR_GAUGE.bottom() + 1 - BAR_GAUGE.height() * percent / 100; };
    painter.setFont(pixelFont(8));
    painter.setPen(QColor(60, 60, 60));
    const int zero = heightOf(core::network::barPercent(0.0, lowerEnd));
    painter.drawText(QRect(0, BAR_GAUGE.top() - 5, 25, 10), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("12"));
    painter.drawText(QRect(0, zero - 5, 25, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    painter.drawText(QRect(0, BAR_GAUGE.bottom() - 5, 25, 10), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(lowerEnd));

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(BAR_GAUGE.adjusted(-1, -1, 0, 0));
    const int top = heightOf(view.bar().length);
    painter.fillRect(QRect(BAR_GAUGE.left(), top, BAR_GAUGE.width(), BAR_GAUGE.bottom() + 1 - top),
                     barColour(view.colour()));
    painter.setPen(QColor(150, 150, 150));
    painter.drawLine(BAR_GAUGE.left() - 3, zero, BAR_GAUGE.left() - 1, zero);
    const int mark = heightOf(view.bar().thresholdMark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(BAR_GAUGE.left() - 2, mark, BAR_GAUGE.right() + 3, mark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPointF pointer[3] = {QPointF(BAR_GAUGE.left() - 2, mark), QPointF(BAR_GAUGE.left() - 6, mark - 3),
                                QPointF(BAR_GAUGE.left() - 6, mark + 3)};
    painter.drawPolygon(pointer, 3);
}

void FlameIcon::paintStrip(QPainter& painter) {
    const auto caption = m_poll.view().stripCaption();
    if (caption.text.empty()) {
        return;
    }
    painter.setFont(pixelFont(10, true));
    const QString text = QString::fromStdString(caption.text);
    const int y = STRIP_CLIENT.height() / 2 - 7;
    const QRect box(caption.x, y, painter.fontMetrics().horizontalAdvance(text) + 2, 14);
    const bool red = caption.background == core::network::StripBackground::Red;
    painter.fillRect(box, red ? RED : LIGHT_GREY);
    painter.setPen(red ? QColor(Qt::white) : INK);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace gui::network
