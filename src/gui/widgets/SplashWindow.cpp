/*
 * Builds the start-up splash window: a frameless, always-on-top window with a dark blue background
 * and white text, stacking the version record's name, version, description and legal notice as
 * centred labels. When asked, it also adds a yellow high-DPI warning just above the legal notice.
 * showFor then sizes the window to its contents, centres it on the primary screen, shows it, and
 * closes it from a single-shot timer that the window owns.
 */
#include "gui/widgets/SplashWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace gui::widgets {

namespace {

// Makes one centred label whose font is the default size plus pointSizeDelta: a delta of 14 on a
// 9-point font gives 23 points. The label has no parent until a layout takes it.
QLabel* line(const QString& text, const QString& objectName, int pointSizeDelta = 0, bool bold = false) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + pointSizeDelta);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

SplashWindow::SplashWindow(bool highDpiWarning, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SplashWindow");
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(16, 40, 88));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 32, 40, 28);
    layout->setSpacing(8);
    layout->addWidget(line(versionRecord::PRODUCT_NAME, "productName", 14, true));
    layout->addWidget(line(QString("Version %1").arg(versionRecord::VERSION), "version", 2));
    layout->addSpacing(8);
    layout->addWidget(line(versionRecord::DESCRIPTION, "description"));
    // The stretch takes up any height left over when the 520 x 280 minimum exceeds the contents,
    // so the warning and legal notice sit at the bottom.
    layout->addStretch();
    if (highDpiWarning) {
        auto* warning =
            new QLabel("Your system is using large font or high DPI settings. Some graphics may\n"
                       "be misaligned. See manual section \"Graphics Display Errors\" for details.");
        warning->setObjectName("highDpiWarning");
        warning->setAlignment(Qt::AlignHCenter);
        warning->setStyleSheet("color: #ffd24a;");
        layout->addWidget(warning);
    }
    layout->addWidget(line(versionRecord::LEGAL_NOTICE, "legalNotice", -1));
    setMinimumSize(520, 280);
}

void SplashWindow::showFor(int milliseconds) {
    // Must come before centring, because rect() only reflects the final size once the window has
    // been resized to its contents.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // The timer is parented to the window, so it goes with it; each call starts a new one.
    auto* timer = new QTimer(this);
    timer->setObjectName("splashTimer");
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QWidget::close);
    timer->start(milliseconds);
}

} // namespace gui::widgets
