/*
 * A main window for editing a report layout held in document_. The canvas tracks the selection and
 * the current band, and a docked panel edits the first selected object. Menu and toolbar actions
 * build DesignEdits or DesignBandEdits changes from the current layout and pass them to
 * document_.apply; undo and redo work on the document's undo stack. layoutChanged and selection
 * changes refresh the actions and properties, and the stack's clean state drives the title's
 * modified mark. Optional report data feeds the memo field list and the live preview.
 */
#include "widgets/ReportDesigner.h"

#include "reports/DesignBandEdits.h"
#include "reports/DesignClipboard.h"
#include "reports/DesignFields.h"
#include "reports/DesignUnits.h"
#include "widgets/DesignCanvas.h"
#include "widgets/DesignMemoDialog.h"
#include "widgets/DesignPropertyPanel.h"
#include "widgets/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QToolBar>

namespace {

// The template's objects in canvas space are a few hundred millimetres across: new ones start
// small, near the band's top-left corner.
TemplateBox newObjectBox(DesignEdits::ObjectKind kind) {
    // Each kind starts from a fixed box. The default branch covers Rectangle and Picture, the
    // remaining kinds this file's Insert menu adds.
    switch (kind) {
    case DesignEdits::ObjectKind::Line:
        return {500, 200, 5000, 0};
    case DesignEdits::ObjectKind::Memo:
        return {500, 100, 4000, 500};
    default:
        return {500, 100, 2500, 2500};
    }
}

} // namespace

// The default chooser is a save-file dialog for .fr3 files; setFileChooser replaces it.
ReportDesigner::ReportDesigner(QWidget* parent)
    : QMainWindow(parent), canvas_(new DesignCanvas(document_, this)),
      chooseFile_([](QWidget* parent, const QString& suggested) {
          return QFileDialog::getSaveFileName(parent, tr("Save layout as"), suggested,
                                              tr("Report layouts (*.fr3)"));
      }) {
    setObjectName(QStringLiteral("ReportDesigner"));
    setCentralWidget(canvas_);
    properties_ = new DesignPropertyPanel(this);
    auto* dock = new QDockWidget(tr("Properties"), this);
    dock->setObjectName(QStringLiteral("propertiesDock"));
    dock->setWidget(properties_);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // Actions are built before updateActions runs, because it reads undoAction_, redoAction_ and
    // selectionActions_.
    buildActions();

    connect(canvas_, &DesignCanvas::selectionChanged, this, &ReportDesigner::updateActions);
    connect(canvas_, &DesignCanvas::memoActivated, this, &ReportDesigner::editMemoText);
    connect(&document_, &DesignDocument::layoutChanged, this, &ReportDesigner::updateActions);
    connect(&document_.undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    // Properties chosen in the panel apply to the whole selection.
    connect(properties_, &DesignPropertyPanel::propertiesChosen, this,
            [this](const DesignProperties& chosen) {
                document_.apply(DesignEdits::setProperties(document_.layout(), canvas_->selection(), chosen));
            });
    // A box chosen in the panel moves only the first selected object, recorded under the name
    // "Position".
    connect(properties_, &DesignPropertyPanel::boxChosen, this, [this](const TemplateBox& box) {
        if (!canvas_->selection().empty())
            document_.apply(DesignEdits::place(document_.layout(), {canvas_->selection().front()}, {box},
                                               tr("Position")));
    });
    resize(1100, 800);
    updateActions();
    updateTitle();
}

ReportDesigner::~ReportDesigner() = default;

// Each action is also added to the window, so its window-wide shortcut works while its menu is
// closed. The qualified call is needed because this member hides QWidget::addAction.
template <typename Slot>
QAction* ReportDesigner::addAction(QMenu* menu, const char* objectName, const QString& text,
                                   const QList<QKeySequence>& keys, Slot slot) {
    auto* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    QMainWindow::addAction(action);
    return action;
}

void ReportDesigner::buildActions() {
    toolBar_ = addToolBar(tr("Designer"));
    toolBar_->setObjectName(QStringLiteral("designerToolBar"));

    QMenu* file = menuBar()->addMenu(tr("&File"));
    toolBar_->addAction(
        addAction(file, "saveAction", tr("Save"), {QKeySequence::Save}, &ReportDesigner::save));
    addAction(file, "saveAsAction", tr("Save as..."), {}, &ReportDesigner::saveAs);
    toolBar_->addAction(
        addAction(file, "livePreviewAction", tr("Preview"), {}, &ReportDesigner::showLivePreview));
    file->addSeparator();
    addAction(file, "closeAction", tr("Close"), {}, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undoAction_ = addAction(edit, "undoAction", tr("Undo"), {QKeySequence::Undo},
                            [this] { document_.undoStack().undo(); });
    redoAction_ =
        addAction(edit, "redoAction", tr("Redo"),
                  {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                  [this] { document_.undoStack().redo(); });
    // Undo and redo follow these signals between updateActions calls.
    connect(&document_.undoStack(), &QUndoStack::canUndoChanged, undoAction_, &QAction::setEnabled);
    connect(&document_.undoStack(), &QUndoStack::canRedoChanged, redoAction_, &QAction::setEnabled);
    toolBar_->addAction(undoAction_);
    toolBar_->addAction(redoAction_);
    edit->addSeparator();
    // selectionActions_ holds every action that needs a selection; updateActions enables them only
    // while one exists. Paste is left out, since it needs a current band instead.
    selectionActions_.push_back(
        addAction(edit, "cutAction", tr("Cut"), {QKeySequence::Cut}, &ReportDesigner::cut));
    selectionActions_.push_back(
        addAction(edit, "copyAction", tr("Copy"), {QKeySequence::Copy}, &ReportDesigner::copy));
    addAction(edit, "pasteAction", tr("Paste"), {QKeySequence::Paste}, &ReportDesigner::paste);
    selectionActions_.push_back(addAction(edit, "deleteAction", tr("Delete"), {QKeySequence::Delete},
                                          &ReportDesigner::deleteSelection));
    selectionActions_.push_back(addAction(edit, "editTextAction", tr("Edit text..."), {}, [this] {
        if (!canvas_->selection().empty())
            editMemoText(canvas_->selection().front());
    }));

    QMenu* insert = menuBar()->addMenu(tr("&Insert"));
    toolBar_->addSeparator();
    using Kind = DesignEdits::ObjectKind;
    toolBar_->addAction(
        addAction(insert, "addMemoAction", tr("Memo"), {}, [this] { addObject(Kind::Memo); }));
    toolBar_->addAction(
        addAction(insert, "addLineAction", tr("Line"), {}, [this] { addObject(Kind::Line); }));
    toolBar_->addAction(
        addAction(insert, "addRectangleAction", tr("Rectangle"), {}, [this] { addObject(Kind::Rectangle); }));
    toolBar_->addAction(
        addAction(insert, "addPictureAction", tr("Picture"), {}, [this] { addObject(Kind::Picture); }));
    buildArrangeMenu();
    buildBandMenu();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Each step multiplies the zoom by 5/4 or 4/5, for example 100 to 125 and back. Actual size
    // sets it to 100.
    addAction(view, "zoomInAction", tr("Zoom in"), {QKeySequence::ZoomIn},
              [this] { canvas_->setZoom(canvas_->zoom() * 5 / 4); });
    addAction(view, "zoomOutAction", tr("Zoom out"), {QKeySequence::ZoomOut},
              [this] { canvas_->setZoom(canvas_->zoom() * 4 / 5); });
    addAction(view, "actualSizeAction", tr("Actual size"), {}, [this] { canvas_->setZoom(100); });
}

void ReportDesigner::buildArrangeMenu() {
    QMenu* arrange = menuBar()->addMenu(tr("&Arrange"));
    using Alignment = DesignArrange::Alignment;
    // Builds one slot per alignment, each aligning the whole selection.
    const auto align = [this](Alignment alignment) {
        return [this, alignment] {
            document_.apply(DesignEdits::align(document_.layout(), canvas_->selection(), alignment));
        };
    };
    selectionActions_.push_back(
        addAction(arrange, "alignLeftAction", tr("Align left edges"), {}, align(Alignment::Left)));
    selectionActions_.push_back(
        addAction(arrange, "alignRightAction", tr("Align right edges"), {}, align(Alignment::Right)));
    selectionActions_.push_back(
        addAction(arrange, "alignTopAction", tr("Align top edges"), {}, align(Alignment::Top)));
    selectionActions_.push_back(
        addAction(arrange, "alignBottomAction", tr("Align bottom edges"), {}, align(Alignment::Bottom)));
    selectionActions_.push_back(addAction(arrange, "alignHorizontalCentresAction",
                                          tr("Centre on one vertical line"), {},
                                          align(Alignment::HorizontalCentres)));
    selectionActions_.push_back(addAction(arrange, "alignVerticalCentresAction",
                                          tr("Centre on one horizontal line"), {},
                                          align(Alignment::VerticalCentres)));
    arrange->addSeparator();
    using Size = DesignArrange::Size;
    const auto sameSize = [this](Size size) {
        return [this, size] {
            document_.apply(DesignEdits::sameSize(document_.layout(), canvas_->selection(), size));
        };
    };
    selectionActions_.push_back(
        addAction(arrange, "sameWidthAction", tr("Same width"), {}, sameSize(Size::Width)));
    selectionActions_.push_back(
        addAction(arrange, "sameHeightAction", tr("Same height"), {}, sameSize(Size::Height)));
    selectionActions_.push_back(
        addAction(arrange, "sameSizeAction", tr("Same size"), {}, sameSize(Size::Both)));
}

void ReportDesigner::buildBandMenu() {
    QMenu* bands = menuBar()->addMenu(tr("&Band"));
    QMenu* add = bands->addMenu(tr("Add band"));
    add->setObjectName(QStringLiteral("addBandMenu"));
    QMenu* kind = bands->addMenu(tr("Band kind"));
    kind->setObjectName(QStringLiteral("bandKindMenu"));
    // Each kind gets two entries. "Add band" adds a band of that kind on the current band's page,
    // or on page 0 when no band is current, and makes it current if the change applies. "Band
    // kind" changes the current band's kind.
    for (BandKind each : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::Header, BandKind::MasterData,
                          BandKind::DetailData, BandKind::SubDetailData, BandKind::Summary}) {
        connect(add->addAction(DesignNames::prefixOf(each)), &QAction::triggered, this, [this, each] {
            const auto band = canvas_->currentBand();
            DesignBandEdits::BandOptions options;
            options.kind = each;
            const DesignBandEdits::Addition added =
                DesignBandEdits::add(document_.layout(), band ? band->page : 0, options);
            if (document_.apply(added.change))
                canvas_->setCurrentBand(added.band);
        });
        connect(kind->addAction(DesignNames::prefixOf(each)), &QAction::triggered, this, [this, each] {
            editBandOptions([each](DesignBandEdits::BandOptions& options) { options.kind = each; });
        });
    }
    addAction(bands, "removeBandAction", tr("Remove band"), {}, &ReportDesigner::removeBand);
    addAction(bands, "bandHeightAction", tr("Band height..."), {}, &ReportDesigner::editBandHeight);
    // Makes a checkable action that writes one option through a pointer to member. The action and
    // its flag are kept so showBandOptions can tick it.
    const auto option = [this, bands](const char* name, const QString& text,
                                      bool DesignBandEdits::BandOptions::*flag) {
        QAction* action = addAction(bands, name, text, {}, [this, flag](bool on) {
            editBandOptions([flag, on](DesignBandEdits::BandOptions& options) { options.*flag = on; });
        });
        action->setCheckable(true);
        bandOptionActions_.push_back({action, flag});
    };
    option("newPagePerRowAction", tr("New page per row"), &DesignBandEdits::BandOptions::newPagePerRow);
    option("printIfDetailEmptyAction", tr("Print if detail empty"),
           &DesignBandEdits::BandOptions::printIfDetailEmpty);
    option("notOnFirstPageAction", tr("Not on first page"), &DesignBandEdits::BandOptions::notOnFirstPage);
    // Ticks are refreshed each time the menu opens, because the current band can change in
    // between.
    connect(bands, &QMenu::aboutToShow, this, &ReportDesigner::showBandOptions);
}

void ReportDesigner::showBandOptions() {
    const auto ref = canvas_->currentBand();
    // With no current band, or a reference that no longer resolves, every option shows unticked.
    const TemplateBand* band = ref ? DesignAddress::band(document_.layout(), *ref) : nullptr;
    for (const auto& [action, flag] : bandOptionActions_)
        action->setChecked(band && DesignBandEdits::optionsOf(*band).*flag);
}

// Reads all of the current band's options, lets edit change some, then applies the whole set as
// one change. Without a band, nothing happens.
void ReportDesigner::editBandOptions(const std::function<void(DesignBandEdits::BandOptions&)>& edit) {
    const auto ref = canvas_->currentBand();
    const TemplateBand* band = ref ? DesignAddress::band(document_.layout(), *ref) : nullptr;
    if (!band)
        return;
    DesignBandEdits::BandOptions options = DesignBandEdits::optionsOf(*band);
    edit(options);
    document_.apply(DesignBandEdits::change(document_.layout(), *ref, options));
}

void ReportDesigner::editBandHeight() {
    const auto ref = canvas_->currentBand();
    const TemplateBand* band = ref ? DesignAddress::band(document_.layout(), *ref) : nullptr;
    if (!band)
        return;
    bool ok = false;
    // The dialog works in millimetres from 0 to 1000 with 2 decimals, converted from and back to
    // layout units through DesignUnits. Cancel leaves ok false.
    const double millimetres =
        QInputDialog::getDouble(this, tr("Band height"), tr("Height of %1 (mm)").arg(band->name),
                                DesignUnits::toMillimetres(band->height), 0, 1000, 2, &ok);
    if (ok)
        editBandOptions([millimetres](DesignBandEdits::BandOptions& options) {
            options.height = DesignUnits::fromMillimetres(millimetres);
        });
}

void ReportDesigner::removeBand() {
    if (const auto band = canvas_->currentBand())
        document_.apply(DesignBandEdits::remove(document_.layout(), *band));
}

bool ReportDesigner::open(const QString& path) {
    QString error;
    if (!document_.open(path, &error)) {
        QMessageBox::warning(this, tr("Report designer"), error);
        return false;
    }
    // The layout now has a file, so the reason for choosing one is no longer shown.
    noFileReason_.clear();
    updateTitle();
    return true;
}

// Starts from a layout held in memory. With an empty path, noFileReason is shown on the first Save
// before the file chooser opens.
void ReportDesigner::start(const ReportTemplate& layout, const QString& path, const QString& noFileReason) {
    document_.reset(layout, path);
    noFileReason_ = noFileReason;
    updateTitle();
}

void ReportDesigner::setReportData(ReportData data) {
    data_ = std::move(data);
}

void ReportDesigner::setFileChooser(std::function<QString(QWidget*, const QString&)> chooser) {
    chooseFile_ = std::move(chooser);
}

void ReportDesigner::updateTitle() {
    const QString file =
        document_.path().isEmpty() ? tr("(no file)") : QFileInfo(document_.path()).fileName();
    // Qt shows the [*] placeholder only while setWindowModified is true.
    setWindowTitle(tr("Report designer - %1[*]").arg(file));
    setWindowModified(document_.isModified());
}

void ReportDesigner::updateActions() {
    const std::vector<DesignObjectRef>& selection = canvas_->selection();
    // Picture sources are reread from the layout's data sets on every update.
    properties_->setPictureSources(document_.layout().dataSets);
    for (QAction* action : selectionActions_)
        action->setEnabled(!selection.empty());
    undoAction_->setEnabled(document_.undoStack().canUndo());
    redoAction_->setEnabled(document_.undoStack().canRedo());
    properties_->showObject(selection.empty() ? nullptr
                                              : DesignAddress::object(document_.layout(), selection.front()));
    updateTitle();
}

// With no path, the window explains why a file must be chosen (if a reason was given) and falls
// through to Save as. A ChangedOnDisk result asks before forcing with save(true), and No is the
// default answer.
bool ReportDesigner::save() {
    if (document_.path().isEmpty()) {
        if (!noFileReason_.isEmpty())
            QMessageBox::information(this, windowTitle(), noFileReason_);
        return saveAs();
    }
    DesignDocument::SaveResult result = document_.save();
    if (result.outcome == DesignDocument::SaveOutcome::ChangedOnDisk) {
        const auto answer = QMessageBox::question(this, windowTitle(),
                                                  tr("Someone else changed the layout \"%1\" since you "
                                                     "opened it. Replace their version with yours?")
                                                      .arg(document_.path()),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        result = document_.save(true);
    }
    return finishSave(result);
}

bool ReportDesigner::saveAs() {
    // The current path is suggested. An empty answer means the chooser was cancelled, so the
    // method returns false without a message.
    const QString path = chooseFile_(this, document_.path());
    if (path.isEmpty())
        return false;
    return finishSave(document_.saveAs(path));
}

bool ReportDesigner::finishSave(DesignDocument::SaveResult result) {
    // Any outcome other than Saved warns and returns false, leaving noFileReason and the title as
    // they were.
    if (result.outcome != DesignDocument::SaveOutcome::Saved) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("The layout was not saved; the file keeps its earlier content.\n%1").arg(result.message));
        return false;
    }
    noFileReason_.clear();
    updateTitle();
    // saved carries the path actually written, emitted only after success.
    emit saved(document_.path());
    return true;
}

void ReportDesigner::closeEvent(QCloseEvent* event) {
    // An unmodified layout closes at once. Cancel, or Save followed by a failed save, keeps the
    // window open; Discard closes it.
    if (!document_.isModified())
        return event->accept();
    const auto answer = QMessageBox::question(this, windowTitle(), tr("Save the changes to the layout?"),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save()))
        return event->ignore();
    event->accept();
}

void ReportDesigner::copy() {
    if (!canvas_->selection().empty())
        QApplication::clipboard()->setMimeData(
            DesignClipboard::mimeData(document_.layout(), canvas_->selection()));
}

void ReportDesigner::cut() {
    // copy skips an empty selection, then remove is applied with the same selection.
    copy();
    deleteSelection();
}

void ReportDesigner::paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const auto band = canvas_->currentBand();
    // Paste needs a current band and clipboard data that DesignClipboard accepts. If parsing
    // fails, a warning shows the error.
    if (!band || !DesignClipboard::canPaste(data))
        return;
    QString error;
    auto objects = DesignClipboard::objects(data->data(DesignClipboard::mimeType), &error);
    if (!objects) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The clipboard holds nothing to paste here.\n%1").arg(error));
        return;
    }
    DesignEdits::Addition added = DesignEdits::paste(document_.layout(), *band, std::move(*objects));
    // The pasted objects become the selection only when the change applies.
    if (document_.apply(std::move(added.change)))
        canvas_->setSelection(added.objects);
}

void ReportDesigner::deleteSelection() {
    document_.apply(DesignEdits::remove(document_.layout(), canvas_->selection()));
}

void ReportDesigner::addObject(DesignEdits::ObjectKind kind) {
    const auto band = canvas_->currentBand();
    if (!band)
        return;
    DesignEdits::Addition added = DesignEdits::add(document_.layout(), *band, kind, newObjectBox(kind));
    if (document_.apply(std::move(added.change)))
        canvas_->setSelection(added.objects);
}

void ReportDesigner::editMemoText(const DesignObjectRef& ref) {
    const TemplateObject* object = DesignAddress::object(document_.layout(), ref);
    // Only memos open the dialog; other objects and unresolved references are ignored. Fields come
    // from the report data when set, and otherwise from the layout.
    const auto* memo = object ? std::get_if<TemplateMemo>(object) : nullptr;
    if (!memo)
        return;
    DesignMemoDialog dialog(
        memo->text, data_ ? DesignFields::list(*data_) : DesignFields::list(document_.layout()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new text is applied to this memo alone, by reference.
    DesignProperties text;
    text.text = dialog.text();
    document_.apply(DesignEdits::setProperties(document_.layout(), {ref}, text));
}

void ReportDesigner::showLivePreview() {
    LayoutOptions options;
    // The preview is dated today and uses empty report data when none was set; it runs modally.
    options.today = QDate::currentDate();
    ReportPreview preview(document_.preview(data_.value_or(ReportData()), options), windowTitle(), this);
    preview.exec();
}
