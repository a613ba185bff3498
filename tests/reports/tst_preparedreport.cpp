// Prepared reports saved to our own file and opened again: the same document comes back, item for
// item and pixel for pixel; files that are not ours, from a newer program, cut short or damaged
// are refused with a message naming the file and what is wrong.
#include "reports/DocumentDump.h"
#include "reports/LayoutEngine.h"
#include "reports/PreparedReportFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <functional>

namespace {

// What a document is built from, so a test can change one detail of it.
struct DocumentParts {
    // Pictures are added to the builder first, so a PictureItem's id is the picture's position in
    // this vector.
    std::vector<QImage> pictures;
    std::vector<ReportPage> pages;
    std::vector<FontSubstitution> fontSubstitutions;
    std::vector<OutlineEntry> outline;

    // Builds a fresh document on each call, so equal parts give equal documents and a changed copy
    // differs only where changed.
    ReportDocument build() const {
        ReportDocumentBuilder builder;
        for (const QImage& picture : pictures)
            builder.addPicture(picture);
        for (const ReportPage& page : pages) {
            // Each page's items go onto the page started just before them; font substitutions and
            // outline entries follow all pages.
            builder.startPage(page.paperSize, page.orientation);
            for (const PageItem& item : page.items)
                builder.add(item);
        }
        for (const FontSubstitution& substitution : fontSubstitutions)
            builder.noteFontSubstitution(substitution);
        for (const OutlineEntry& entry : outline)
            builder.addOutlineEntry(entry);
        return builder.build();
    }
};

QImage picture(QImage::Format format, QColor color) {
    QImage image(5, 3, format);
    image.fill(color);
    // One white pixel in the bottom right corner, so a round trip that flips, crops or refills the
    // image changes the picture.
    image.setPixelColor(4, 2, QColor(Qt::white));
    return image;
}

// Every kind of item and value the page model has, on three pages.
DocumentParts everyKindOfItem() {
    DocumentParts parts;
    // One picture per pixel format, indexed and grayscale included, plus a null QImage with id 5,
    // so saving must keep each format.
    parts.pictures = {
        picture(QImage::Format_RGB32, QColor(200, 30, 40)),
        picture(QImage::Format_ARGB32, QColor(10, 200, 30, 128)),
        picture(QImage::Format_ARGB32_Premultiplied, QColor(90, 20, 230, 77)),
        picture(QImage::Format_Grayscale8, QColor(60, 60, 60)),
        picture(QImage::Format_RGB32, QColor(200, 30, 40)).convertToFormat(QImage::Format_Indexed8),
        QImage()};
    const ReportFont sans{QStringLiteral("Liberation Sans"), 423, true, false, true};
    const ReportFont serif{QStringLiteral("Liberation Serif"), 380, false, true, false};
    ReportPage portrait{{21000, 29700}, QPageLayout::Portrait, {}};
    portrait.items = {
        TextItem{{1000, 1200, 5000, 600},
                 sans,
                 QColor(0x33, 0x66, 0x99),
                 {{QStringLiteral("Zoë Ångström"), {1000, 1600}},
                  {QString(), {1000, 2000}},
                  {QStringLiteral("say \"hi\"\n"), {1010, 2400}}},
                 false},
        RuleItem{{1000, 1600}, {20000, 1600}, 0, QColor(Qt::black)},
        RectItem{{1000, 1000, 3000, 600}, Qt::LeftEdge | Qt::BottomEdge, 26, QColor(Qt::red), QColor()},
        RectItem{{0, 0, 10, 10}, {}, 0, QColor(Qt::black), QColor(255, 255, 0, 100)},
        PictureItem{0, {1000, 2000, 3000, 4000}},
        PictureItem{1, {5000, 2000, 300, 400}},
    };
    ReportPage landscape{{21000, 29700}, QPageLayout::Landscape, {}};
    landscape.items = {
        PictureItem{0, {1000, 1000, 3000, 4000}},
        PictureItem{2, {1000, 6000, 500, 300}},
        PictureItem{3, {2000, 6000, 500, 300}},
        PictureItem{4, {3000, 6000, 500, 300}},
        PictureItem{5, {4000, 6000, 500, 300}},
        TextItem{{1000, 9000, 200, 300}, serif, Qt::black, {}, true},
        RuleItem{{-5, 0}, {-5, 21000}, 53, QColor(0, 0, 0, 0)},
    };
    // The third page has no items and a smaller paper size.
    parts.pages = {portrait, landscape, ReportPage{{14800, 21000}, QPageLayout::Portrait, {}}};
    parts.fontSubstitutions = {{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")},
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}};
    // Outline entries may repeat a text and may have an empty one.
    parts.outline = {{QStringLiteral("Zoë Ångström"), 0, 1200},
                     {QStringLiteral("Zoë Ångström"), 1, 1000},
                     {QString(), 2, 0}};
    return parts;
}

// Two employees, each on a page of their own with their photo, laid out as the program does.
ReportDocument laidOut() {
    // The same PNG bytes serve both rows.
    QByteArray photo;
    QBuffer buffer(&photo);
    buffer.open(QIODevice::WriteOnly);
    picture(QImage::Format_RGB32, QColor(Qt::darkCyan)).save(&buffer, "PNG");
    auto rows = std::make_shared<ResultStore>(std::vector<ResultStore::Column>{
        {"Name", ResultStore::Kind::Text}, {"Photo", ResultStore::Kind::Text}});
    rows->appendRow({QStringLiteral("Ann Smith"), photo});
    rows->appendRow({QStringLiteral("Bob Jones"), photo});
    ReportData data;
    data.add(ReportDataSet(QStringLiteral("_Employees"), rows));

    TemplateMemo name;
    name.box = {0, 0, 8000, 600};
    name.text = QStringLiteral("[_Employees.\"Name\"]");
    name.font.family = QStringLiteral("Tahoma");
    TemplateBand band;
    band.kind = BandKind::MasterData;
    band.dataSet = QStringLiteral("_Employees");
    band.height = 4000;
    // One row per page, so the document has two pages, each with the name memo and the photo.
    band.newPagePerRow = true;
    band.objects = {name,
                    TemplatePicture{QStringLiteral("Photo"), {0, 1000, 2000, 2500}, "_Employees", "Photo"}};
    TemplatePage page;
    page.bands = {band};
    ReportTemplate layout;
    layout.pages = {page};
    return LayoutEngine().layout(layout, data);
}

// Four bytes, most significant first, the form of the format version held at bytes 24 to 27 of the
// header.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A file of ours whose content is `content`, with a checksum that matches it: the layout its
// header comment gives. `nameAndVersion` is the first 28 bytes of a file this program wrote.
QByteArray sealed(const QByteArray& nameAndVersion, const QByteArray& content) {
    // Worked: 28 bytes of name and version, 8 bytes of content length, 32 bytes of SHA-256, then
    // content, so content starts at byte 68.
    QByteArray length(8, Qt::Uninitialized);
    qToBigEndian(quint64(content.size()), length.data());
    return nameAndVersion + length + QCryptographicHash::hash(content, QCryptographicHash::Sha256) + content;
}

// Content written as the reader expects it, value by value.
template <typename... Values> QByteArray content(const Values&... values) {
    // The stream version fixes how QSize, QRect, QString and QByteArray are encoded; the fold
    // writes the values in argument order.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    (out << ... << values);
    return bytes;
}

QByteArray withByteChanged(QByteArray bytes, qsizetype at) {
    // XOR with a nonzero constant always changes the byte, so the copy differs at exactly one
    // position.
    bytes[at] = char(bytes[at] ^ 0x5a);
    return bytes;
}

QByteArray withVersion(QByteArray bytes, quint32 version) {
    // Overwrites only the four version bytes; as sealed shows, the checksum covers the content
    // alone, so the file fails on its version and not its checksum.
    return bytes.replace(24, 4, bigEndian(version));
}

using Change = std::function<void(DocumentParts&)>;

TextItem& firstText(DocumentParts& parts) {
    // The first item of the first page is the TextItem of everyKindOfItem; std::get throws
    // std::bad_variant_access if that order changes.
    return std::get<TextItem>(parts.pages[0].items[0]);
}

} // namespace

// Lets QTest data columns hold whole documents and Change callables.
Q_DECLARE_METATYPE(ReportDocument)
Q_DECLARE_METATYPE(Change)

class TestPreparedReport : public QObject {
    Q_OBJECT

private slots:
    // Saves everyKindOfItem once and keeps the file's bytes in m_valid, the base that
    // damagedFilesAreRefused_data cuts and alters.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QString error;
        const QString path = m_dir.filePath(QStringLiteral("valid.skr"));
        QVERIFY2(PreparedReportFile::save(everyKindOfItem().build(), path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_valid = file.readAll();
    }

    void openingGivesTheSavedDocument_data() {
        QTest::addColumn<ReportDocument>("document");
        QTest::newRow("every kind of item") << everyKindOfItem().build();
        // A document with no pages and no pictures must round-trip too.
        QTest::newRow("no pages") << ReportDocument();
        QTest::newRow("laid out") << laidOut();
    }
    void openingGivesTheSavedDocument() {
        QFETCH(ReportDocument, document);
        const QString path = m_dir.filePath(QStringLiteral("report.") + PreparedReportFile::fileSuffix);
        QString error;
        QVERIFY2(PreparedReportFile::save(document, path, &error), qPrintable(error));
        const std::optional<ReportDocument> opened = PreparedReportFile::open(path, &error);
        QVERIFY2(opened, qPrintable(error));

        // The dumps are compared first so a difference shows as readable text; item, picture and
        // whole-document checks follow.
        QCOMPARE(DocumentDump::text(*opened), DocumentDump::text(document));
        QCOMPARE(opened->pageCount(), document.pageCount());
        for (int p = 0; p < document.pageCount(); ++p) {
            QCOMPARE(opened->page(p).items.size(), document.page(p).items.size());
            for (size_t i = 0; i < document.page(p).items.size(); ++i)
                QVERIFY2(opened->page(p).items[i] == document.page(p).items[i],
                         qPrintable(QStringLiteral("page %1, item %2").arg(p + 1).arg(i)));
        }
        QCOMPARE(opened->pictureCount(), document.pictureCount());
        for (int id = 0; id < document.pictureCount(); ++id)
            QCOMPARE(opened->picture(id), document.picture(id));
        QVERIFY(*opened == document);
    }

    // Equality must see every detail, or the round trip above would prove nothing.
    void documentsDifferingInOneDetailAreNotEqual_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("a line's baseline")
            << Change([](DocumentParts& d) { firstText(d).lines[2].baseline.ry()++; });
        QTest::newRow("a text's colour") << Change([](DocumentParts& d) { firstText(d).color = Qt::black; });
        QTest::newRow("a font's style")
            << Change([](DocumentParts& d) { firstText(d).font.underline = false; });
        QTest::newRow("clipped") << Change([](DocumentParts& d) { firstText(d).clipped = true; });
        QTest::newRow("no fill against a clear fill") << Change(
            [](DocumentParts& d) { std::get<RectItem>(d.pages[0].items[2]).fill = QColor(0, 0, 0, 0); });
        QTest::newRow("a frame's sides")
            << Change([](DocumentParts& d) { std::get<RectItem>(d.pages[0].items[2]).frame = Qt::LeftEdge; });
        QTest::newRow("a rule's width")
            << Change([](DocumentParts& d) { std::get<RuleItem>(d.pages[0].items[1]).width = 1; });
        QTest::newRow("the picture an item shows")
            << Change([](DocumentParts& d) { std::get<PictureItem>(d.pages[0].items[4]).pictureId = 1; });
        // A default PictureItem is appended to the empty third page.
        QTest::newRow("one item more")
            << Change([](DocumentParts& d) { d.pages[2].items.push_back(PictureItem{}); });
        QTest::newRow("a page's orientation")
            << Change([](DocumentParts& d) { d.pages[2].orientation = QPageLayout::Landscape; });
        // Changes one pixel of picture 0 before it is added, so only the image content differs.
        QTest::newRow("a pixel") << Change(
            [](DocumentParts& d) { d.pictures[0].setPixelColor(0, 0, Qt::blue); });
        QTest::newRow("a picture's format") << Change(
            [](DocumentParts& d) { d.pictures[0] = d.pictures[0].convertToFormat(QImage::Format_ARGB32); });
        QTest::newRow("a font substitution")
            << Change([](DocumentParts& d) { d.fontSubstitutions[1].used = QStringLiteral("DejaVu Sans"); });
        QTest::newRow("an outline entry's top") << Change([](DocumentParts& d) { d.outline[1].top = 1001; });
        QTest::newRow("an outline entry's page") << Change([](DocumentParts& d) { d.outline[2].page = 1; });
    }
    void documentsDifferingInOneDetailAreNotEqual() {
        QFETCH(Change, change);
        const ReportDocument original = everyKindOfItem().build();
        DocumentParts parts = everyKindOfItem();
        change(parts);
        QVERIFY(!(parts.build() == original));
        // Building the unchanged parts again shows equal parts make equal documents, so the
        // inequality above comes from the change alone.
        QVERIFY(everyKindOfItem().build() == original);
    }

    // However many pages show a picture, the file holds its PNG once.
    void picturesAreStoredOnceEach() {
        DocumentParts parts;
        parts.pictures = {picture(QImage::Format_RGB32, Qt::red), picture(QImage::Format_RGB32, Qt::blue)};
        // 40 pages each show both pictures: 80 picture items over two pictures.
        for (int p = 0; p < 40; ++p)
            parts.pages.push_back({{21000, 29700},
                                   QPageLayout::Portrait,
                                   {PictureItem{0, {0, 0, 100, 100}}, PictureItem{1, {}}}});
        const QString path = m_dir.filePath(QStringLiteral("pictures.skr"));
        QString error;
        QVERIFY2(PreparedReportFile::save(parts.build(), path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Counts PNG file signatures in the saved bytes, one per stored picture.
        QCOMPARE(file.readAll().count(QByteArrayView("\x89PNG\r\n\x1a\n")), 2);
    }

    void damagedFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        // The first 28 bytes of a real file, reused so sealed files pass the name and version
        // check.
        const QByteArray nameAndVersion = m_valid.left(28);
        // Worked: 28 + 8 + 32 = 68, the index of the first content byte.
        const qsizetype contentStart = 28 + 8 + 32;

        QTest::newRow("empty") << QByteArray() << "it is empty";
        QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj")
                               << "is not a Skillory prepared report";
        QTest::newRow("a short text") << QByteArray("hello\n") << "is not a Skillory prepared report";
        QTest::newRow("newer format") << withVersion(m_valid, PreparedReportFile::formatVersion + 1)
                                      << "saved by a newer version of Skillory (prepared report format 2;";
        QTest::newRow("format version 0") << withVersion(m_valid, 0) << "it gives no format version";
        // Cuts fall twice inside the first 28 bytes, inside the checksum, exactly where content
        // starts, halfway and one byte short of the end; each must read as cut short.
        for (const qsizetype length : {qsizetype(10), qsizetype(24), qsizetype(40), contentStart,
                                       m_valid.size() / 2, m_valid.size() - 1})
            QTest::addRow("cut at %d", int(length)) << m_valid.left(length) << "it is cut short";
        QTest::newRow("a byte changed in the header's checksum")
            << withByteChanged(m_valid, contentStart - 1) << "its content does not match its checksum";
        QTest::newRow("a byte changed in the content")
            << withByteChanged(m_valid, m_valid.size() - 40) << "its content does not match its checksum";
        QTest::newRow("a byte added") << m_valid + 'x' << "it is damaged: more bytes follow its content";

        // Sealed with a right checksum, as a file made to harm the reader would be.
        QTest::newRow("huge picture count")
            << sealed(nameAndVersion, content(quint32(0xffffffff)))
            << "it counts 4294967295 pictures, more than the 0 bytes after the count can hold";
        QTest::newRow("huge page count")
            << sealed(nameAndVersion, content(quint32(0), quint32(0), quint32(0xfffffff0), quint32(0)))
            << "it counts 4294967280 pages, more than the 4 bytes after the count can hold";
        QTest::newRow("a picture that is no PNG")
            << sealed(nameAndVersion, content(quint32(1), qint32(QImage::Format_RGB32),
                                              QByteArray("GIF89a..."), quint32(0), quint32(0), quint32(0)))
            << "it is damaged: picture #0 is not a PNG image";
        QTest::newRow("an unknown item")
            << sealed(nameAndVersion,
                      content(quint32(0), quint32(0), quint32(1), QSize(21000, 29700), quint8(0), quint32(1),
                              quint8(9), QByteArray(20, '\0'), quint32(0)))
            << "it is damaged: an item has the unknown kind 9";
        // Enough bytes for the smallest item, too few for a text.
        QTest::newRow("content ending in a text")
            << sealed(nameAndVersion,
                      content(quint32(0), quint32(0), quint32(1), QSize(21000, 29700), quint8(0), quint32(1),
                              quint8(1), QRect(0, 0, 10, 10), QString()))
            << "it is damaged: its content ends in the middle of a value";
    }
    void damagedFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const QString path = m_dir.filePath(QStringLiteral("damaged.skr"));
        QFile file(path);
        // The bytes go into a real file so the check runs through open() as it would for a user's
        // file.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        QString error;
        QVERIFY(!PreparedReportFile::open(path, &error));
        // Every refusal begins with the path and " cannot be opened: ", then names the problem.
        QVERIFY2(error.startsWith(path + QStringLiteral(" cannot be opened: ")), qPrintable(error));
        QVERIFY2(error.contains(problem), qPrintable(error));
    }

    void filesThatCannotBeOpenedOrWritten() {
        QString error;
        const QString missing = m_dir.filePath(QStringLiteral("missing.skr"));
        // A file that does not exist gets the same prefix as a damaged one.
        QVERIFY(!PreparedReportFile::open(missing, &error));
        QVERIFY2(error.startsWith(missing + QStringLiteral(" cannot be opened: ")), qPrintable(error));

        const QString nowhere = m_dir.filePath(QStringLiteral("no such folder/report.skr"));
        // Saving into a folder that does not exist fails with a "cannot be written" message and
        // leaves no file behind.
        QVERIFY(!PreparedReportFile::save(everyKindOfItem().build(), nowhere, &error));
        QVERIFY2(error.startsWith(nowhere + QStringLiteral(" cannot be written: ")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(nowhere));
    }

private:
    // Holds every file these tests write; QTemporaryDir removes it with its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    QByteArray m_valid; // the file of everyKindOfItem()
};

QTEST_MAIN(TestPreparedReport)
#include "tst_preparedreport.moc"
