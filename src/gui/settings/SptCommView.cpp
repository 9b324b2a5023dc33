#include "gui/settings/SptCommView.h"

#include "core/settings/SettingsTextLayout.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/services/QtText.h"
#include "gui/settings/SptCommDoc.h"

#include <QAction>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace gui::settings {

namespace cs = core::settings;

namespace {

// A settings file names its scanner in 8-bit text; show it as Latin-1 so that
// no byte is lost.
QString latin1Line(const std::string& line) {
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

// One piece of a line between tabs, and where it starts.
struct Cell {
    int x = 0;
    QString text;
};

// On paper the tabs go to the layout's tab stops, counted from its tab origin,
// as a printer's tabbed text output does.
QList<Cell> printCells(const QString& line, const QFontMetrics& metrics,
                       const cs::SettingsTextLayout& layout) {
    QList<Cell> cells;
    int x = layout.leftMargin;
    const QStringList parts = line.split('\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const auto stop = std::find_if(layout.tabStops.begin(), layout.tabStops.end(),
                                           [&](int position) { return layout.tabOrigin + position > x; });
            if (stop != layout.tabStops.end()) {
                x = layout.tabOrigin + *stop;
            }
        }
        cells.push_back({x, parts[i]});
        x += metrics.horizontalAdvance(parts[i]);
    }
    return cells;
}

// On screen there are no tab stops. The table is laid out as a grid instead:
// the values start one column after the widest label, each column as wide as
// the widest value. The second tab that short labels carry on screen only
// asks for that same place, so a run of tabs counts as one.
struct ScreenGrid {
    int valueColumn = 0;
    int columnWidth = 0;
};

ScreenGrid screenGrid(const cs::SettingsText& text, const QFontMetrics& metrics, int leftMargin) {
    int labelWidth = 0;
    int valueWidth = 0;
    for (const std::string& line : text.lines) {
        const QStringList parts = latin1Line(line).split('\t', Qt::SkipEmptyParts);
        if (parts.size() < 2) {
            continue;
        }
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(parts.front()));
        for (qsizetype i = 1; i < parts.size(); ++i) {
            valueWidth = std::max(valueWidth, metrics.horizontalAdvance(parts[i]));
        }
    }
    const int gap = 2 * metrics.averageCharWidth();
    return {leftMargin + labelWidth + gap, valueWidth + gap};
}

QList<Cell> screenCells(const QString& line, const ScreenGrid& grid, int leftMargin) {
    QList<Cell> cells;
    const QStringList parts = line.split('\t', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        cells.push_back(
            {i == 0 ? leftMargin : grid.valueColumn + static_cast<int>(i - 1) * grid.columnWidth, parts[i]});
    }
    return cells;
}

// Draws a line's cells with the top of the text at y.
void drawCells(QPainter& painter, const QList<Cell>& cells, int y) {
    const int baseline = y + painter.fontMetrics().ascent();
    for (const Cell& cell : cells) {
        painter.drawText(cell.x, baseline, cell.text);
    }
}

void tellPrinterError() {
    services::tell(services::qtText(cs::PRINTER_ERROR_CAPTION), services::qtText(cs::PRINTER_ERROR_TEXT),
                   core::NoticeIcon::Warning);
}

// The text on its light grey page, as large as the text needs and at least the
// view's usual 500 x 650.
class SettingsTextCanvas : public QWidget {
public:
    SettingsTextCanvas(const cs::SettingsText& text, QWidget* parent) : QWidget(parent), m_text(text) {
        setFont(SptCommView::screenFont());
        const QFontMetrics metrics = fontMetrics();
        m_grid = screenGrid(m_text, metrics, m_layout.leftMargin);
        int width = cs::SCROLL_AREA_WIDTH;
        for (const std::string& line : m_text.lines) {
            for (const Cell& cell : screenCells(latin1Line(line), m_grid, m_layout.leftMargin)) {
                width = std::max(width, cell.x + metrics.horizontalAdvance(cell.text) + m_layout.leftMargin);
            }
        }
        const int height =
            m_layout.firstLine + static_cast<int>(m_text.lines.size() + 1) * m_layout.lineHeight;
        setFixedSize(width, std::max(height, cs::SCROLL_AREA_HEIGHT));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(cs::SCREEN_BACKGROUND_GREY, cs::SCREEN_BACKGROUND_GREY,
                                        cs::SCREEN_BACKGROUND_GREY));
        painter.setPen(Qt::black);
        int y = m_layout.firstLine;
        for (const std::string& line : m_text.lines) {
            drawCells(painter, screenCells(latin1Line(line), m_grid, m_layout.leftMargin), y);
            y += m_layout.lineHeight;
        }
    }

private:
    const cs::SettingsText& m_text;
    const cs::SettingsTextLayout m_layout = cs::screenLayout();
    ScreenGrid m_grid;
};

cs::SettingsText renderText(const SptCommDoc& document, cs::SettingsTextTarget target) {
    const cs::SettingsImage image = document.settings() ? document.settings()->image : cs::SettingsImage{};
    return cs::renderSettingsText(image, document.path().toStdString(), target);
}

} // namespace

SptCommView::SptCommView(SptCommDoc& document, QWidget* parent)
    : QScrollArea(parent), m_document(document),
      m_text(renderText(document, cs::SettingsTextTarget::Screen)) {
    setObjectName("SptCommView");
    setWidget(new SettingsTextCanvas(m_text, this));
    // Light grey beyond the text as well, as one page.
    QPalette grey = palette();
    grey.setColor(QPalette::Window,
                  QColor(cs::SCREEN_BACKGROUND_GREY, cs::SCREEN_BACKGROUND_GREY, cs::SCREEN_BACKGROUND_GREY));
    setPalette(grey);
    setBackgroundRole(QPalette::Window);

    m_printAction = new QAction(tr("&Print..."), this);
    m_printAction->setObjectName("actionPrint");
    m_printAction->setShortcut(QKeySequence::Print);
    m_printAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_printAction, &QAction::triggered, this, &SptCommView::print);

    m_faultsAction = new QAction(tr("&Faults"), this);
    m_faultsAction->setObjectName("actionViewFaults");
    connect(m_faultsAction, &QAction::triggered, this, &SptCommView::showFaults);

    addAction(m_printAction);
    addAction(m_faultsAction);
}

QStringList SptCommView::lines() const {
    QStringList shown;
    for (const std::string& line : m_text.lines) {
        shown << latin1Line(line);
    }
    return shown;
}

QFont SptCommView::screenFont() {
    QFont font;
    font.setFamilies({services::qtText(cs::SCREEN_FONT_FAMILY), "Liberation Serif", "DejaVu Serif"});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(cs::SCREEN_FONT_HEIGHT);
    font.setWeight(QFont::Normal);
    return font;
}

void SptCommView::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setDocName(services::qtText(cs::PRINT_DOCUMENT_NAME));
    if (!services::Prompts::current().choosePrinter(printer)) {
        return;
    }
    // The page is laid out from the paper's corner, as the layout counts it.
    printer.setFullPage(true);
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();

    const cs::SettingsText printed = renderText(m_document, cs::SettingsTextTarget::Printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        tellPrinterError();
        return;
    }
    const cs::SettingsTextLayout layout = cs::printLayout(dpiX);
    int y = layout.firstLine;
    for (const std::string& line : printed.lines) {
        drawCells(painter, printCells(latin1Line(line), painter.fontMetrics(), layout), y);
        y += layout.lineHeight;
    }

    const cs::SettingsPrintPage page = cs::printPage(dpiX, dpiY);
    const int labelBaseline = page.labelY + painter.fontMetrics().ascent();
    const std::vector<std::string> labels = cs::printPageLabels(printed.faultCode);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            tellPrinterError();
        }
        painter.drawText(page.labelX, labelBaseline, latin1Line(labels[i]));
    }
    if (!painter.end()) {
        tellPrinterError();
    }
}

void SptCommView::showFaults() {
    services::tell(services::qtText(cs::FAULTS_CAPTION),
                   QString::fromStdString(cs::settingsFaultsText(m_text.faultCode)));
}

} // namespace gui::settings
