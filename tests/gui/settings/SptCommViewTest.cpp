// A settings file opened as a document: its text on screen, printing to PDF
// with one or two pages, View > Faults, and the refused New.
#include "gui/settings/SptCommView.h"
#include "core/settings/SettingsImage.h"
#include "gui/settings/SptCommDoc.h"
#include "support/AppTestSupport.h"
#include "support/FileBytes.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QFontInfo>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

using core::NoticeIcon;
using gui::settings::SptCommDoc;
using gui::settings::SptCommView;
using guitest::readFile;
using guitest::writeFile;
namespace cs = core::settings;

namespace {

// Compared verbatim, dash counts included; the two headings differ in length.
const QString COMMON_HEADING =
    "--------------------------------------------- Common Data ----------------------------------";
const QString FILE_HEADING =
    "--------------------------------------------- File Data ------------------------------------------";

// Bandwidth 8 and manual gain 100 are the same in every file; threshold, frequency and flags vary
// so the four columns differ. Thresholds 236, 232, 240 and 244 are expected to show as 1.0, -0.0,
// 2.0 and 3.0.
cs::FileRecord fileRecord(uint8_t threshold, uint8_t frequency, uint8_t flags) {
    cs::FileRecord record;
    record.setMarker(cs::RECORD_MARKER);
    record.setThreshold(threshold);
    record.setFlickerFrequency(frequency);
    record.setFlickerBandwidth(8);
    record.setManualGain(100);
    record.setFlags(flags);
    return record;
}

// Scanner 12, serial 123456, active file C, remote file select on; byte 58
// holds 3 (the smoothing value from firmware 5.6 on, the maximum temperature
// before), bytes 214 and 215 the maximum 71 and minimum -5 of newer firmware.
cs::SettingsImage scannerImage(uint8_t firmwareMinor, uint32_t faultCode) {
    cs::SettingsImage image;
    image.setAddress(12);
    image.setFirmware({5, firmwareMinor});
    image.setFileRecord(0, fileRecord(236, 20, 0x01));
    image.setFileRecord(1, fileRecord(232, 30, 0x00));
    image.setFileRecord(2, fileRecord(240, 100, 0x40));
    image.setFileRecord(3, fileRecord(244, 254, 0x86));
    image.bytes[58] = 3;
    image.bytes[214] = 71;
    // -5 is stored as its two's-complement byte, 251.
    image.bytes[215] = static_cast<uint8_t>(-5);
    image.setFaultCode(faultCode);
    image.setRemoteFileSelect(0x01);
    image.setActiveFile(0x02);
    image.setSerialNumber(123456);
    // Sealed last, after every byte is set, so the stored CRC matches the final contents.
    image.sealCrc();
    return image;
}

// Copies the image byte for byte into an array of the same size, ready to write as a file.
QByteArray imageBytes(const cs::SettingsImage& image) {
    QByteArray bytes(static_cast<qsizetype>(image.bytes.size()), '\0');
    std::copy(image.bytes.begin(), image.bytes.end(), bytes.begin());
    return bytes;
}

// A text string of a PDF's document information, in UTF-16 big-endian.
QByteArray pdfText(const QString& text) {
    // Opens a PDF string with the UTF-16 byte-order mark; each character then adds its high byte
    // and then its low byte, so 'P' (0x0050) becomes 0x00 0x50.
    QByteArray bytes("(\xFE\xFF");
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() >> 8);
        bytes += static_cast<char>(c.unicode() & 0xFF);
    }
    return bytes + ')';
}

// Page objects of a PDF ("/Type /Page", not the "/Type /Pages" tree).
qsizetype pdfPageCount(const QByteArray& pdf) {
    // The negative lookahead rejects "/Pages"; \s* also matches "/Type/Page" written without a
    // space.
    static const QRegularExpression page("/Type\\s*/Page(?![a-zA-Z])");
    qsizetype count = 0;
    // Latin-1 maps each byte to one character, so binary streams in the PDF cannot break the
    // match.
    for (auto pages = page.globalMatch(QString::fromLatin1(pdf)); pages.hasNext(); pages.next()) {
        ++count;
    }
    return count;
}

} // namespace

class SptCommViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newScannerFileIsRefused();
    void textOfASettingsFile_data();
    void textOfASettingsFile();
    void damagedFilesOpenAndSaveUnchanged();
    void faultsOfTheFile_data();
    void faultsOfTheFile();
    void printsOnePageOrTwoWithFaults_data();
    void printsOnePageOrTwoWithFaults();
    void printerThatFailsIsReported();
    void cancelledPrintPrintsNothing();
    void screenLook();

private:
    QString file(const QString& name) const { return m_session->file(name); }
    std::unique_ptr<SptCommView> openView(const cs::SettingsImage& image, SptCommDoc& document);

    // Optional so each test gets a new session, built in init() and destroyed in cleanup().
    std::optional<guitest::ScriptedSession> m_session;
};

void SptCommViewTest::init() {
    m_session.emplace();
    QVERIFY(m_session->folder.isValid());
}

void SptCommViewTest::cleanup() {
    m_session.reset();
}

// Writes the image as 123456.spt in the session folder and loads it. The view is released from its
// first owner only when it really is a SptCommView; otherwise it is deleted here and null is
// returned.
std::unique_ptr<SptCommView> SptCommViewTest::openView(const cs::SettingsImage& image, SptCommDoc& document) {
    writeFile(file("123456.spt"), imageBytes(image));
    if (!document.load(file("123456.spt"))) {
        return nullptr;
    }
    std::unique_ptr<QWidget> view(document.createView(nullptr));
    auto* settingsView = qobject_cast<SptCommView*>(view.get());
    if (settingsView) {
        view.release();
    }
    return std::unique_ptr<SptCommView>(settingsView);
}

void SptCommViewTest::newScannerFileIsRefused() {
    SptCommDoc document;
    // New is refused with a single notice that has only an OK button.
    QVERIFY(!document.createNew());
    QCOMPARE(m_session->notices.shown.size(), std::size_t{1});
    QCOMPARE(m_session->notices.captions()[0], QString("New Scanner File"));
    QCOMPARE(m_session->notices.texts()[0],
             QString("A new scanner file is created when\na new scanner is added to a Graphics Window."));
    QCOMPARE(m_session->notices.shown[0].buttons, core::NoticeButtons::Ok);
}

void SptCommViewTest::textOfASettingsFile_data() {
    QTest::addColumn<int>("firmwareMinor");
    QTest::addColumn<QStringList>("common");

    // The lines before and after the temperature block are the same for both firmware levels: 5.5
    // reads byte 58 as the maximum temperature, while 5.7 shows the minimum -5, the maximum 71 and
    // byte 58 as the smoothing value.
    const QStringList before = {"Scanner Address = 12", "Last Active File = C   "};
    const QStringList after = {"Fault Code = 0  (hex)    ", "Serial Number = 123456          "};
    QTest::newRow("5.5") << 5
                         << before + QStringList{"Maximum Recorded Temperature  = 3 C    "} + after +
                                QStringList{"Firmware Revision Level = 5.5"};
    QTest::newRow("5.7") << 7
                         << before +
                                QStringList{"Minimum Recorded Temperature  = -5 C    ",
                                            "Maximum Recorded Temperature  = 71 C    ",
                                            "Signal Smoothing Value  = 3    "} +
                                after + QStringList{"Firmware Revision Level = 5.7"};
}

void SptCommViewTest::textOfASettingsFile() {
    QFETCH(int, firmwareMinor);
    QFETCH(QStringList, common);

    SptCommDoc document;
    const auto view = openView(scannerImage(static_cast<uint8_t>(firmwareMinor), 0), document);
    QVERIFY(view);
    // The file line holds the full path and trailing spaces, followed by two empty lines.
    QStringList expected = {"File:  " + file("123456.spt") + "   ", "", "", COMMON_HEADING};
    expected << common << "Product Code = MB "
             << "Remote File Select = Enabled"
             << "" << FILE_HEADING;

    const QStringList lines = view->lines();
    // Only the common part is compared as a whole; the table rows after it are checked one by one.
    QCOMPARE(lines.mid(0, expected.size()), expected);
    const QStringList rows = lines.mid(expected.size());
    // A header row followed by 15 attribute rows; only some of them are compared.
    QCOMPARE(rows.size(), 16);
    QCOMPARE(rows[0], QString("File Attribute\t\tFile A\tFile B\tFile C\tFile D"));
    QCOMPARE(rows[1], QString("Flicker Frequency =\t20\t30\t100\t254"));
    QCOMPARE(rows[3], QString("Threshold =\t\t1.0  \t-0.0 \t2.0  \t3.0  "));
    QCOMPARE(rows[7], QString("Gain Configuration =\tAuto\tManual\tManual\tManual"));
    QCOMPARE(view->faultCode(), 0U);
}

void SptCommViewTest::damagedFilesOpenAndSaveUnchanged() {
    QByteArray bytes = imageBytes(scannerImage(7, 0));
    // Flipping bits of byte 100 leaves the sealed CRC wrong; the file still loads and is stored
    // again byte for byte.
    bytes[100] = static_cast<char>(bytes[100] ^ 0x5A);
    writeFile(file("Damaged.spt"), bytes);
    SptCommDoc damaged;
    QVERIFY(damaged.load(file("Damaged.spt")));
    QVERIFY(damaged.store(file("Copy.spt")));
    QCOMPARE(readFile(file("Copy.spt")), bytes);

    // A short file shows what it holds; the rest reads as zero.
    writeFile(file("Short.spt"), bytes.left(1));
    SptCommDoc shortened;
    QVERIFY(shortened.load(file("Short.spt")));
    std::unique_ptr<QWidget> view(shortened.createView(nullptr));
    QVERIFY(qobject_cast<SptCommView*>(view.get())->lines().contains("Scanner Address = 12"));

    SptCommDoc missing;
    // A missing file fails to load and raises exactly one notice.
    QVERIFY(!missing.load(file("Missing.spt")));
    QCOMPARE(m_session->notices.captions(), QStringList{"File Open Error"});
}

void SptCommViewTest::faultsOfTheFile_data() {
    QTest::addColumn<uint>("faultCode");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0U << "No Faults Detected";
    QTest::newRow("critical")
        << 0x81U << "Fault Code = 81  (hex) \nCritical Error(s) Detected\nbit 7:\tCritical Error\n";
}

void SptCommViewTest::faultsOfTheFile() {
    QFETCH(uint, faultCode);
    QFETCH(QString, text);

    SptCommDoc document;
    const auto view = openView(scannerImage(7, faultCode), document);
    QVERIFY(view);
    // The hex text in the notice is built from this same fault code: 0x81 shows as 81.
    QCOMPARE(view->faultCode(), faultCode);
    QCOMPARE(view->faultsAction()->objectName(), QString("actionViewFaults"));
    view->faultsAction()->trigger();
    QCOMPARE(m_session->notices.shown.size(), std::size_t{1});
    QCOMPARE(m_session->notices.captions()[0], QString("Faults"));
    QCOMPARE(m_session->notices.texts()[0], text);
    QCOMPARE(m_session->notices.shown[0].buttons, core::NoticeButtons::Ok);
}

void SptCommViewTest::printsOnePageOrTwoWithFaults_data() {
    QTest::addColumn<uint>("faultCode");
    QTest::addColumn<int>("pages");
    QTest::newRow("no faults") << 0U << 1;
    QTest::newRow("faults") << 0x81U << 2;
}

void SptCommViewTest::printsOnePageOrTwoWithFaults() {
    QFETCH(uint, faultCode);
    QFETCH(int, pages);

    SptCommDoc document;
    const auto view = openView(scannerImage(7, faultCode), document);
    QVERIFY(view);
    // The scripted print dialog answers with this path; without it the print is cancelled, as
    // cancelledPrintPrintsNothing relies on.
    m_session->prompts.pdfPath = file("printed.pdf");
    QCOMPARE(view->printAction()->objectName(), QString("actionPrint"));
    QCOMPARE(view->printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    view->printAction()->trigger();

    const QByteArray pdf = readFile(file("printed.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdfPageCount(pdf), pages);
    // The document title is matched in its UTF-16 encoded form, as pdfText builds it.
    QVERIFY(pdf.contains(pdfText("Printing Talvo Software Files")));
    QVERIFY(m_session->notices.shown.empty());
}

void SptCommViewTest::printerThatFailsIsReported() {
    SptCommDoc document;
    const auto view = openView(scannerImage(7, 0x81), document);
    QVERIFY(view);
    // The folder does not exist, so writing the PDF fails and a warning is shown.
    m_session->prompts.pdfPath = file("no such folder/printed.pdf");
    view->print();
    QCOMPARE(m_session->notices.captions(), QStringList{"Printer Error"});
    QCOMPARE(m_session->notices.texts(), QStringList{"Printer Error Detected"});
    QCOMPARE(m_session->notices.shown[0].icon, NoticeIcon::Warning);
}

void SptCommViewTest::cancelledPrintPrintsNothing() {
    SptCommDoc document;
    const auto view = openView(scannerImage(7, 0x81), document);
    QVERIFY(view);
    view->print();
    QVERIFY(m_session->notices.shown.empty());
    // Only the opened settings file is left in the folder; no PDF was written.
    QCOMPARE(QDir(m_session->folder.path()).entryList(QDir::Files), QStringList{"123456.spt"});
}

void SptCommViewTest::screenLook() {
    SptCommDoc document;
    const auto view = openView(scannerImage(7, 0x81), document);
    QVERIFY(view);
    const QFontInfo font(SptCommView::screenFont());
    // A serif fallback is accepted where Times New Roman is not installed.
    QVERIFY2(font.family() == "Times New Roman" || font.family().contains("Serif"),
             qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), 13);

    view->resize(520, 400);
    const QImage shown = view->widget()->grab().toImage();
    // The grab is of the content widget, not of the 400-pixel view, so its height can exceed the
    // view's.
    QVERIFY(shown.width() >= 500 && shown.height() >= 650);
    // A pixel two in from the bottom-right corner shows the grey background.
    QCOMPARE(QColor(shown.pixel(shown.width() - 2, shown.height() - 2)), QColor(195, 195, 195));
    // The first line's text is black on the grey, starting at the margin.
    bool inked = false;
    // Looks for any dark pixel, lightness under 100, in a 20 by 20 area near the top-left margin.
    for (int y = 10; y < 30 && !inked; ++y) {
        for (int x = 20; x < 40 && !inked; ++x) {
            inked = QColor(shown.pixel(x, y)).lightness() < 100;
        }
    }
    QVERIFY(inked);
}

GUITEST_MAIN(SptCommViewTest)
#include "SptCommViewTest.moc"
