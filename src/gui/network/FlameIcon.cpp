#include "gui/network/FlameIcon.h"

#include "core/network/FlameIconClicks.h"
#include "core/network/FlameIconTexts.h"
#include "gui/network/FlameIconPainter.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/widgets/ColourRef.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <utility>

namespace gui::network {

using core::link::CommMessage;
using core::link::CommPort;
using core::network::DataWindow;
using core::network::IconClick;
using core::network::IconClock;
using core::network::NetworkNotice;
using core::network::TemperatureBlink;

namespace {

// A faulted scanner's caption blinks at this rate.
constexpr int FAULT_BLINK_MS = 500;

std::size_t slot(DataWindow window) {
    return static_cast<std::size_t>(window);
}

gui::services::NoticeAnswer showNotice(const NetworkNotice& notice, gui::services::NoticeButtons buttons) {
    const auto icon = notice.icon == core::network::NoticeIcon::Warning ? gui::services::NoticeIcon::Warning
                                                                        : gui::services::NoticeIcon::None;
    return gui::services::Notices::current().show(
        {QString::fromStdString(notice.caption), QString::fromStdString(notice.text), icon, buttons});
}

FlameIcon::DataWindowFactory& dataWindowFactory() {
    static FlameIcon::DataWindowFactory factory;
    return factory;
}

// Marks the icon busy for one step; steps that come in through the event loop
// of a notice shown meanwhile are skipped.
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
    // Every pixel is painted: nothing beneath (the window, its strip chart)
    // need be drawn first when an icon changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    m_identityReplyTimer = makeTimer("identityReplyTimer", false);
    m_temperatureBlinkTimer = makeTimer("temperatureBlinkTimer", false);
    m_faultBlinkTimer = makeTimer("faultBlinkTimer", false);
    connect(m_timer555, &QTimer::timeout, this, &FlameIcon::onConflictTimer);
    connect(m_timer556, &QTimer::timeout, this, &FlameIcon::onNoResponseTimer);
    connect(m_timer558, &QTimer::timeout, this, &FlameIcon::onIdentityTimer);
    connect(m_timer559, &QTimer::timeout, this, [this] { m_poll.silentRetryTimer(); });
    connect(m_identityReplyTimer, &QTimer::timeout, this, &FlameIcon::lookForIdentityReply);
    connect(m_temperatureBlinkTimer, &QTimer::timeout, this, [this] {
        m_temperatureBlinkPhase = !m_temperatureBlinkPhase;
        update();
    });
    connect(m_faultBlinkTimer, &QTimer::timeout, this, [this] {
        m_faultBlinkPhase = !m_faultBlinkPhase;
        update();
    });

    m_timer558->start(gui::services::intervals().iconIdentityRead);
    m_timer559->start(gui::services::intervals().iconSilentRetry);
    // Registration is posted, as the thread message is: it happens once the
    // event loop runs, after whoever created the icon has finished with it.
    QTimer::singleShot(0, this, &FlameIcon::registerMessage);
}

FlameIcon::~FlameIcon() {
    for (auto& window : m_dataWindows) {
        delete window.data();
    }
    if (CommPort* port = m_link.port ? m_link.port() : nullptr) {
        port->retire(std::move(m_message));
    } else if (m_message->queued.load(std::memory_order_acquire) != 0) {
        // No port is open, yet a table holds the message: that of a port
        // whose worker did not stop in time. Withdrawn and left to that
        // worker rather than freed under it.
        core::link::markWithdrawn(*m_message);
        static_cast<void>(m_message.release());
    }
}

void FlameIcon::registerMessage() {
    if (m_link.registerMessage) {
        m_link.registerMessage(*m_message);
        m_registered = true;
        m_refusedAsDuplicate = m_message->duplicate.load(std::memory_order_acquire) != 0;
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
    if (m_stepping || m_poll.identityReadRunning() || mainWindowClosing()) {
        return;
    }
    StepGuard guard(m_stepping);
    // Closing a port frees every registration; the request still waiting goes
    // out on the port opened after it. A message refused because another icon
    // has the address stays refused: its notice is given once.
    if (m_registered && !m_refusedAsDuplicate && m_message->queued.load(std::memory_order_acquire) == 0) {
        registerMessage();
    }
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
    const auto& table = gui::services::intervals();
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
    const bool exit = showNotice(core::network::communicationDelayNotice(),
                                 gui::services::NoticeButtons::YesNo) == gui::services::NoticeAnswer::Yes;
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
    const auto& table = gui::services::intervals();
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
        showNotice(*notice, gui::services::NoticeButtons::Ok);
    }
}

void FlameIcon::onNoResponseTimer() {
    const auto notice = m_poll.noResponseTimer();
    if (!notice) {
        return;
    }
    const QPointer<FlameIcon> alive(this);
    const auto answer = showNotice(*notice, gui::services::NoticeButtons::RetryCancel);
    if (alive) {
        m_poll.noResponseAnswered(answer == gui::services::NoticeAnswer::Retry);
    }
}

void FlameIcon::onIdentityTimer() {
    if (mainWindowClosing()) {
        return;
    }
    m_poll.identityTimer();
    if (m_stepping || m_poll.identityReadRunning()) {
        return; // the step or the read under way sends it
    }
    StepGuard guard(m_stepping);
    const auto start = startNextRequest();
    if (!start.sent || !m_poll.awaitingIdentity()) {
        return;
    }
    // The identity page is looked for on this icon's own ticks while the
    // event loop runs on; the network window's steps pass the icon by until
    // the read has ended.
    m_poll.startIdentityRead(IconClock::now());
    m_identityReplyTimer->start(gui::services::intervals().replyPoll);
}

void FlameIcon::lookForIdentityReply() {
    if (!m_poll.identityReadDue(*m_message, IconClock::now())) {
        return;
    }
    m_identityReplyTimer->stop();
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
        m_timer558->start(gui::services::intervals().iconIdentityRead);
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

void FlameIcon::clearFileChange() {
    m_poll.view().clearFileChange();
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
    return FlameIconPainter::clientSize(style) + QSize(0, FlameIconPainter::CAPTION_HEIGHT);
}

double FlameIcon::scale() const {
    return logicalDpiY() / 96.0;
}

int FlameIcon::captionHeight() const {
    return static_cast<int>(std::lround(FlameIconPainter::CAPTION_HEIGHT * scale()));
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
    FlameIconLook look;
    look.caption = windowTitle();
    look.modelTitle = m_modelTitle;
    look.stripColour = widgets::colourFromRef(m_colourRef);
    look.temperatureBlinkOn = m_temperatureBlinkPhase;
    look.faultBlinkOn = m_faultBlinkPhase;
    look.scale = scale();
    FlameIconPainter(m_poll, look).paint(painter, size());
}

} // namespace gui::network
