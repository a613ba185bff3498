// The report preview: page navigation, zoom, finding text, PDF export and the empty report.
#include "widgets/ReportPageView.h"
#include "widgets/ReportPreview.h"

#include "../support/FailureScreenshots.h"
#include "../support/Modal.h"
#include "../support/ReportPages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// A4 in hundredths of a millimetre, the unit pixelsPerUnitAt100 assumes: 2540 units to the inch,
// so 21000 is 210 mm.
const QSize a4(21000, 29700);

// The box reaches 500 units above the baseline y and 200 below it and is 15000 wide. It holds one
// line of text placed at (x, y).
TextItem textAt(int x, int y, const QString& text) {
    TextItem item;
    item.font = ReportFont{QStringLiteral("DejaVu Sans"), 500};
    item.box = QRect(x, y - 500, 15000, 700);
    item.lines.push_back({text, QPoint(x, y)});
    return item;
}

// Portrait, portrait, landscape; "Safety" on the first two pages, "Forklift" only on the last.
ReportDocument threePages() {
    // The third page is the same size but landscape, so the preview shows it with width and height
    // swapped.
    ReportDocumentBuilder builder;
    builder.startPage(a4, QPageLayout::Portrait);
    builder.add(textAt(2000, 3000, QStringLiteral("Training plan")));
    builder.add(textAt(2000, 4000, QStringLiteral("Safety first")));
    builder.startPage(a4, QPageLayout::Portrait);
    builder.add(textAt(2000, 3000, QStringLiteral("Annual safety course")));
    builder.startPage(a4, QPageLayout::Landscape);
    builder.add(textAt(2000, 15000, QStringLiteral("Forklift licence")));
    return builder.build();
}

} // namespace

// Each test gets a new preview on threePages. The helpers find its widgets by object name and
// measure where pages sit inside the scrolling viewport.
class TestReportPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<ReportPreview> preview;
    // A message box nobody asked for is closed and fails the test instead of blocking it.
    QTimer strayDialogs;
    // Class name of the last unexpected modal widget, which cleanup reports.
    QString strayDialog;

    // Stops the run and names the widget when no child has that name, so a missing widget never
    // becomes a null dereference.
    template <typename T> T* child(const char* name) const {
        T* found = preview->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    // Page widgets are numbered from 1, so index 0 is named page1.
    ReportPageView* page(int index) const {
        return child<ReportPageView>(qPrintable(QStringLiteral("page%1").arg(index + 1)));
    }
    // Key and wheel events in the tests are sent to the scroll area's viewport.
    QWidget* viewport() const { return child<QScrollArea>("pageScrollArea")->viewport(); }
    // Where the top of the page is in the visible part of the preview.
    int pageTopInView(int index) const { return page(index)->mapTo(viewport(), QPoint(0, 0)).y(); }
    // Pixels per layout unit at 100% zoom. At 96 dpi this is 96 / 2540 ≈ 0.0378, so an A4 width of
    // 21000 is about 794 pixels.
    double pixelsPerUnitAt100() const { return preview->logicalDpiX() / 2540.0; }

    // Replaces any earlier preview. Waiting for activation lets key events reach the new one.
    void open(const ReportDocument& document) {
        preview = std::make_unique<ReportPreview>(document, QStringLiteral("Staff: training"));
        preview->show();
        QVERIFY(QTest::qWaitForWindowActive(preview.get()));
    }

private slots:
    // The timer is connected again in every test because cleanup disconnects it. The preview is
    // itself modal, so the check leaves it out.
    void init() {
        strayDialog.clear();
        strayDialogs.setInterval(1500);
        // Every 1.5 s, a modal widget other than the preview is recorded and closed. This lets the
        // blocked test code continue, and the test then fails in cleanup.
        connect(&strayDialogs, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != preview.get()) {
                strayDialog = modal->metaObject()->className();
                modal->close();
            }
        });
        strayDialogs.start();
        open(threePages());
    }
    // The timer is stopped and disconnected before the preview is destroyed, so the lambda never
    // runs against a reset pointer. The stray-dialog check comes last, so the preview is gone even
    // if it fails.
    void cleanup() {
        strayDialogs.stop();
        strayDialogs.disconnect();
        preview.reset();
        QVERIFY2(strayDialog.isEmpty(), qPrintable(QStringLiteral("unexpected dialog: ") + strayDialog));
    }

    void opensModalAndMaximisedAtFullSize() {
        QVERIFY(preview->isModal());
        QVERIFY(preview->windowState() & Qt::WindowMaximized);
        QCOMPARE(preview->zoom(), 100);
        // At 100% a page is its size in units converted at the screen's logical DPI.
        QCOMPARE(page(0)->width(), qRound(a4.width() * pixelsPerUnitAt100()));
    }

    void showsPageCount() {
        QCOMPARE(preview->pageCount(), 3);
        QCOMPARE(child<QLabel>("pageCountLabel")->text().trimmed(), QStringLiteral("/ 3"));
        QCOMPARE(child<QSpinBox>("pageBox")->value(), 1);
        QCOMPARE(child<QSpinBox>("pageBox")->maximum(), 3);
        // The landscape page's size is the portrait size transposed.
        QCOMPARE(page(2)->size(), page(0)->size().transposed());
    }

    // An empty action means the row presses key instead. Page numbers in these rows are 0-based.
    void navigates_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("next") << 0 << "nextPageAction" << 0 << 1;
        QTest::newRow("last") << 0 << "lastPageAction" << 0 << 2;
        QTest::newRow("first") << 2 << "firstPageAction" << 0 << 0;
        QTest::newRow("previous") << 2 << "previousPageAction" << 0 << 1;
        QTest::newRow("Page Down") << 1 << "" << int(Qt::Key_PageDown) << 2;
        QTest::newRow("Page Up") << 1 << "" << int(Qt::Key_PageUp) << 0;
        QTest::newRow("End") << 0 << "" << int(Qt::Key_End) << 2;
        QTest::newRow("Home") << 2 << "" << int(Qt::Key_Home) << 0;
    }
    void navigates() {
        QFETCH(int, from);
        QFETCH(QString, action);
        QFETCH(int, key);
        QFETCH(int, expected);
        // Sets the starting page directly, without using the action under test.
        preview->goToPage(from);
        if (action.isEmpty())
            QTest::keyClick(viewport(), Qt::Key(key));
        else
            child<QAction>(qPrintable(action))->trigger();
        QCOMPARE(preview->currentPage(), expected);
        QCOMPARE(child<QSpinBox>("pageBox")->value(), expected + 1);
        // The page is brought to the top of the view.
        QVERIFY2(pageTopInView(expected) >= 0 && pageTopInView(expected) < 20,
                 qPrintable(QString::number(pageTopInView(expected))));
        // Next is disabled on the last page and Previous on the first.
        QCOMPARE(child<QAction>("nextPageAction")->isEnabled(), expected < 2);
        QCOMPARE(child<QAction>("previousPageAction")->isEnabled(), expected > 0);
    }

    void pageBoxMovesToThePage() {
        // The box counts from 1, so 3 selects page index 2.
        child<QSpinBox>("pageBox")->setValue(3);
        QCOMPARE(preview->currentPage(), 2);
        QVERIFY(pageTopInView(2) >= 0 && pageTopInView(2) < 20);
    }

    void scrollingFollowsThePageInView() {
        QScrollBar* bar = child<QScrollArea>("pageScrollArea")->verticalScrollBar();
        // Scrolls 10 pixels past page 1's top. The current page and the box must follow the scroll
        // bar with no navigation action.
        bar->setValue(page(1)->y() + 10);
        QCOMPARE(preview->currentPage(), 1);
        QCOMPARE(child<QSpinBox>("pageBox")->value(), 2);
    }

    void zoomScalesThePages_data() {
        QTest::addColumn<int>("percent");
        // One row per zoom step, each named by its percent.
        for (int percent : ReportPreview::zoomSteps())
            QTest::addRow("%d %%", percent) << percent;
    }
    void zoomScalesThePages() {
        QFETCH(int, percent);
        // Measured at 100%, before the zoom changes.
        const QSize full = page(0)->size();
        preview->setZoom(percent);
        // In proportion to the full size, give or take the rounding to whole pixels.
        QVERIFY(std::abs(page(0)->width() - full.width() * percent / 100.0) <= 1.0);
        QVERIFY(std::abs(page(0)->height() - full.height() * percent / 100.0) <= 1.0);
        // Also compared exactly with the size in units, so rounding happens once from units and
        // not from the 100% size.
        QCOMPARE(page(0)->width(), qRound(a4.width() * pixelsPerUnitAt100() * percent / 100.0));
        // At every zoom, the landscape page's height equals the portrait page's width.
        QCOMPARE(page(2)->height(), page(0)->width());
        // The zoom box's item data holds the percent.
        QCOMPARE(child<QComboBox>("zoomBox")->currentData().toInt(), percent);
    }

    // Fit width is set by the widest page, the landscape one, with 24 pixels taken for margins.
    void fitZoomsFollowTheWindow() {
        preview->setZoom(ReportPreview::fitWidth);
        // The widest page, the landscape one, fills the view less the margins.
        QCOMPARE(page(2)->width(), viewport()->width() - 24);
        // Leaving the maximised state and resizing reflows the pages later rather than at once, so
        // QTRY_COMPARE waits for the new width.
        preview->showNormal();
        preview->resize(700, 500);
        QTRY_COMPARE(page(2)->width(), viewport()->width() - 24);

        // Whole page must fit every page in both directions within the same margins.
        preview->setZoom(ReportPreview::wholePage);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(page(i)->width() <= viewport()->width() - 24);
            QVERIFY(page(i)->height() <= viewport()->height() - 24);
        }
    }

    void stepsZoom_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        // Starting from 100, one step in gives 150 and one step out gives 75. Each row names an
        // action, a single key to type, or a wheel direction.
        QTest::newRow("zoom in") << "zoomInAction" << 150;
        QTest::newRow("zoom out") << "zoomOutAction" << 75;
        QTest::newRow("plus key") << "+" << 150;
        QTest::newRow("minus key") << "-" << 75;
        QTest::newRow("Ctrl+wheel up") << "wheel+" << 150;
        QTest::newRow("Ctrl+wheel down") << "wheel-" << 75;
    }
    void stepsZoom() {
        QFETCH(QString, how);
        QFETCH(int, expected);
        if (how.startsWith(QStringLiteral("wheel"))) {
            // 120 is one wheel notch. With Ctrl held the wheel must zoom instead of scroll. The
            // event is sent straight to the viewport.
            const QPoint at(50, 50);
            QWheelEvent wheel(at, viewport()->mapToGlobal(at), {}, QPoint(0, how.endsWith('+') ? 120 : -120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport(), &wheel);
        } else if (how.size() == 1) {
            QTest::keyClick(viewport(), how.at(0).toLatin1());
        } else {
            child<QAction>(qPrintable(how))->trigger();
        }
        QCOMPARE(preview->zoom(), expected);
        // The page width follows the new zoom, as checked in zoomScalesThePages.
        QCOMPARE(page(0)->width(), qRound(a4.width() * pixelsPerUnitAt100() * expected / 100.0));
    }

    void findMarksTheTextAndMovesToIt() {
        FailureScreenshots screenshots;
        // Ctrl+F must show the find bar and move focus into it.
        QTest::keyClick(viewport(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit* edit = child<QLineEdit>("findEdit");
        QVERIFY(edit->isVisible());
        QVERIFY(edit->hasFocus());
        // Lower case must still find the capitalised word on the last page, so the search ignores
        // case.
        QTest::keyClicks(edit, QStringLiteral("forklift"));
        QTest::keyClick(edit, Qt::Key_Return);
        screenshots.take(preview.get(), QStringLiteral("found"));
        QCOMPARE(preview->currentPage(), 2);
        QCOMPARE(child<QLabel>("findStatus")->text(), QStringLiteral("1 of 1"));
        QCOMPARE(page(2)->highlightCount(), 1);
        QCOMPARE(page(0)->highlightCount(), 0);
        // The mark is in view and painted over the word.
        const QRect mark = page(2)->highlightRect(0);
        // The mark's rectangle is in page coordinates. Mapped into the viewport, it must lie
        // entirely inside the visible area.
        QVERIFY(QRect(QPoint(0, 0), viewport()->size())
                    .contains(QRect(page(2)->mapTo(viewport(), mark.topLeft()), mark.size())));
        // A pixel just inside the mark, taken from a rendering of the page, must be strongly red
        // and low in blue.
        const QColor marked = page(2)->grab().toImage().pixelColor(mark.left() + 1, mark.top() + 1);
        QVERIFY2(marked.red() > 200 && marked.blue() < 120, qPrintable(marked.name()));
    }

    void findStepsThroughMatches() {
        preview->showFindBar();
        QLineEdit* edit = child<QLineEdit>("findEdit");
        // Matches "Safety first" on page index 0 and "Annual safety course" on index 1, giving two
        // matches.
        QTest::keyClicks(edit, QStringLiteral("SAFETY"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(preview->currentPage(), 0);
        QCOMPARE(child<QLabel>("findStatus")->text(), QStringLiteral("1 of 2"));
        // Return moves to the next match and Shift+Return back to the previous one.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(preview->currentPage(), 1);
        QCOMPARE(child<QLabel>("findStatus")->text(), QStringLiteral("2 of 2"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(preview->currentPage(), 0);
        // Every match stays marked, not only the current one.
        QCOMPARE(page(0)->highlightCount(), 1);
        QCOMPARE(page(1)->highlightCount(), 1);
    }

    void findSaysNotFound() {
        // A successful search comes first, so the failed one has marks to clear.
        preview->find(QStringLiteral("forklift"));
        preview->find(QStringLiteral("submarine"));
        QCOMPARE(child<QLabel>("findStatus")->text(), QStringLiteral("Not found"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(page(i)->highlightCount(), 0);
    }

    // Each format from its menu entry, to the file chosen, with the format's suffix added.
    void exportsToEachFormat_data() {
        // magic is the file's leading bytes: %PDF for PDF, {\rtf1 for RTF, and PK for xlsx, which
        // is a zip archive.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("pdf") << "exportPdfAction"
                             << "pdf" << QByteArray("%PDF");
        QTest::newRow("rtf") << "exportRtfAction"
                             << "rtf" << QByteArray("{\\rtf1");
        QTest::newRow("xlsx") << "exportXlsxAction"
                              << "xlsx" << QByteArray("PK");
        QTest::newRow("xlsx, data only") << "exportXlsxDataAction"
                                         << "xlsx" << QByteArray("PK");
    }
    void exportsToEachFormat() {
        QFETCH(QString, action);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, magic);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString suggested;
        // All three formats are offered, so every export action is available.
        preview->setExportFormats({ExportFormat::Pdf, ExportFormat::Rtf, ExportFormat::Xlsx});
        // Answers each file question with a path that has no suffix and records the suggested
        // path. The preview must add the suffix itself.
        preview->setFileChooser([&](QWidget*, const ReportPreview::FileQuestion& question) {
            suggested = question.suggestedPath;
            return dir.filePath(QStringLiteral("plan"));
        });
        QVERIFY(child<QAction>("exportMenuAction")->isVisible());
        QAction* exportAction = child<QAction>(qPrintable(action));
        QVERIFY(exportAction->isVisible());
        exportAction->trigger();
        // The suggestion is built from the title "Staff: training" with the colon replaced by an
        // underscore, plus the format's suffix.
        QVERIFY2(suggested.endsWith(QStringLiteral("/Staff_ training.") + suffix), qPrintable(suggested));
        QFile written(dir.filePath(QStringLiteral("plan.") + suffix));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(magic.size()) == magic);
    }

    void exportedPdfHoldsEveryPage() {
        QTemporaryDir dir;
        preview->setExportFormats({ExportFormat::Pdf});
        preview->setFileChooser([&](QWidget*, const ReportPreview::FileQuestion&) {
            return dir.filePath(QStringLiteral("plan.pdf"));
        });
        child<QAction>("exportPdfAction")->trigger();
        // The exported PDF must have one page per report page.
        QCOMPARE(ReportPages::pdfPages(dir.filePath(QStringLiteral("plan.pdf"))).size(), 3);
    }

    void exportOffersOnlyTheFormatsGiven() {
        // With no formats set the export menu is hidden, and setting an empty list hides it again.
        QVERIFY(!child<QAction>("exportMenuAction")->isVisible());
        preview->setExportFormats({ExportFormat::Rtf});
        QVERIFY(child<QAction>("exportMenuAction")->isVisible());
        QVERIFY(child<QAction>("exportRtfAction")->isVisible());
        QVERIFY(!child<QAction>("exportPdfAction")->isVisible());
        QVERIFY(!child<QAction>("exportXlsxAction")->isVisible());
        preview->setExportFormats({});
        QVERIFY(!child<QAction>("exportMenuAction")->isVisible());
    }

    void outlineListsMasterRowsAndGoesToThem() {
        // Three pages, each with one outline entry that names its page index.
        ReportDocumentBuilder builder;
        for (int i = 0; i < 3; ++i) {
            builder.startPage(a4, QPageLayout::Portrait);
            builder.add(textAt(2000, 3000, QStringLiteral("Employee %1").arg(i + 1)));
            builder.addOutlineEntry({QStringLiteral("Employee %1").arg(i + 1), i, 2500});
        }
        open(builder.build());
        auto* outline = child<QListWidget>("outlineList");
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->count(), 3);
        QCOMPARE(outline->item(2)->text(), QStringLiteral("Employee 3"));
        outline->setCurrentRow(2);
        // Return on the chosen entry moves to that entry's page.
        QTest::keyClick(outline, Qt::Key_Return);
        QCOMPARE(preview->currentPage(), 2);
        // The page's top is at or above the top of the view, so the view has reached the page.
        QVERIFY(pageTopInView(2) <= 0);

        // The outline action hides the list again.
        child<QAction>("outlineAction")->trigger();
        QVERIFY(!outline->isVisible());
    }

    void outlineHiddenWithoutMasterRows() {
        // threePages adds no outline entries, so the list is hidden and its action disabled.
        QVERIFY(!child<QListWidget>("outlineList")->isVisible());
        QVERIFY(!child<QAction>("outlineAction")->isEnabled());
    }

    // Saved, then opened in a preview of another report: the same pages come back.
    void savesAndOpensPreparedReports() {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("plan.skr"));
        // Saving gets "plan" and opening gets plan.skr, so the save must add the .skr suffix
        // itself.
        preview->setFileChooser([&](QWidget*, const ReportPreview::FileQuestion& question) {
            return question.opening ? saved : dir.filePath(QStringLiteral("plan"));
        });
        QTest::keySequence(preview.get(), QKeySequence::Save);
        QVERIFY(QFileInfo::exists(saved));
        const ReportDocument original = preview->document();

        // A fresh preview with no pages, so whatever Open shows can only come from the file.
        open(ReportDocument());
        preview->setFileChooser([&](QWidget*, const ReportPreview::FileQuestion& question) {
            return question.opening ? saved : QString();
        });
        QTest::keySequence(preview.get(), QKeySequence::Open);
        QCOMPARE(preview->pageCount(), 3);
        // The whole document must compare equal, and the page label and find must work on the
        // loaded pages.
        QVERIFY(preview->document() == original);
        QCOMPARE(child<QLabel>("pageCountLabel")->text().trimmed(), QStringLiteral("/ 3"));
        preview->find(QStringLiteral("forklift"));
        QCOMPARE(child<QLabel>("findStatus")->text(), QStringLiteral("1 of 1"));
        QCOMPARE(preview->currentPage(), 2);
    }

    void openingADamagedFileKeepsTheReport() {
        QTemporaryDir dir;
        const QString damaged = dir.filePath(QStringLiteral("damaged.skr"));
        // Bytes that are not a saved report.
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a report");
        file.close();
        preview->setFileChooser([&](QWidget*, const ReportPreview::FileQuestion&) { return damaged; });
        QString said;
        // The handler keeps the error text, then accepts the box.
        auto answer = whenModal<QMessageBox>([&](QMessageBox* box) {
            said = box->text();
            box->accept();
        });
        child<QAction>("openAction")->trigger();
        QVERIFY(answer->used());
        QVERIFY2(said.contains(QStringLiteral("damaged.skr")), qPrintable(said));
        // The failed open must leave the three original pages in place.
        QCOMPARE(preview->pageCount(), 3);
    }

    // Pages with no layout behind them (a grid printout) have nothing to edit.
    void editIsOffWithoutALayout() { QVERIFY(!child<QAction>("editAction")->isEnabled()); }

    // Printed to a PDF printer and read back with pdfinfo: the pages chosen, in their order and
    // each in its own orientation, copies collated or not.
    void printsChosenPagesInTheirOwnOrientation_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QString>("orientations"); // P portrait, L landscape, per printed sheet
        // last = -1 prints through the final page. The orientations string has one letter per
        // printed sheet.
        QTest::newRow("all") << 0 << -1 << 1 << true << "PPL";
        QTest::newRow("last page") << 2 << 2 << 1 << true << "L";
        // Two copies of pages 2 and 3: collated repeats the set, while uncollated repeats each
        // page in turn.
        QTest::newRow("two collated") << 1 << 2 << 2 << true << "PLPL";
        QTest::newRow("two uncollated") << 1 << 2 << 2 << false << "PPLL";
    }
    void printsChosenPagesInTheirOwnOrientation() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QString, orientations);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        // Answers the print dialog by sending output to a PDF file with the row's range, copies
        // and collation, and returns true to go ahead.
        preview->setPrintChooser([&](QPrinter& printer, ReportPrinting::Job& job, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            job.firstPage = first;
            job.lastPage = last;
            job.copies = copies;
            job.collate = collate;
            return true;
        });
        QTest::keySequence(preview.get(), QKeySequence::Print);

        QString printed;
        for (const ReportPages::PdfPage& page : ReportPages::pdfPages(pdf)) {
            // Each sheet's letter comes from its shape. Every sheet must be A4 in points, 595.28
            // by 841.89 either way round.
            printed += page.size.width() < page.size.height() ? QLatin1Char('P') : QLatin1Char('L');
            QVERIFY(page.hasSize(QSizeF(595.28, 841.89)) || page.hasSize(QSizeF(841.89, 595.28)));
        }
        QCOMPARE(printed, orientations);
    }

    // A paper chosen in page setup takes the place of the pages' own; each keeps its orientation.
    void pagesPrintOnThePaperChosenInPageSetup() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("a5.pdf"));
        // Calls ReportPrinting::print directly, without the preview's print dialog.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ReportPrinting::Job job;
        // A5 replaces the pages' own A4 size.
        job.paper = QPageSize(QPageSize::A5);
        QVERIFY(ReportPrinting::print(preview->document(), printer, job));

        QStringList sizes;
        for (const ReportPages::PdfPage& page : ReportPages::pdfPages(pdf))
            sizes << QStringLiteral("%1x%2").arg(qRound(page.size.width())).arg(qRound(page.size.height()));
        // A5 is 420 by 595 points. The third page keeps its landscape turn.
        QCOMPARE(sizes, (QStringList{"420x595", "420x595", "595x420"}));
    }

    void printCancelledPrintsNothing() {
        bool asked = false;
        // Returning false cancels the print. Any dialog that printing might open would be caught
        // by the stray-dialog timer.
        preview->setPrintChooser([&](QPrinter&, ReportPrinting::Job&, QWidget*) {
            asked = true;
            return false;
        });
        child<QAction>("printAction")->trigger();
        QVERIFY(asked);
    }

    void escapeCloses() {
        // Escape must reject the modal preview.
        QTest::keyClick(viewport(), Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
        QCOMPARE(preview->result(), int(QDialog::Rejected));
    }

    void emptyDocumentSaysNoPages() {
        open(ReportDocument());
        QCOMPARE(preview->pageCount(), 0);
        // With no pages, the current page is -1.
        QCOMPARE(preview->currentPage(), -1);
        QLabel* none = child<QLabel>("noPagesLabel");
        QVERIFY(none->isVisible());
        QCOMPARE(none->text(), QStringLiteral("No pages"));
        QVERIFY(!child<QAction>("nextPageAction")->isEnabled());
        QVERIFY(!child<QAction>("lastPageAction")->isEnabled());
        // Navigation, zoom and find are called on the empty document and must run without effect,
        // with find reporting nothing found.
        child<QAction>("lastPageAction")->trigger();
        preview->setZoom(ReportPreview::fitWidth);
        preview->zoomIn();
        preview->find(QStringLiteral("anything"));
        QCOMPARE(child<QLabel>("findStatus")->text(), QStringLiteral("Not found"));
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
