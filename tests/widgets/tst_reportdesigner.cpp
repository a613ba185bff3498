// The layout designer window: selecting, moving and resizing on the canvas (each drag one undo
// step, snapping to other objects' edges), the property panel, adding and undoing, the
// clipboard between two designers, and saving: from the report preview, with a conflict, and
// when the window closes with changes.
#include "TemplateParts.h"
#include "reports/DesignDocument.h"
#include "reports/DesignEdits.h"
#include "reports/LayoutEngine.h"
#include "reports/TemplateXml.h"
#include "widgets/DesignCanvas.h"
#include "widgets/DesignMemoDialog.h"
#include "widgets/DesignPropertyPanel.h"
#include "widgets/ReportDesigner.h"
#include "widgets/ReportPreview.h"

#include "../support/FailureScreenshots.h"
#include "../support/Modal.h"
#include "../support/ReportPages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

using TemplateParts::memo;

// One page: a header band with two memos side by side and a line below them.
ReportTemplate twoMemos(const QString& firstText = QStringLiteral("Staff training")) {
    // The band is 3000 units tall. Memo1 sits at the top left, Memo2 starts at 5000 (1000 units
    // past Memo1's right edge at 4000) and lower down, and the line at 2600 runs under both. This
    // gives clicks, frames and snapping separate targets.
    TemplateBand header;
    header.kind = BandKind::ReportTitle;
    header.name = QStringLiteral("ReportTitle1");
    header.height = 3000;
    header.objects.push_back(memo(QStringLiteral("Memo1"), {1000, 100, 3000, 500}, firstText));
    header.objects.push_back(
        memo(QStringLiteral("Memo2"), {5000, 1500, 3000, 500}, QStringLiteral("Planned")));
    TemplateLine line;
    line.name = QStringLiteral("Line1");
    line.left = 1000;
    line.top = 2600;
    line.length = 8000;
    header.objects.push_back(line);
    TemplatePage page;
    page.name = QStringLiteral("Page1");
    page.bands.push_back(header);
    ReportTemplate layout;
    layout.pages.push_back(page);
    return layout;
}

// Every object the tests touch is on page 0 in the ReportTitle1 band, so a reference needs only
// the object's name.
DesignObjectRef object(const QString& name) {
    return {0, QStringLiteral("ReportTitle1"), name};
}

// Reads the bounds from the document's layout, not the canvas, so it shows what an edit stored.
// The name must exist in the title band, since the lookup result is dereferenced directly.
TemplateBox boxOf(ReportDesigner& designer, const QString& name) {
    return boundsOf(*DesignAddress::object(designer.document().layout(), object(name)));
}

// The named object must be a memo; std::get throws std::bad_variant_access for any other
// alternative.
const TemplateMemo& memoOf(ReportDesigner& designer, const QString& name) {
    return std::get<TemplateMemo>(*DesignAddress::object(designer.document().layout(), object(name)));
}

// One employee, as a report's query would give it.
ReportData employeeData() {
    // One text column with a single row, which is enough for the field picker and the live preview
    // to show a data set with one field and one value.
    auto rows = std::make_shared<ResultStore>(
        std::vector<ResultStore::Column>{{QStringLiteral("FullName"), ResultStore::Kind::Text}});
    rows->appendRow({QStringLiteral("Ann Smith")});
    ReportData data;
    data.add(ReportDataSet(QStringLiteral("_EmployeeDataSet"), rows));
    return data;
}

// Returns an empty array when the file cannot be opened, so before-and-after comparisons still
// work.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test starts from a freshly written layout file and a designer open on it. The helpers below
// turn canvas positions into viewport pixels, so mouse events land on the intended object at any
// zoom.
class TestReportDesigner : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString path;
    // Replaced in init and destroyed in cleanup, so no designer state carries from one test to the
    // next.
    std::unique_ptr<ReportDesigner> designer;

    QWidget* viewport() const { return designer->canvas()->viewport(); }
    // at is a fraction of the box. {0.5, 0.5} is the centre, {0.5, 0} the middle of the top edge
    // and {0.9, 0.5} near the right end. The resulting canvas point is mapped to viewport pixels.
    QPoint pointOf(const QRectF& canvasBox, QPointF at = {0.5, 0.5}) const {
        return designer->canvas()->viewportPoint(
            {canvasBox.left() + canvasBox.width() * at.x(), canvasBox.top() + canvasBox.height() * at.y()});
    }
    QPoint centreOf(const QString& name) const { return pointOf(designer->canvas()->boxOf(object(name))); }
    // Stops the whole run, naming the missing action, instead of returning null. A renamed action
    // therefore shows at once rather than as a crash later.
    QAction* action(const char* name) const {
        auto* found = designer->findChild<QAction*>(QLatin1String(name));
        if (!found)
            qFatal("no action %s", name);
        return found;
    }
    // The window is shown because the mouse and key events in the tests need a visible viewport.
    std::unique_ptr<ReportDesigner> openDesigner() const {
        auto opened = std::make_unique<ReportDesigner>();
        if (!opened->open(path))
            qFatal("the test layout does not open");
        opened->show();
        return opened;
    }

private slots:
    // The file is rewritten from twoMemos before every test, so tests that save or delete cannot
    // affect the next one. Waiting for exposure ensures the canvas geometry is valid before any
    // point is computed from it.
    void init() {
        QVERIFY(folder.isValid());
        path = folder.filePath(QStringLiteral("Employee.English.fr3"));
        QVERIFY(TemplateXml::save(twoMemos(), path));
        designer = openDesigner();
        QVERIFY(QTest::qWaitForWindowExposed(designer.get()));
    }

    // Runs before reset so destroying the window never raises the unsaved-changes question, which
    // would block the run.
    void cleanup() {
        if (designer)
            designer->document().undoStack().setClean(); // nothing to ask about on the way out
        designer.reset();
    }

    // A click selects; the arrow keys move by the small step, with Shift by the large one;
    // a drag is one undo step and ends on the edge of a neighbour it came near.
    void keysAndTheMouseMoveTheSelection() {
        // A plain click on the memo's centre makes it the only selection.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("Memo1")));
        QCOMPARE(designer->canvas()->selection(),
                 std::vector<DesignObjectRef>{object(QStringLiteral("Memo1"))});

        // Each key press is its own undo step, hence a count of two after the two moves.
        QTest::keyClick(designer->canvas(), Qt::Key_Right);
        QTest::keyClick(designer->canvas(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(boxOf(*designer, QStringLiteral("Memo1")),
                 (TemplateBox{1000 + DesignCanvas::smallStep, 100 + DesignCanvas::largeStep, 3000, 500}));
        QCOMPARE(designer->document().undoStack().count(), 2);

        // Dragged right until the left edge comes within a hair of Memo2's left edge at 5 cm.
        const QPoint from = centreOf(QStringLiteral("Memo1"));
        // m11 is the horizontal scale of the canvas transform, in pixels per layout unit. Its
        // inverse converts a distance in units into pixels at the current zoom.
        const double unitsPerPixel = 1.0 / designer->canvas()->transform().m11();
        // Memo1's left is now 1000 + smallStep. The drag aims at 5040, 40 units past Memo2's left
        // edge at 5000, so ending exactly at 5000 proves the snap pulled it back. Truncating to
        // whole pixels makes the real aim slightly less than 5040.
        const int pixels = int((5000 + 40 - (1000 + DesignCanvas::smallStep)) / unitsPerPixel);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        // Four moves give the canvas intermediate positions while the button is held, as a real
        // drag does. The guide is checked before release because release clears it.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(viewport(), from + QPoint(pixels * step / 4, 0));
        QVERIFY(std::find(designer->canvas()->guides().begin(), designer->canvas()->guides().end(),
                          DesignSnap::Guide{Qt::Vertical, 5000}) != designer->canvas()->guides().end());
        // Taken mid-drag, while the snap guide is on the canvas.
        FailureScreenshots screenshots;
        screenshots.take(designer.get(), QStringLiteral("dragging"));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, from + QPoint(pixels, 0));
        QCOMPARE(boxOf(*designer, QStringLiteral("Memo1")).left, 5000);
        // Two key moves plus the whole drag, which counts as one step however many moves it had.
        QCOMPARE(designer->document().undoStack().count(), 3);
        QVERIFY(designer->canvas()->guides().empty());

        // A single undo reverts the entire drag, back to where the key moves left Memo1.
        designer->document().undoStack().undo();
        QCOMPARE(boxOf(*designer, QStringLiteral("Memo1")).left, 1000 + DesignCanvas::smallStep);
    }

    // Dragging the lower right handle resizes; the handle's edges move, the others stay, at
    // any zoom.
    void aHandleResizes_data() {
        // Zoom in percent. At 200 the same distance in layout units spans twice as many pixels, so
        // the pixel conversion is exercised.
        QTest::addColumn<int>("zoom");
        QTest::newRow("actual size") << 100;
        QTest::newRow("zoomed in") << 200;
    }

    void aHandleResizes() {
        QFETCH(int, zoom);
        // Selecting first puts the handles on Memo1. The handle is pressed at the bottom-right
        // corner of its canvas box.
        designer->canvas()->setZoom(zoom);
        designer->canvas()->setSelection({object(QStringLiteral("Memo1"))});
        const QRectF box = designer->canvas()->boxOf(object(QStringLiteral("Memo1")));
        const QPoint handle = designer->canvas()->viewportPoint(box.bottomRight());
        const double unitsPerPixel = 1.0 / designer->canvas()->transform().m11();
        // 1000 units converted to pixels and moved in two halves. Truncating to whole pixels can
        // leave the width slightly under 4000, and grid snapping brings it back to 4000.
        const QPoint by(int(1000 / unitsPerPixel), 0);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, handle);
        QTest::mouseMove(viewport(), handle + by / 2);
        QTest::mouseMove(viewport(), handle + by);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, handle + by);
        const TemplateBox resized = boxOf(*designer, QStringLiteral("Memo1"));
        QCOMPARE(resized.left, 1000);
        QCOMPARE(resized.top, 100);
        QCOMPARE(resized.width, 4000); // snapped to the grid
        // Press, moves and release together make one undo step.
        QCOMPARE(designer->document().undoStack().count(), 1);
    }

    // A frame dragged over empty paper selects what it meets; Shift adds to the selection.
    void aFrameSelects() {
        const QRectF memo1 = designer->canvas()->boxOf(object(QStringLiteral("Memo1")));
        const QRectF memo2 = designer->canvas()->boxOf(object(QStringLiteral("Memo2")));
        // The frame starts 500 units left of and 50 above Memo1, on empty paper, so the press
        // begins a frame rather than a move. It ends 200 past Memo2's bottom right, which is at
        // 2000 in the layout, short of the line's top at 2600, so the line stays outside.
        const QPoint start = designer->canvas()->viewportPoint(memo1.topLeft() - QPointF(500, 50));
        const QPoint end = designer->canvas()->viewportPoint(memo2.bottomRight() + QPointF(200, 200));
        QTest::mousePress(viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport(), (start + end) / 2);
        QTest::mouseMove(viewport(), end);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, end);
        QCOMPARE(
            designer->canvas()->selection(),
            (std::vector<DesignObjectRef>{object(QStringLiteral("Memo1")), object(QStringLiteral("Memo2"))}));

        // {0.5, 0} aims at the top of the line's box, where the line itself is drawn. Shift adds
        // it, making three selected objects.
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          pointOf(designer->canvas()->boxOf(object(QStringLiteral("Line1"))), {0.5, 0}));
        QCOMPARE(designer->canvas()->selection().size(), size_t(3));
        // Ctrl toggles Memo2 out. The remaining order shows the line was appended after Memo1.
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(QStringLiteral("Memo2")));
        QCOMPARE(
            designer->canvas()->selection(),
            (std::vector<DesignObjectRef>{object(QStringLiteral("Memo1")), object(QStringLiteral("Line1"))}));
        QCOMPARE(designer->document().undoStack().count(), 0); // selecting is no edit
    }

    // Each change in the panel is one undo step on the selection.
    void thePanelChangesTheSelection() {
        // The whole layout is kept so that after two undos it can be compared exactly.
        const ReportTemplate before = designer->document().layout();
        designer->canvas()->setSelection({object(QStringLiteral("Memo1")), object(QStringLiteral("Memo2"))});
        auto* panel = designer->findChild<DesignPropertyPanel*>();
        // One click sets bold on both selected memos, as a single undo step.
        panel->findChild<QCheckBox*>(QStringLiteral("boldBox"))->click();
        QVERIFY(memoOf(*designer, QStringLiteral("Memo1")).font.bold);
        QVERIFY(memoOf(*designer, QStringLiteral("Memo2")).font.bold);
        auto* width = panel->findChild<QDoubleSpinBox*>(QStringLiteral("widthBox"));
        // The panel shows widths in a unit 100 times the layout's, so 42.5 becomes 4250.
        width->setValue(42.5);
        QCOMPARE(boxOf(*designer, QStringLiteral("Memo1")).width, 4250);
        QCOMPARE(designer->document().undoStack().count(), 2);
        designer->document().undoStack().undo();
        designer->document().undoStack().undo();
        // After the undos the checkbox reads unchecked, which shows the panel refreshes from the
        // document and not only the reverse.
        QCOMPARE(designer->document().layout(), before);
        QVERIFY(!panel->findChild<QCheckBox*>(QStringLiteral("boldBox"))->isChecked());
    }

    void addingAMemoUndoes() {
        const ReportTemplate before = designer->document().layout();
        // Adding leaves the new memo as the only selection, which is how the test finds it.
        action("addMemoAction")->trigger();
        const std::vector<DesignObjectRef> added = designer->canvas()->selection();
        QCOMPARE(added.size(), size_t(1));
        QVERIFY(std::holds_alternative<TemplateMemo>(
            *DesignAddress::object(designer->document().layout(), added[0])));
        // The modified flag follows the undo stack. The add sets it, and undoing back to the clean
        // state clears it.
        QVERIFY(designer->isWindowModified());
        action("undoAction")->trigger();
        QCOMPARE(designer->document().layout(), before);
        QVERIFY(designer->canvas()->selection().empty());
        QVERIFY(!designer->isWindowModified());
    }

    // A new picture shows the field chosen in the panel.
    void aPictureTakesItsField() {
        // The declared data set has FullName and Photo fields, which gives the picture source box
        // entries to choose from. start replaces the document opened in init.
        ReportTemplate layout = twoMemos();
        layout.dataSets.push_back({QStringLiteral("_EmployeeDataSet"), {"FullName", "Photo"}});
        designer->start(layout, path);
        action("addPictureAction")->trigger();
        const DesignObjectRef added = designer->canvas()->selection().at(0);
        auto* source = designer->findChild<QComboBox*>(QStringLiteral("pictureSourceBox"));
        QVERIFY(source->isEnabled());
        const int photo = source->findText(QStringLiteral("_EmployeeDataSet.Photo"));
        QVERIFY(photo >= 0);
        source->setCurrentIndex(photo);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it to reach the designer's handler.
        emit source->activated(photo);
        const auto& picture =
            std::get<TemplatePicture>(*DesignAddress::object(designer->document().layout(), added));
        QCOMPARE(picture.dataSet, QStringLiteral("_EmployeeDataSet"));
        QCOMPARE(picture.field, QStringLiteral("Photo"));
        // One step for adding the picture and one for setting its source.
        QCOMPARE(designer->document().undoStack().count(), 2);
    }

    // Copied in one designer, pasted in another open on a different report.
    void objectsTravelBetweenDesigners() {
        const QString otherPath = folder.filePath(QStringLiteral("Course.English.fr3"));
        ReportTemplate other = twoMemos();
        // Same band but with no objects, so after the paste the band holds only what was pasted.
        other.pages[0].bands[0].objects.clear();
        QVERIFY(TemplateXml::save(other, otherPath));
        ReportDesigner second;
        QVERIFY(second.open(otherPath));
        second.show();

        designer->canvas()->setSelection({object(QStringLiteral("Memo1")), object(QStringLiteral("Line1"))});
        // Both designers are shown. The copy shortcut reaches this designer's canvas only once its
        // window is active.
        designer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(designer.get()));
        // Ctrl+C copies Memo1 and Line1. Pasting into the other designer inserts them at their
        // original positions, as the bounds check below shows.
        QTest::keyClick(designer->canvas(), Qt::Key_C, Qt::ControlModifier);
        second.findChild<QAction*>(QStringLiteral("pasteAction"))->trigger();

        const TemplateBand& pasted = second.document().layout().pages[0].bands[0];
        QCOMPARE(pasted.objects.size(), size_t(2));
        QCOMPARE(std::get<TemplateMemo>(pasted.objects[0]).text, QStringLiteral("Staff training"));
        QCOMPARE(boundsOf(pasted.objects[0]), (TemplateBox{1000, 100, 3000, 500}));
        QCOMPARE(second.canvas()->selection().size(), size_t(2));
        // second is destroyed when the test ends. Marking it clean keeps the unsaved-changes
        // question from blocking.
        second.document().undoStack().setClean();
    }

    // Edit in the preview opens the designer on the report's layout file; after a save the
    // preview shows the report laid out with what was saved.
    void aSaveShowsInThePreview() {
        // Closed so that the only designer is the one the preview opens.
        designer.reset();
        ReportPreview preview(LayoutEngine().layout(twoMemos(), {}), QStringLiteral("Staff"));
        ReportPreview::TemplateEditing editing;
        editing.path = path;
        // After a save the preview lays the report out again through rerun. This one reads the
        // saved file back, so the text check below sees what was written.
        editing.rerun = [this]() -> std::optional<ReportDocument> {
            return LayoutEngine().layout(TemplateXml::read(path).layout, {});
        };
        preview.setTemplateEditing(editing);
        preview.show();
        preview.findChild<QAction*>(QStringLiteral("editAction"))->trigger();
        auto* opened = preview.findChild<ReportDesigner*>();
        QVERIFY(opened);
        QCOMPARE(opened->document().path(), path);

        DesignProperties text;
        text.text = QStringLiteral("Briefing");
        // The edit goes straight through the document rather than the panel, and sets only Memo1's
        // text.
        opened->document().apply(
            DesignEdits::setProperties(opened->document().layout(), {object(QStringLiteral("Memo1"))}, text));
        opened->findChild<QAction*>(QStringLiteral("saveAction"))->trigger();
        // Saving clears the modified state, so the close at the end asks nothing.
        QVERIFY(!opened->document().isModified());
        QVERIFY(ReportPages::texts(preview.document()).contains(QStringLiteral("Briefing")));
        // Two memos and the line: the saved file holds the whole layout, not only the changed
        // memo.
        QCOMPARE(TemplateXml::read(path).layout.pages[0].bands[0].objects.size(), size_t(3));
        opened->close();
    }

    // Bands are added after the last one that prints before their kind, take their options and
    // go again, each one step.
    void bandsComeAndGo() {
        // The layout before any band edit, compared again after three undos.
        const ReportTemplate before = designer->document().layout();
        auto* addMenu = designer->findChild<QMenu*>(QStringLiteral("addBandMenu"));
        // The menu's actions are taken to be in BandKind order, so the enum value picks the
        // MasterData entry.
        addMenu->actions().at(int(BandKind::MasterData))->trigger();
        const std::vector<TemplateBand>& bands = designer->document().layout().pages[0].bands;
        QCOMPARE(bands.size(), size_t(2));
        QCOMPARE(bands[1].kind, BandKind::MasterData);
        // The new band comes after the title band, which prints before master data, and it becomes
        // the current band.
        QCOMPARE(designer->canvas()->currentBand()->band, bands[1].name);

        // Acts on the current band, which is the one just added.
        action("newPagePerRowAction")->trigger();
        QVERIFY(designer->document().layout().pages[0].bands[1].newPagePerRow);

        // A click on the title band's caption makes it the band the menu works on.
        const DesignCanvasMap places(designer->document().layout());
        const DesignCanvasMap::BandPlace* title = places.placeOf({0, QStringLiteral("ReportTitle1")});
        // The canvas map, built from the layout, gives where the title band's caption is drawn.
        // The click lands at 90% of its width.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, pointOf(title->caption, {0.9, 0.5}));
        QCOMPARE(designer->canvas()->currentBand()->band, QStringLiteral("ReportTitle1"));
        // Removes the title band together with its three objects, leaving only the master data
        // band.
        action("removeBandAction")->trigger();
        QCOMPARE(designer->document().layout().pages[0].bands.size(), size_t(1));
        // Add, option and remove are three steps, so three undos bring back the layout as it was.
        QCOMPARE(designer->document().undoStack().count(), 3);
        for (int step = 0; step < 3; ++step)
            action("undoAction")->trigger();
        QCOMPARE(designer->document().layout(), before);
    }

    // The picker lists the report's fields first; the chosen one goes in at the cursor.
    void aFieldGoesIntoTheMemoText() {
        // Supplies the data sets that the memo dialog lists as fields.
        designer->setReportData(employeeData());
        // In the handler, the first top-level item must be the report's data set, and its first
        // child is FullName. The cursor is moved to the end so the field is appended after the
        // existing text.
        auto edited = whenModal<DesignMemoDialog>([](DesignMemoDialog* dialog) {
            auto* fields = dialog->findChild<QTreeWidget*>(QStringLiteral("fieldTree"));
            QCOMPARE(fields->topLevelItem(0)->text(0), QStringLiteral("_EmployeeDataSet"));
            fields->setCurrentItem(fields->topLevelItem(0)->child(0));
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("memoTextEdit"))->moveCursor(QTextCursor::End);
            dialog->findChild<QPushButton*>(QStringLiteral("insertFieldButton"))->click();
            dialog->accept();
        });
        // A double click on a memo opens its text dialog, which the handler fills and accepts.
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("Memo1")));
        QVERIFY(edited->used());
        // The field is written in brackets as the data set name, a dot, then the field name in
        // quotes.
        QCOMPARE(memoOf(*designer, QStringLiteral("Memo1")).text,
                 QStringLiteral("Staff training[_EmployeeDataSet.\"FullName\"]"));
        // The whole dialog edit is one undo step.
        QCOMPARE(designer->document().undoStack().count(), 1);
    }

    // The preview lays the template out as edited, with the report's data; it has no Edit.
    void theLivePreviewShowsTheEditedLayout() {
        // Memo1's text becomes a field reference, so the preview must fill it from the data
        // instead of printing it as written.
        designer->setReportData(employeeData());
        DesignProperties text;
        text.text = QStringLiteral("[_EmployeeDataSet.\"FullName\"]");
        designer->document().apply(DesignEdits::setProperties(designer->document().layout(),
                                                              {object(QStringLiteral("Memo1"))}, text));
        QStringList shown;
        bool editable = true;
        // The handler reads the preview's texts and the state of its Edit action, then rejects the
        // modal preview so the trigger below returns.
        auto previewed = whenModal<ReportPreview>([&](ReportPreview* preview) {
            shown = ReportPages::texts(preview->document());
            editable = preview->findChild<QAction*>(QStringLiteral("editAction"))->isEnabled();
            preview->reject();
        });
        action("livePreviewAction")->trigger();
        QVERIFY(previewed->used());
        // On failure, every shown text is printed, joined with '|'.
        QVERIFY2(shown.contains(QStringLiteral("Ann Smith")), qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY(!editable);
    }

    // A layout with no file prints reads from: Save says why and asks where to save it instead.
    void aLayoutWithoutItsFileIsSavedAs() {
        // An empty path with a reason: the designer has no file to save to and keeps the reason
        // for Save to show.
        designer->start(twoMemos(), {}, QStringLiteral("No layout file is read for this language."));
        const QString chosen = folder.filePath(QStringLiteral("Employee.German.fr3"));
        // Answers every file question with the German file in the temporary folder, so no file
        // dialog opens.
        designer->setFileChooser([&](QWidget*, const QString&) { return chosen; });
        QString said;
        auto told = whenModal<QMessageBox>([&](QMessageBox* box) {
            said = box->text();
            box->accept();
        });
        // Save first shows the reason in a message box, then takes the chosen path and writes the
        // layout there.
        QVERIFY(designer->save());
        QVERIFY(told->used());
        QCOMPARE(said, QStringLiteral("No layout file is read for this language."));
        QCOMPARE(designer->document().path(), chosen);
        // The document now points at the chosen file, and that file reads back as the same layout.
        QCOMPARE(TemplateXml::read(chosen).layout, designer->document().layout());
    }

    void closingWithChangesAsks_data() {
        // answer is the button clicked in the close question. closed and written are what close()
        // and the file should then show.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("save") << int(QMessageBox::Save) << true << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    }

    void closingWithChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        // The file's bytes before the change, used to tell whether the close wrote it.
        const QByteArray before = contentOf(path);
        designer->canvas()->setSelection({object(QStringLiteral("Memo2"))});
        // Deleting Memo2 leaves an unsaved change, so closing has to ask.
        action("deleteAction")->trigger();
        auto asked = whenModal<QMessageBox>(
            [answer](QMessageBox* box) { box->button(QMessageBox::StandardButton(answer))->click(); });
        // QWidget::close returns false when the close is refused, which here happens on Cancel.
        QCOMPARE(designer->close(), closed);
        QVERIFY(asked->used());
        // Only Save writes the file; Discard and Cancel leave its bytes as they were. In the
        // Cancel row the window stays open, and cleanup marks it clean.
        QCOMPARE(contentOf(path) != before, written);
    }

    // Someone else replaced the file meanwhile: the save asks, and only "Yes" overwrites it.
    void aSaveConflictAsks_data() {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("keep theirs") << false;
        QTest::newRow("overwrite") << true;
    }

    void aSaveConflictAsks() {
        QFETCH(bool, overwrite);
        // Writes a different layout over the file after the designer has read it, so the two no
        // longer match.
        QVERIFY(TemplateXml::save(twoMemos(QStringLiteral("Someone else's")), path));
        const QByteArray theirs = contentOf(path);
        designer->canvas()->setSelection({object(QStringLiteral("Memo2"))});
        action("deleteAction")->trigger();
        QString question;
        auto asked = whenModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            box->button(overwrite ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // save returns false when No keeps the other version.
        QCOMPARE(designer->save(), overwrite);
        QVERIFY(asked->used());
        QVERIFY2(question.contains(QStringLiteral("Someone else changed")), qPrintable(question));
        // On No the file keeps their bytes and the deletion stays unsaved. On Yes the file is
        // replaced and the document becomes clean.
        QCOMPARE(contentOf(path) == theirs, !overwrite);
        QCOMPARE(designer->document().isModified(), !overwrite);
    }
};

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
