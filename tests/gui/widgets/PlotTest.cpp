/*
 * Checks the Plot and StripChart widgets by rendering them and reading single pixels and pixel
 * counts at coordinates worked out from the 400 x 300 layout. Each test gets a fresh plot from
 * init and draws two-point series through the helpers. Grabbed images are compared against the
 * plot's own background colour. One test watches paint events to check that a changed series
 * repaints only its old and new places.
 */
#include "gui/widgets/Plot.h"
#include "gui/widgets/StripChart.h"
#include "support/TestClasses.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <vector>

using core::analysis::PlotAxes;
using core::analysis::PlotPen;
using core::analysis::PlotPoint;
using gui::widgets::Plot;
using gui::widgets::StripChart;

namespace {

// Colour references keep red in the low byte and blue in the high one, as
// colourRefsAreBlueGreenRed checks, so these draw Qt::red and Qt::blue.
constexpr std::uint32_t RED = 0x0000FF;
constexpr std::uint32_t BLUE = 0xFF0000;

// 400 x 300: plot area 40..360 x 30..270, clip box x 41..362, y 28..268;
// -20 dB lies on y 146, 20 Hz on x 65, 100 Hz on x 168.
const PlotAxes SPECTRUM{"Hz", "dB", 250, 0, 12, -54, 8, 11};

QColor pixel(QWidget& widget, int x, int y) {
    // Renders the whole widget again for each call, so it reads the plot's current state.
    return widget.grab().toImage().pixelColor(x, y);
}

// How many pixels of the colour lie in the rectangle.
int count(const QImage& image, const QRect& rect, const QColor& colour) {
    int found = 0;
    // Both edges count: QRect's bottom() and right() are the last row and column inside it.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            found += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return found;
}

} // namespace

class PlotTest : public QObject {
    Q_OBJECT

private:
    // Recreated in init, so no series or setting carries over between tests.
    std::unique_ptr<Plot> plot;
    // Read after construction, so tests compare against whatever the plot fills with by default.
    QColor background;

    void drawHorizontal(int series, std::uint32_t colour, float fromX, float toX, float level,
                        PlotPen pen = PlotPen::Solid) {
        // Two points at one level make a horizontal line; -20 dB lies at y 30 + 32 x 240 / 66 =
        // 146.4, so on row 146.
        const std::vector<PlotPoint> points = {{fromX, level}, {toX, level}};
        plot->drawSeries(points, colour, series, pen);
    }

    void drawVertical(int series, std::uint32_t colour, float x, float fromLevel, float toLevel) {
        const std::vector<PlotPoint> points = {{x, fromLevel}, {x, toLevel}};
        plot->drawSeries(points, colour, series, PlotPen::Solid);
    }

private slots:
    void init() {
        plot = std::make_unique<Plot>(SPECTRUM);
        plot->resize(400, 300);
        background = plot->backgroundColour();
    }

    void seriesIsDrawnInItsColourInsideTheClipBoxOnly() {
        // Both lines run past the axis ranges: they stop on the clip box.
        drawHorizontal(0, RED, 100.0F, 300.0F, -20.0F);
        // At 20 Hz the line sits on x 40 + 20 x 320 / 250 = 65.6, so on column 65.
        drawVertical(2, BLUE, 20.0F, -80.0F, 40.0F);
        const QImage image = plot->grab().toImage();
        QCOMPARE(image.pixelColor(200, 146), QColor(Qt::red));
        QCOMPARE(image.pixelColor(362, 146), QColor(Qt::red)); // right + 2
        QCOMPARE(image.pixelColor(363, 146), background);
        QCOMPARE(image.pixelColor(65, 268), QColor(Qt::blue)); // bottom - 2
        QCOMPARE(image.pixelColor(65, 269), background);
        QCOMPARE(image.pixelColor(65, 28), QColor(Qt::blue)); // top - 2
        QCOMPARE(image.pixelColor(65, 27), background);
        // Nothing of either colour outside the clip box.
        const QRect outsideRight(363, 0, 37, 300);
        // The two strips cover columns 363..399 and rows 269..299, everything right of and below
        // the clip box.
        const QRect below(0, 269, 400, 31);
        for (const QRect& outside : {outsideRight, below}) {
            QCOMPARE(count(image, outside, Qt::red), 0);
            QCOMPARE(count(image, outside, Qt::blue), 0);
        }
    }

    void axesAndTicksAreBlack() {
        const QImage image = plot->grab().toImage();
        QCOMPARE(image.pixelColor(40, 100), QColor(Qt::black));  // y axis
        QCOMPARE(image.pixelColor(40, 25), QColor(Qt::black));   // its overhang
        QCOMPARE(image.pixelColor(200, 270), QColor(Qt::black)); // x axis
        QCOMPARE(image.pixelColor(365, 270), QColor(Qt::black));
        QCOMPARE(image.pixelColor(36, 248), QColor(Qt::black)); // second y tick
        QCOMPARE(image.pixelColor(80, 274), QColor(Qt::black)); // second x tick
        QCOMPARE(image.pixelColor(200, 150), background);
        // The numbers: "  -54" left of the bottom tick, "125" under the middle.
        QVERIFY(count(image, QRect(5, 262, 30, 16), Qt::black) > 10);
        QVERIFY(count(image, QRect(190, 275, 30, 16), Qt::black) > 10);
        QCOMPARE(count(image, QRect(170, 275, 15, 16), Qt::black), 0); // no number at odd ticks
    }

    void erasingLeavesTheAxesAndOtherSeries() {
        drawHorizontal(0, RED, 0.0F, 250.0F, -54.0F); // along the bottom limit
        drawVertical(2, BLUE, 100.0F, -54.0F, 0.0F);
        // Afterwards no red pixel is left anywhere, while blue series 2 at x 168 (100 Hz) and the
        // black x axis at row 270 are untouched.
        plot->eraseSeries(2, 0);
        const QImage image = plot->grab().toImage();
        QCOMPARE(count(image, plot->rect(), Qt::red), 0);
        QCOMPARE(image.pixelColor(168, 200), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(168, 268), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(200, 270), QColor(Qt::black));
    }

    void aChangedLineRepaintsWhereItWasAndWhereItIsOnly() {
        // The paints the plot receives, as the screen asks for them.
        struct PaintRegions : QObject {
            QRegion painted;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    painted += static_cast<QPaintEvent*>(event)->region();
                }
                return false;
            }
        } paints;
        plot->installEventFilter(&paints);
        // The plot must be on screen for real paint events to arrive.
        plot->show();
        QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
        drawHorizontal(0, RED, 20.0F, 100.0F, -20.0F);
        QVERIFY(QTest::qWaitFor([&] { return !paints.painted.isEmpty(); }));
        // Flushes paints still queued from the first draw, so the region collected next holds only
        // the change.
        QCoreApplication::processEvents();

        paints.painted = QRegion();
        drawHorizontal(0, RED, 20.0F, 100.0F, -40.0F);
        QVERIFY(QTest::qWaitFor([&] { return !paints.painted.isEmpty(); }));
        plot->removeEventFilter(&paints);

        // Both the old line (-20 dB, y 146) and the new one (-40 dB, y 219)
        // are covered; the labels and the rest of the plot are not repainted.
        const QRect bounds = paints.painted.boundingRect();
        // Columns 65 to 168 are 20 and 100 Hz; -40 dB lies at 30 + 52 x 240 / 66 = 219.1.
        QVERIFY(bounds.contains(QRect(65, 146, 104, 1)));
        QVERIFY(bounds.contains(QRect(65, 219, 104, 1)));
        QVERIFY(!bounds.contains(QPoint(20, 10)));
        QVERIFY(bounds.width() * bounds.height() < plot->width() * plot->height() / 4);
        // What the screen shows: the old line gone, the new one there.
        const QImage onScreen = plot->screen()->grabWindow(plot->winId()).toImage();
        QCOMPARE(onScreen.pixelColor(100, 146), background);
        QCOMPARE(onScreen.pixelColor(100, 219), QColor(Qt::red));
    }

    void theLatestDrawnSeriesLiesOnTop() {
        drawVertical(2, BLUE, 20.0F, -54.0F, 0.0F);
        drawHorizontal(0, RED, 0.0F, 250.0F, -20.0F);
        // The red line, drawn last, covers the blue one where they cross at 20 Hz, -20 dB.
        QCOMPARE(pixel(*plot, 65, 146), QColor(Qt::red));
        plot->eraseSeries(2, 2);
        drawVertical(2, BLUE, 20.0F, -54.0F, 0.0F);
        // Erased and drawn again, series 2 is now the latest and lies on top: stacking follows
        // drawing order, not series number.
        QCOMPARE(pixel(*plot, 65, 146), QColor(Qt::blue));
    }

    void penStyles() {
        drawHorizontal(0, RED, 0.0F, 250.0F, -20.0F, PlotPen::Solid);
        drawHorizontal(3, RED, 0.0F, 250.0F, -30.0F, PlotPen::Dash);
        drawHorizontal(7, RED, 0.0F, 250.0F, -40.0F, PlotPen::Dot);
        const QImage image = plot->grab().toImage();
        const auto redOnRow = [&](int y) { return count(image, QRect(41, y, 320, 1), Qt::red); };
        QCOMPARE(redOnRow(146), 320);
        // -30 dB lies at 30 + 42 x 240 / 66 = 182.7, so on row 182.
        const int dashed = redOnRow(182); // -30 dB
        const int dotted = redOnRow(219); // -40 dB
        // A dash must cover more than half the 320 columns, and a dotted line more than a quarter
        // but less than the dash; the count is printed on failure.
        QVERIFY2(dashed > 160 && dashed < 320, qPrintable(QString::number(dashed)));
        QVERIFY2(dotted > 80 && dotted < dashed, qPrintable(QString::number(dotted)));
    }

    void seriesFollowTheSizeAndTheRange() {
        drawHorizontal(0, RED, 0.0F, 250.0F, -60.0F); // below -54: on the bottom limit
        // Row 268 is the clip box's bottom, where a value below the range ends up.
        QCOMPARE(pixel(*plot, 200, 268), QColor(Qt::red));
        plot->setYRange(12, -66, 13);
        // -60 on a -66 .. 12 scale: 30 + 72 x 240 / 78 = 251.5
        QCOMPARE(pixel(*plot, 200, 251), QColor(Qt::red));
        plot->resize(800, 600);
        // area 80..720 x 60..540: 60 + 72 x 480 / 78 = 503.07
        QCOMPARE(pixel(*plot, 400, 503), QColor(Qt::red));
    }

    void roomBelowRaisesThePlot() {
        plot->setRoomBelow(true);
        drawHorizontal(0, RED, 0.0F, 250.0F, -54.0F);
        const QImage image = plot->grab().toImage();
        // The x axis at 0.9 x 240; the numbers 25 pixels above the reduced
        // bottom cover it on so low a plot, so look between two of them.
        QCOMPARE(image.pixelColor(100, 216), QColor(Qt::black));
        // Red at 214 lies two pixels above the raised axis at 216, matching the clip box lying two
        // pixels inside the plot area elsewhere; row 270 no longer holds the axis.
        QCOMPARE(image.pixelColor(100, 214), QColor(Qt::red));
        QCOMPARE(image.pixelColor(200, 270), background);
    }

    void setAxesRedrawsTheLabels() {
        const QImage before = plot->grab().toImage();
        plot->setAxes(PlotAxes{"ms", "Volts", 500, 0, 5, 0, 10, 12});
        QCOMPARE(plot->axes().yLabel, std::string("Volts"));
        const QImage after = plot->grab().toImage();
        // The 80 x 30 corner lies left of and above the plot area, which starts at x 40, y 30.
        QVERIFY(before.copy(0, 0, 80, 30) != after.copy(0, 0, 80, 30));
    }

    void backgroundAndOverlay() {
        plot->setBackgroundColour(QColor(0, 128, 0));
        plot->setOverlay([](QPainter& painter) { painter.fillRect(QRect(300, 10, 20, 10), Qt::magenta); });
        const QImage image = plot->grab().toImage();
        QCOMPARE(image.pixelColor(200, 150), QColor(0, 128, 0));
        // The background fills the margin at (2, 2) as well as the plot area, and the overlay is
        // painted over it.
        QCOMPARE(image.pixelColor(2, 2), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(310, 15), QColor(Qt::magenta));
    }

    void seriesOutsideTheTenAreIgnored() {
        // Series 10 and -1 fall outside 0..9; neither they nor the erase reaching 12 may put red
        // anywhere.
        drawHorizontal(10, RED, 0.0F, 250.0F, -20.0F);
        drawHorizontal(-1, RED, 0.0F, 250.0F, -20.0F);
        plot->eraseSeries(2, 12);
        QCOMPARE(count(plot->grab().toImage(), plot->rect(), Qt::red), 0);
    }

    void colourRefsAreBlueGreenRed() {
        QCOMPARE(gui::widgets::colourFromRef(0x0000FF), QColor(255, 0, 0));
        // Low byte red, middle byte green, next byte blue: 0x00123456 gives red 0x56, green 0x34,
        // blue 0x12.
        QCOMPARE(gui::widgets::colourFromRef(0x00FF0000), QColor(0, 0, 255));
        QCOMPARE(gui::widgets::colourFromRef(0x00123456), QColor(0x56, 0x34, 0x12));
    }

    void stripChartLiesUnderTheIconsOnTheNetworkColour() {
        QWidget window;
        window.resize(466, 241);
        auto* icon = new QWidget(&window);
        icon->setGeometry(100, 100, 50, 30);
        icon->setAutoFillBackground(true);
        QPalette palette = icon->palette();
        palette.setColor(QPalette::Window, Qt::yellow);
        icon->setPalette(palette);
        auto* chart = new StripChart(30, "Minutes", QColor(0, 0, 128), &window);
        chart->setGeometry(window.rect());
        // The chart covers the whole window yet lets mouse events through to the widgets beneath
        // it.
        QVERIFY(chart->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(chart->axes(), core::analysis::stripChartAxes(30, "Minutes"));

        const QImage image = window.grab().toImage();
        // The yellow icon still shows at (120, 110), while open areas take the chart's background
        // (0, 0, 128).
        QCOMPARE(image.pixelColor(120, 110), QColor(Qt::yellow));
        QCOMPARE(image.pixelColor(300, 60), QColor(0, 0, 128));
        // The y axis at 0.1 x 466, in white: black would vanish on a dark
        // network colour (the default one is black).
        QCOMPARE(image.pixelColor(46, 150), QColor(Qt::white));
        chart->setBackgroundColour(QColor(255, 255, 192));
        QCOMPARE(window.grab().toImage().pixelColor(46, 150), QColor(Qt::black));

        chart->setSpan(10, "Seconds");
        QCOMPARE(chart->axes(), core::analysis::stripChartAxes(10, "Seconds"));
    }
};

// Registers PlotTest under its own name before main, so the test program runs it when PlotTest is
// its first argument.
GUITEST_MAIN(PlotTest)
#include "PlotTest.moc"
