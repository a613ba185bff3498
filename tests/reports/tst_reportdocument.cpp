// The page model and its output: texts fitted once on the reference device, pages painted at any
// scale, and PDFs whose pages, words and pictures are where the model says (read back with the
// poppler tools).
#include "ReportPages.h"
#include "reports/PainterRenderer.h"
#include "reports/PdfExport.h"
#include "reports/ReportDocument.h"
#include "reports/TextFitter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// TextWrap is a column type in fitsTextInItsBox_data, which needs the meta-type declaration.
Q_DECLARE_METATYPE(TextWrap)

namespace {

// A4 in hundredths of a millimetre, the model's unit: 210 x 297 mm.
constexpr QSize a4(21000, 29700);

// Liberation Sans with its em in hundredths of a millimetre: the default 400 is a 4 mm em.
ReportFont sans(int pixelSize = 400) {
    return {QStringLiteral("Liberation Sans"), pixelSize};
}

QStringList texts(const std::vector<TextLine>& lines) {
    QStringList result;
    for (const TextLine& line : lines)
        result << line.text;
    return result;
}

// Converts hundredths of a millimetre to PDF points: 2540 hundredths to the inch, 72 points to the
// inch. For example, 2000 (20 mm) gives 56.69 pt.
double points(int hundredths) {
    return hundredths / 2540.0 * 72.0;
}

// A word of a PDF page as pdftotext -bbox reads it, in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

// Runs pdftotext -bbox and scans its HTML with one regex. Each "<page " match opens a new page,
// and each word match is added to the latest page. Pages and words keep the order in which the
// tool writes them.
std::vector<std::vector<PdfWord>> wordsByPage(const QString& pdf) {
    const QString html = ReportPages::runTool(QStringLiteral("pdftotext"),
                                              {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::vector<PdfWord>> pages;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
        if (match.captured(0) == QLatin1String("<page ")) {
            pages.emplace_back();
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        pages.back().push_back({match.captured(5), QRectF(topLeft, bottomRight)});
    }
    return pages;
}

// Returns the first word on the page with exactly this text, or null. A text that occurs twice
// finds only its first occurrence.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

// The first word of a line sits where the model put the line: it starts at the line's x and
// straddles its baseline.
void verifyLineStart(const std::vector<PdfWord>& words, const TextLine& line) {
    // Only the line's first blank-separated word is looked for, since pdftotext reports words, not
    // lines.
    const QString first = line.text.section(QLatin1Char(' '), 0, 0);
    const PdfWord* word = findWord(words, first);
    QVERIFY2(word, qPrintable(first + QLatin1String(" is not in the PDF")));
    // A 1 point tolerance, about 0.35 mm, absorbs rounding between the model's whole hundredths
    // and the PDF's positions.
    QVERIFY2(qAbs(word->box.left() - points(line.baseline.x())) < 1.0,
             qPrintable(QStringLiteral("%1 starts at %2 pt, not %3")
                            .arg(first)
                            .arg(word->box.left())
                            .arg(points(line.baseline.x()))));
    // The word's box must lie above and below the baseline, so the line is at the right height,
    // not merely present.
    QVERIFY(word->box.top() < points(line.baseline.y()));
    QVERIFY(word->box.bottom() > points(line.baseline.y()));
}

} // namespace

class TestReportDocument : public QObject {
    Q_OBJECT

private slots:
    void fitsTextInItsBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextWrap>("wrap");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("clipped");
        // Liberation Sans with a 4 mm em: a line is 4.5 mm high, the next one 4.6 mm further down.
        const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta");
        // From the existing comment's numbers, the lines span 0–4.5, 4.6–9.1 and 9.2–13.7 mm. A 15
        // mm box holds all three lines. A 10 mm box holds only two, and the fit is then marked
        // clipped.
        QTest::newRow("wraps between words")
            << words << TextWrap::Words << QSize(2700, 1500)
            << QStringList{"alpha beta", "gamma delta", "epsilon zeta"} << false;
        QTest::newRow("drops the lines below the box") << words << TextWrap::Words << QSize(2700, 1000)
                                                       << QStringList{"alpha beta", "gamma delta"} << true;
        QTest::newRow("keeps line breaks") << "alpha\r\nbeta\n\ngamma" << TextWrap::Words << QSize(2700, 2000)
                                           << QStringList{"alpha", "beta", "gamma"} << false;
        // A 4 mm box is lower than the 4.5 mm line yet keeps the line unclipped. A 2 mm box keeps
        // nothing and is clipped.
        QTest::newRow("the first line may hang its descenders below")
            << "gamma" << TextWrap::Words << QSize(2700, 400) << QStringList{"gamma"} << false;
        QTest::newRow("a box lower than a letter holds nothing")
            << "gamma" << TextWrap::Words << QSize(2700, 200) << QStringList{} << true;
        QTest::newRow("single line that fits")
            << "alpha beta" << TextWrap::SingleLine << QSize(2700, 500) << QStringList{"alpha beta"} << false;
        // Single-line text is cut at the box's edge mid-word rather than at a blank, and marked
        // clipped.
        QTest::newRow("single line cut at the box's edge")
            << "alpha beta gamma" << TextWrap::SingleLine << QSize(2600, 500) << QStringList{"alpha beta ga"}
            << true;
        QTest::newRow("single line reads line breaks as blanks")
            << "alpha\nbeta" << TextWrap::SingleLine << QSize(2700, 500) << QStringList{"alpha beta"}
            << false;
        // Empty text and all-blank text give no lines and are not clipped.
        QTest::newRow("empty text") << "" << TextWrap::Words << QSize(2700, 500) << QStringList{} << false;
        QTest::newRow("blanks only") << "   " << TextWrap::SingleLine << QSize(2700, 500) << QStringList{}
                                     << false;
    }

    void fitsTextInItsBox() {
        QFETCH(QString, text);
        QFETCH(TextWrap, wrap);
        QFETCH(QSize, box);
        QFETCH(QStringList, lines);
        QFETCH(bool, clipped);
        TextFitter fitter;
        const FittedText fitted =
            fitter.fit(text, QRect(QPoint(1000, 2000), box), sans(), wrap, Qt::AlignLeft);
        QCOMPARE(texts(fitted.lines), lines);
        QCOMPARE(fitted.clipped, clipped);
        // Left alignment puts every baseline at the box's left, 1000, and each baseline falls
        // within the box's height.
        for (const TextLine& line : fitted.lines) {
            QCOMPARE(line.baseline.x(), 1000);
            QVERIFY(line.baseline.y() > 2000 && line.baseline.y() <= 2000 + box.height());
        }
    }

    // A word wider than a 20 mm box is split across lines, and the pieces join back to the word
    // with nothing added. The 30 mm height leaves room for every piece, so the result is not
    // clipped.
    void wrappingBreaksAWordWiderThanTheBox() {
        TextFitter fitter;
        const QString word = QStringLiteral("Unterrichtsvorbereitungszeiten");
        const FittedText fitted =
            fitter.fit(word, QRect(0, 0, 2000, 3000), sans(), TextWrap::Words, Qt::AlignLeft);
        QVERIFY(fitted.lines.size() > 1);
        QCOMPARE(texts(fitted.lines).join(QString()), word);
        QVERIFY(!fitted.clipped);
    }

    // Fits two lines three ways in a 60 x 30 mm box. Centred positions must lie midway between the
    // top-left and bottom-right positions, both across and down.
    void alignsLinesInTheBox() {
        TextFitter fitter;
        const QRect box(1000, 1000, 6000, 3000);
        const QString text = QStringLiteral("alpha beta gamma\nzeta");
        auto fit = [&](Qt::Alignment alignment) {
            return fitter.fit(text, box, sans(), TextWrap::Words, alignment).lines;
        };
        const auto topLeft = fit(Qt::AlignLeft | Qt::AlignTop);
        const auto centred = fit(Qt::AlignHCenter | Qt::AlignVCenter);
        const auto bottomRight = fit(Qt::AlignRight | Qt::AlignBottom);
        QCOMPARE(topLeft.size(), std::size_t(2));
        QCOMPARE(centred.size(), std::size_t(2));
        QCOMPARE(bottomRight.size(), std::size_t(2));
        for (std::size_t i = 0; i < 2; ++i) {
            QCOMPARE(topLeft[i].baseline.x(), box.left());
            QVERIFY(bottomRight[i].baseline.x() > box.left());
            // Centring leaves half the room that right alignment leaves on the left.
            QVERIFY(qAbs(2 * (centred[i].baseline.x() - box.left()) -
                         (bottomRight[i].baseline.x() - box.left())) <= 2);
            QVERIFY(qAbs(2 * centred[i].baseline.y() - topLeft[i].baseline.y() -
                         bottomRight[i].baseline.y()) <= 2);
        }
        QVERIFY(bottomRight[1].baseline.x() > bottomRight[0].baseline.x()); // the shorter line starts later
        // With a 4 mm em, the first baseline of top-aligned text is 3–4 mm below the box's top.
        // The last baseline of bottom-aligned text stays above the box's bottom by a descent that
        // is smaller than the ascent.
        const int ascent = topLeft[0].baseline.y() - box.top();
        const int descent = box.top() + box.height() - bottomRight[1].baseline.y();
        QVERIFY(ascent > 300 && ascent < 400);
        QVERIFY(descent > 50 && descent < ascent);
    }

    // Each requested family and the family it is drawn with. A family that is present is drawn as
    // itself.
    void drawsLayoutFontsWithTheirTwins_data() {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("used");
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
        QTest::newRow("Tahoma") << "Tahoma"
                                << "DejaVu Sans Condensed";
        QTest::newRow("a family we have") << "Liberation Sans"
                                          << "Liberation Sans";
    }

    void drawsLayoutFontsWithTheirTwins() {
        QFETCH(QString, requested);
        QFETCH(QString, used);
        TextFitter fitter;
        ReportFont font = sans();
        font.family = requested;
        // Fitting twice with the same family must still record the substitution only once.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(
                fitter.fit(QStringLiteral("x"), QRect(0, 0, 1000, 1000), font, TextWrap::Words, Qt::AlignLeft)
                    .font.family,
                used);
        const std::vector<FontSubstitution> expected = requested == used
                                                           ? std::vector<FontSubstitution>{}
                                                           : std::vector<FontSubstitution>{{requested, used}};
        QVERIFY(fitter.fontSubstitutions() == expected);
    }

    // Builds a portrait and a landscape A4 page that share one picture. It checks the page items,
    // both page sizes, picture lookup by id and de-duplicated font substitutions.
    void documentHoldsPagesPicturesAndSubstitutions() {
        ReportDocumentBuilder builder;
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        // A picture is added before any page exists; its id is then usable on every page.
        const int logoId = builder.addPicture(logo);
        builder.startPage(a4, QPageLayout::Portrait);
        builder.add(PictureItem{logoId, QRect(0, 0, 2000, 1000)});
        // A landscape page is started with the transposed size. `paperSize` still reports A4
        // upright, while `extent()` gives the size as laid out.
        builder.startPage(a4.transposed(), QPageLayout::Landscape);
        builder.add(PictureItem{logoId, QRect(0, 0, 2000, 1000)});
        builder.add(RuleItem{QPoint(0, 0), QPoint(29700, 0), 20});
        builder.noteFontSubstitution({"Tahoma", "DejaVu Sans Condensed"});
        // The same substitution noted twice is kept once (size 1 below).
        builder.noteFontSubstitution({"Tahoma", "DejaVu Sans Condensed"});
        const ReportDocument document = builder.build();

        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(document.page(0).items.size(), std::size_t(1));
        QCOMPARE(document.page(1).items.size(), std::size_t(2));
        QCOMPARE(document.page(0).extent(), a4);
        QCOMPARE(document.page(1).paperSize, a4);
        QCOMPARE(document.page(1).extent(), a4.transposed());
        // An equal cacheKey means the document holds the same image data that was added.
        QCOMPARE(document.picture(logoId).cacheKey(), logo.cacheKey());
        // An id that was never handed out gives a null image.
        QVERIFY(document.picture(logoId + 1).isNull());
        QCOMPARE(document.fontSubstitutions().size(), std::size_t(1));
        QCOMPARE(builder.build().pageCount(), 0); // the builder starts over
    }

    // The page is 10000 x 20000 hundredths, painted into a 200 x 400 pixel target at (50,50), so
    // each hundredth is 0.02 px. The red box at 1000,2000 sized 3000x4000 covers pixels 20–80
    // across and 40–120 down inside the target. The blue rule at y 15000 lands at pixel 300 and is
    // 100 x 0.02 = 2 px thick.
    void paintsThePageScaledIntoItsTarget() {
        ReportDocumentBuilder builder;
        builder.startPage(QSize(10000, 20000), QPageLayout::Portrait); // 100 x 200 mm
        builder.add(RectItem{QRect(1000, 2000, 3000, 4000), {}, 0, Qt::black, Qt::red});
        builder.add(RuleItem{QPoint(0, 15000), QPoint(10000, 15000), 100, Qt::blue});
        const PainterRenderer renderer(builder.build());

        QImage image(300, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.paintPage(painter, 0, QRectF(50, 50, 200, 400)); // 2 pixels per millimetre
        painter.end();

        QCOMPARE(image.pixelColor(50 + 25, 50 + 80), QColor(Qt::red));    // inside the box
        QCOMPARE(image.pixelColor(50 + 15, 50 + 80), QColor(Qt::white));  // left of it
        QCOMPARE(image.pixelColor(50 + 25, 50 + 125), QColor(Qt::white)); // below it
        QCOMPARE(image.pixelColor(50 + 100, 50 + 300), QColor(Qt::blue)); // the rule
        QCOMPARE(image.pixelColor(25, 350), QColor(Qt::white));           // left of the page
    }

    void pdfHasThePagesWordsAndPicturesOfTheModel() {
        TextFitter fitter;
        ReportDocumentBuilder builder;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const int logoId = builder.addPicture(logo);

        builder.startPage(a4, QPageLayout::Portrait);
        const QRect leftBox(2000, 3000, 8000, 2000);
        // Text is fitted first and the fitted lines are stored. The PDF checks below compare
        // against these same positions.
        const FittedText title = fitter.fit(QStringLiteral("Employee Information"), leftBox, sans(600),
                                            TextWrap::Words, Qt::AlignLeft);
        builder.add(TextItem{leftBox, title.font, Qt::black, title.lines, title.clipped});
        const QRect rightBox(2000, 6000, 17000, 1000);
        // Right-aligned in a box from 2000 to 19000, so the date must end near 19000 hundredths,
        // about 538.6 pt.
        const FittedText date = fitter.fit(QStringLiteral("Printed 16.12.2026"), rightBox, sans(),
                                           TextWrap::Words, Qt::AlignRight);
        builder.add(TextItem{rightBox, date.font, Qt::black, date.lines, date.clipped});
        const QRect shortBox(2000, 8000, 2700, 1000);
        // A 10 mm box holds only the first two lines ("alpha beta", "gamma delta"), so "epsilon"
        // and "zeta" must be absent from the PDF.
        const FittedText dropped = fitter.fit(QStringLiteral("alpha beta gamma delta epsilon zeta"), shortBox,
                                              sans(), TextWrap::Words, Qt::AlignLeft);
        QVERIFY(dropped.clipped);
        builder.add(TextItem{shortBox, dropped.font, Qt::black, dropped.lines, dropped.clipped});
        // Only the top and bottom edges are framed, 30 hundredths wide, with a yellow fill.
        builder.add(RectItem{QRect(2000, 10000, 5000, 3000), Qt::TopEdge | Qt::BottomEdge, 30, Qt::black,
                             Qt::yellow});
        builder.add(PictureItem{logoId, QRect(2000, 14000, 4000, 2000)});

        builder.startPage(a4.transposed(), QPageLayout::Landscape);
        // The box near the landscape page's far right corner (25000, 18000) would fall outside an
        // unrotated portrait page, so the word's position shows the page really is landscape.
        const QRect wideBox(25000, 18000, 4000, 1000);
        const FittedText farRight =
            fitter.fit(QStringLiteral("Landscape"), wideBox, sans(), TextWrap::SingleLine, Qt::AlignLeft);
        builder.add(TextItem{wideBox, farRight.font, Qt::black, farRight.lines, farRight.clipped});
        builder.add(PictureItem{logoId, QRect(2000, 2000, 4000, 2000)});
        const ReportDocument document = builder.build();

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString error;
        QVERIFY2(PdfExport::write(document, pdf, &error), qPrintable(error));

        const QList<ReportPages::PdfPage> pages = ReportPages::pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        // A4 in points: 210 and 297 mm at 72 per inch.
        const QSizeF a4Points(595.28, 841.89);
        QVERIFY(pages[0].hasSize(a4Points));
        QVERIFY(pages[1].hasSize(a4Points.transposed()));

        const auto words = wordsByPage(pdf);
        QCOMPARE(words.size(), std::size_t(2));
        verifyLineStart(words[0], title.lines.front());
        const PdfWord* lastOfDate = findWord(words[0], QStringLiteral("16.12.2026"));
        QVERIFY(lastOfDate);
        QVERIFY2(qAbs(lastOfDate->box.right() - points(rightBox.left() + rightBox.width())) < 1.0,
                 "right-aligned text ends at the box's right side");
        for (const TextLine& line : dropped.lines)
            verifyLineStart(words[0], line);
        for (const QString& gone : {QStringLiteral("epsilon"), QStringLiteral("zeta")})
            QVERIFY2(!findWord(words[0], gone),
                     qPrintable(gone + QLatin1String(" was dropped, yet it is in the PDF")));
        verifyLineStart(words[1], farRight.lines.front());

        // The picture drawn on both pages is stored once.
        const QStringList images =
            ReportPages::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                .mid(2);
        QCOMPARE(images.size(), 2);
        // Columns 10 and 11 of a pdfimages row are the object and generation numbers. Equal values
        // mean both pages draw the same stored image object.
        const auto objectOf = [](const QString& row) {
            return row.simplified().section(QLatin1Char(' '), 10, 11);
        };
        QCOMPARE(objectOf(images[0]), objectOf(images[1]));
    }

    void pdfExportSaysWhyItFailed() {
        QString error;
        QTemporaryDir dir;
        // A document without pages is refused with a reason, and no file is created.
        QVERIFY(!PdfExport::write(ReportDocument(), dir.filePath(QStringLiteral("empty.pdf")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("empty.pdf"))));

        ReportDocumentBuilder builder;
        builder.startPage(a4, QPageLayout::Portrait);
        error.clear();
        // A path in a folder that does not exist fails, and the error names the path.
        const QString unwritable = dir.filePath(QStringLiteral("no such folder/report.pdf"));
        QVERIFY(!PdfExport::write(builder.build(), unwritable, &error));
        QVERIFY2(error.contains(unwritable), qPrintable(error));
    }
};

QTEST_MAIN(TestReportDocument)
#include "tst_reportdocument.moc"
