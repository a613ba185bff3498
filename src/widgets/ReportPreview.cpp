/*
 * Shows a laid-out report in a modal, maximised dialog. A toolbar drives page navigation, zoom,
 * find, the outline, opening and saving prepared reports, export, printing and page setup. Below
 * it, a splitter holds the outline list and a scroll area with one ReportPageView per page.
 * setDocument rebuilds the sheets and outline, re-applies the zoom and returns to the first page.
 * currentPage_ follows the person's scrolling through followScroll, except while navigating_ is
 * set, when the code moves the scroll bar itself and sets the page directly. Search matches are
 * kept in document order and handed to each page view as its own list of boxes.
 */
#include "widgets/ReportPreview.h"

#include "reports/PreparedReportFile.h"
#include "reports/XlsxExporter.h"
#include "widgets/FormTranslator.h"
#include "widgets/ReportDesigner.h"
#include "widgets/ReportPageView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Room around and between the sheets, in screen pixels.
constexpr int pageMargin = 12;

// A file name made from the report's title.
QString fileNameFor(const QString& title) {
    // The title is trimmed, and each path separator, wildcard, quote, angle bracket, pipe or
    // control character becomes an underscore; e.g. "Sales: Q1/Q2" becomes "Sales_ Q1_Q2", and a
    // blank title falls back to "report".
    QString name = title.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("report") : name;
}

// The default file chooser shows an open dialog when the question is for opening and a save dialog
// otherwise; both return an empty string when cancelled.
QString askForFile(QWidget* parent, const ReportPreview::FileQuestion& question) {
    return question.opening ? QFileDialog::getOpenFileName(parent, question.caption, question.suggestedPath,
                                                           question.filter)
                            : QFileDialog::getSaveFileName(parent, question.caption, question.suggestedPath,
                                                           question.filter);
}

// Adds the suffix unless the name already ends with it, ignoring case; e.g. with "pdf",
// "Report.PDF" stays as it is and "Report" becomes "Report.pdf".
QString withSuffix(QString fileName, const QString& suffix) {
    if (!fileName.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        fileName += QLatin1Char('.') + suffix;
    return fileName;
}

} // namespace

// These percentages are what the zoom box lists and what zoomIn and zoomOut step between; stepZoom
// relies on them being in ascending order.
const QList<int>& ReportPreview::zoomSteps() {
    static const QList<int> steps{50, 75, 100, 150, 200};
    return steps;
}

ReportPreview::ReportPreview(ReportDocument document, const QString& title, QWidget* parent)
    : QDialog(parent), document_(std::move(document)), title_(title), chooseFile_(askForFile) {
    setObjectName(QStringLiteral("reportPreview"));
    FormTranslator::keepAsShown(this); // the title is the report's
    setWindowTitle(title);
    setModal(true);
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(toolBar_);
    layout->addWidget(buildFindBar());
    auto* split = new QSplitter(this);
    split->setObjectName(QStringLiteral("previewSplitter"));
    split->addWidget(buildOutline());
    split->addWidget(buildPages());
    split->setStretchFactor(1, 1);
    split->setSizes({200, 1000});
    layout->addWidget(split, 1);

    // The pages and outline are filled only after every widget exists, because fillPages sets the
    // page box, the count label, the find status and the navigation actions, and fillOutline sets
    // the outline action.
    fillPages();
    fillOutline();
    // 100 % does not depend on the viewport's size, which is not final before the dialog is shown.
    // Setting it also selects that entry in the zoom box and scrolls to the first page.
    setZoom(100);
}

ReportPreview::~ReportPreview() = default;

// Adds a toolbar action with its object name and shortcuts, and connects triggered to the slot,
// which may be a member function pointer or a lambda.
template <typename Slot>
QAction* ReportPreview::addToolAction(const char* objectName, const QString& text,
                                      const QList<QKeySequence>& keys, Slot slot) {
    auto* action = toolBar_->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void ReportPreview::buildToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("previewToolBar"));

    firstAction_ = addToolAction("firstPageAction", tr("First"), {Qt::Key_Home}, &ReportPreview::goToFirst);
    previousAction_ =
        addToolAction("previousPageAction", tr("Previous"), {Qt::Key_PageUp}, &ReportPreview::goToPrevious);
    pageBox_ = new QSpinBox(toolBar_);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    // With keyboard tracking off, typing "12" jumps once when editing ends instead of going to
    // page 1 first.
    pageBox_->setKeyboardTracking(false);
    // The box shows 1-based page numbers, while goToPage takes a 0-based index.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int number) { goToPage(number - 1); });
    toolBar_->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(toolBar_);
    pageCountLabel_->setObjectName(QStringLiteral("pageCountLabel"));
    FormTranslator::keepAsShown(pageCountLabel_);
    toolBar_->addWidget(pageCountLabel_);
    nextAction_ = addToolAction("nextPageAction", tr("Next"), {Qt::Key_PageDown}, &ReportPreview::goToNext);
    lastAction_ = addToolAction("lastPageAction", tr("Last"), {Qt::Key_End}, &ReportPreview::goToLast);
    toolBar_->addSeparator();

    zoomBox_ = new QComboBox(toolBar_);
    zoomBox_->setObjectName(QStringLiteral("zoomBox"));
    // The two fitted modes are stored as item data beside the plain percentages, and setZoom
    // receives whichever value the chosen item holds.
    zoomBox_->addItem(tr("Fit width"), fitWidth);
    zoomBox_->addItem(tr("Whole page"), wholePage);
    for (int percent : zoomSteps())
        zoomBox_->addItem(tr("%1 %").arg(percent), percent);
    // The connection uses activated rather than currentIndexChanged, so setting the index from
    // showZoomInBox does not call setZoom again.
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int item) { setZoom(zoomBox_->itemData(item).toInt()); });
    toolBar_->addWidget(zoomBox_);
    addToolAction("zoomOutAction", tr("Zoom out"), {Qt::Key_Minus, QKeySequence::ZoomOut},
                  &ReportPreview::zoomOut);
    addToolAction("zoomInAction", tr("Zoom in"), {Qt::Key_Plus, QKeySequence::ZoomIn},
                  &ReportPreview::zoomIn);
    toolBar_->addSeparator();

    addToolAction("findAction", tr("Find"), {QKeySequence::Find}, &ReportPreview::showFindBar);
    // Checking the action shows or hides the outline list directly; fillOutline sets both the
    // check state and the visibility so that they agree.
    outlineAction_ = addToolAction("outlineAction", tr("Outline"), {},
                                   [this](bool shown) { outlineList_->setVisible(shown); });
    outlineAction_->setCheckable(true);
    toolBar_->addSeparator();
    addToolAction("openAction", tr("Open"), {QKeySequence::Open}, &ReportPreview::openPrepared);
    addToolAction("saveAction", tr("Save"), {QKeySequence::Save}, &ReportPreview::savePrepared);
    buildExportMenu();
    addToolAction("printAction", tr("Print"), {QKeySequence::Print}, &ReportPreview::print);
    addToolAction("pageSetupAction", tr("Page setup"), {}, &ReportPreview::pageSetup);
    // The action stays disabled until setTemplateEditing supplies what editing needs.
    editAction_ = addToolAction("editAction", tr("Edit"), {}, &ReportPreview::editTemplate);
    editAction_->setEnabled(false);
}

QWidget* ReportPreview::buildFindBar() {
    findBar_ = new QWidget(this);
    findBar_->setObjectName(QStringLiteral("findBar"));
    auto* row = new QHBoxLayout(findBar_);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(tr("Find:"), findBar_));
    findEdit_ = new QLineEdit(findBar_);
    findEdit_->setObjectName(QStringLiteral("findEdit"));
    // This filter lets eventFilter turn Enter into find next and Shift+Enter into find previous.
    findEdit_->installEventFilter(this);
    row->addWidget(findEdit_);
    // Tool buttons rather than push buttons: a dialog would make a push button take Enter.
    auto addButton = [&](const QString& text, void (ReportPreview::*slot)()) {
        auto* button = new QToolButton(findBar_);
        button->setText(text);
        connect(button, &QToolButton::clicked, this, slot);
        row->addWidget(button);
    };
    addButton(tr("Previous"), &ReportPreview::findPrevious);
    addButton(tr("Next"), &ReportPreview::findNext);
    findStatus_ = new QLabel(findBar_);
    findStatus_->setObjectName(QStringLiteral("findStatus"));
    FormTranslator::keepAsShown(findStatus_);
    row->addWidget(findStatus_, 1);
    auto* close = new QToolButton(findBar_);
    close->setText(tr("Close"));
    connect(close, &QToolButton::clicked, findBar_, &QWidget::hide);
    row->addWidget(close);
    findBar_->hide();
    return findBar_;
}

QWidget* ReportPreview::buildPages() {
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("pageScrollArea"));
    scrollArea_->setBackgroundRole(QPalette::Dark);
    scrollArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Always there, so fitting the width never makes it come and go.
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // This filter handles viewport resizes for the zooms that depend on the viewport, and
    // Ctrl+wheel zooming.
    scrollArea_->viewport()->installEventFilter(this);

    // When the person scrolls, the current page is updated; scrolls made by the code set
    // navigating_ so that this slot ignores them.
    connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreview::followScroll);
    return scrollArea_;
}

QWidget* ReportPreview::buildOutline() {
    outlineList_ = new QListWidget(this);
    outlineList_->setObjectName(QStringLiteral("outlineList"));
    FormTranslator::keepAsShown(outlineList_); // the report's own titles
    // Both activation and a single click jump to the row, and the row number indexes
    // document_.outline(), which fillOutline lists in the same order.
    connect(outlineList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { goToOutlineEntry(outlineList_->row(item)); });
    connect(outlineList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToOutlineEntry(outlineList_->row(item)); });
    return outlineList_;
}

// The sheets of the current document, one under the other; a label when it has none.
void ReportPreview::fillPages() {
    // Swapping the sheets moves the scroll bar; the page it follows is set below instead.
    const QScopedValueRollback quiet(navigating_, true);
    // Matches refer to the old pages, so the search is reset along with them. Clearing
    // searchedText_ makes the next findNext search again.
    pages_.clear();
    matches_.clear();
    currentMatch_ = -1;
    searchedText_.clear();
    findStatus_->clear();
    if (pageCount() == 0) {
        auto* none = new QLabel(tr("No pages"));
        none->setObjectName(QStringLiteral("noPagesLabel"));
        none->setAlignment(Qt::AlignCenter);
        // The label is made resizable so that it fills the viewport and is centred, whereas the
        // page column keeps its fixed size.
        scrollArea_->setWidgetResizable(true);
        // takeWidget hands back the previous content, so deleting it frees the old sheets together
        // with the views that pages_ held before it was cleared.
        delete scrollArea_->takeWidget();
        scrollArea_->setWidget(none);
    } else {
        auto* sheets = new QWidget;
        sheets->setObjectName(QStringLiteral("pageColumn"));
        auto* column = new QVBoxLayout(sheets);
        column->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
        column->setSpacing(pageMargin);
        // SetFixedSize makes the column take its layout's size hint, so it grows and shrinks with
        // the fixed sizes that setScale gives the page views.
        column->setSizeConstraint(QLayout::SetFixedSize);
        for (int i = 0; i < pageCount(); ++i) {
            auto* page = new ReportPageView(document_, i, sheets);
            page->setObjectName(QStringLiteral("page%1").arg(i + 1));
            column->addWidget(page, 0, Qt::AlignHCenter);
            pages_.push_back(page);
        }
        scrollArea_->setWidgetResizable(false);
        delete scrollArea_->takeWidget();
        scrollArea_->setWidget(sheets);
    }
    // -1 marks that there is no current page, and updateNavigation then disables all four page
    // moves.
    currentPage_ = pageCount() > 0 ? 0 : -1;
    // The range never drops below 1; when there are no pages, the box is disabled instead.
    pageBox_->setRange(1, std::max(1, pageCount()));
    pageBox_->setEnabled(pageCount() > 0);
    pageCountLabel_->setText(tr(" / %1 ").arg(pageCount()));
    updateNavigation();
}

// One line per master row printed; shown beside the pages when there is more than one.
void ReportPreview::fillOutline() {
    outlineList_->clear();
    for (const OutlineEntry& entry : document_.outline())
        outlineList_->addItem(entry.text);
    // The list is shown only when there are two or more entries. With exactly one entry, the
    // action stays enabled but unchecked, so the list can still be opened.
    const bool worthShowing = document_.outline().size() > 1;
    outlineAction_->setEnabled(!document_.outline().empty());
    outlineAction_->setChecked(worthShowing);
    outlineList_->setVisible(worthShowing);
}

void ReportPreview::goToOutlineEntry(int index) {
    if (index < 0 || index >= int(document_.outline().size()) || pages_.empty())
        return;
    const OutlineEntry& entry = document_.outline()[index];
    goToPage(entry.page);
    ReportPageView* page = pages_[currentPage_];
    // entry.top is in page units and is scaled by the page's pixel height over its extent; e.g. a
    // top of 14850 on a page 29700 units tall and drawn 1000 px high lands 500 px below the page's
    // top.
    const int rowTop = page->y() + qRound(entry.top * double(page->height()) / page->extent().height());
    navigating_ = true;
    // The scroll stops half a margin above the row, as goToPage does for a page top, and
    // navigating_ keeps followScroll from picking a page from this scroll.
    scrollArea_->verticalScrollBar()->setValue(rowTop - pageMargin / 2);
    navigating_ = false;
}

// The order matters here: the sheets must exist before applyZoom scales them, and goToPage(0) then
// scrolls using their new sizes.
void ReportPreview::setDocument(ReportDocument document) {
    document_ = std::move(document);
    fillPages();
    fillOutline();
    applyZoom();
    goToPage(0);
}

// An export action is hidden unless its format is listed, so both Excel entries show or hide
// together. The Export button shows whenever the list is not empty.
void ReportPreview::setExportFormats(const QList<ExportFormat>& formats) {
    for (auto& [format, action] : exportActions_)
        action->setVisible(formats.contains(format));
    exportMenuAction_->setVisible(!formats.isEmpty());
}

void ReportPreview::setFileChooser(FileChooser chooser) {
    chooseFile_ = std::move(chooser);
}

void ReportPreview::setPrintChooser(PrintChooser chooser) {
    choosePrint_ = std::move(chooser);
}

// The printer is created on first use at high resolution and then kept, so print and page setup
// reuse the same printer and its settings.
QPrinter& ReportPreview::printer() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void ReportPreview::print() {
    if (pageCount() == 0) {
        QMessageBox::information(this, title_, tr("The report has no pages to print."));
        return;
    }
    QPrinter& target = printer();
    ReportPrinting::Job job;
    // A supplied chooser replaces the standard print question; a false answer ends here with
    // nothing printed.
    const bool chosen = choosePrint_
                            ? choosePrint_(target, job, this)
                            : ReportPrinting::askForJob(target, job, currentPage_, pageCount(), this);
    if (!chosen)
        return;
    // The paper is always overwritten with the choice made in page setup, and that choice may be
    // empty.
    job.paper = chosenPaper_;
    if (!ReportPrinting::print(document_, target, job))
        QMessageBox::warning(this, title_, tr("The printer could not be started."));
}

void ReportPreview::setPageSetup(PageSetup pageSetup) {
    pageSetup_ = std::move(pageSetup);
}

void ReportPreview::pageSetup() {
    // A supplied page setup lays the report out again, and a returned document replaces the shown
    // one, while no result leaves the preview as it is. The printer's own dialog runs only when no
    // page setup is supplied.
    if (pageSetup_) {
        if (std::optional<ReportDocument> laidOut = pageSetup_(this))
            setDocument(std::move(*laidOut));
        return;
    }
    QPrinter& target = printer();
    // The dialog starts from the earlier choice, or else from the first page's paper. paperSize is
    // in hundredths of a millimetre, so 21000 × 29700 becomes 210 × 297 mm.
    if (chosenPaper_)
        target.setPageSize(*chosenPaper_);
    else if (pageCount() > 0)
        target.setPageSize(QPageSize(QSizeF(document_.page(0).paperSize) / 100.0, QPageSize::Millimeter));
    QPageSetupDialog dialog(&target, this);
    if (dialog.exec() == QDialog::Accepted)
        chosenPaper_ = target.pageLayout().pageSize();
}

int ReportPreview::pageCount() const {
    return document_.pageCount();
}

void ReportPreview::goToPage(int index) {
    if (pages_.empty())
        return;
    // The index is clamped, so previous on the first page and next on the last one stay put; e.g.
    // index 7 with 5 pages goes to 4.
    currentPage_ = std::clamp(index, 0, pageCount() - 1);
    navigating_ = true;
    // Activating the layout first gives the page views their positions after a rescale, so y() is
    // current.
    scrollArea_->widget()->layout()->activate();
    // The scroll stops half a margin above the sheet so that its top edge stays visible.
    scrollArea_->verticalScrollBar()->setValue(pages_[currentPage_]->y() - pageMargin / 2);
    navigating_ = false;
    updateNavigation();
}

void ReportPreview::goToFirst() {
    goToPage(0);
}

void ReportPreview::goToPrevious() {
    goToPage(currentPage_ - 1);
}

void ReportPreview::goToNext() {
    goToPage(currentPage_ + 1);
}

void ReportPreview::goToLast() {
    goToPage(pageCount() - 1);
}

// The page taking up most of the view is the current one.
void ReportPreview::followScroll() {
    if (navigating_)
        return;
    // This is the viewport's rectangle in the column's coordinates, so it can be intersected with
    // each page's geometry.
    const QRect view(scrollArea_->widget()->mapFrom(scrollArea_->viewport(), QPoint(0, 0)),
                     scrollArea_->viewport()->size());
    int mostShown = 0;
    for (ReportPageView* page : pages_) {
        const int shown = view.intersected(page->geometry()).height();
        // Strictly greater means the earlier page wins a tie, and when no page is in view
        // currentPage_ keeps its value.
        if (shown > mostShown) {
            mostShown = shown;
            currentPage_ = page->pageIndex();
        }
    }
    updateNavigation();
}

void ReportPreview::updateNavigation() {
    const bool hasPages = currentPage_ >= 0;
    firstAction_->setEnabled(hasPages && currentPage_ > 0);
    previousAction_->setEnabled(hasPages && currentPage_ > 0);
    nextAction_->setEnabled(hasPages && currentPage_ < pageCount() - 1);
    lastAction_->setEnabled(hasPages && currentPage_ < pageCount() - 1);
    if (hasPages) {
        // Signals are blocked so that setting the box does not call goToPage and scroll again.
        const QSignalBlocker quiet(pageBox_);
        pageBox_->setValue(currentPage_ + 1);
    }
}

void ReportPreview::setZoom(int zoom) {
    zoom_ = zoom;
    applyZoom();
    showZoomInBox();
    // Going to the current page again keeps it in view after the sheets change size.
    goToPage(currentPage_);
}

// Page units are hundredths of a millimetre and an inch is 2540 of them, so at 96 logical dpi, 100
// % is about 0.0378 pixels per unit.
double ReportPreview::unitsToPixelsAt100() const {
    return logicalDpiX() / 2540.0;
}

void ReportPreview::applyZoom() {
    if (pages_.empty())
        return;
    QSize largest;
    for (ReportPageView* page : pages_)
        largest = largest.expandedTo(page->extent());
    // The margins around the column are taken out first, and std::max keeps a tiny viewport from
    // giving a zero or negative scale.
    const QSize room = scrollArea_->viewport()->size() - QSize(2 * pageMargin, 2 * pageMargin);
    const double widthScale = double(std::max(1, room.width())) / largest.width();
    const double heightScale = double(std::max(1, room.height())) / largest.height();
    // For a percentage, e.g. 150 at 96 dpi, the scale is 0.0378 × 1.5 ≈ 0.0567 pixels per unit.
    double scale = unitsToPixelsAt100() * zoom_ / 100.0;
    if (zoom_ == fitWidth)
        scale = widthScale;
    else if (zoom_ == wholePage)
        scale = std::min(widthScale, heightScale);
    for (ReportPageView* page : pages_)
        page->setScale(scale);
    // The layout is activated at once so that page positions are current for the scroll that
    // follows.
    scrollArea_->widget()->layout()->activate();
}

// The percentage is measured from the first sheet's actual width, so the fitted modes give one
// too; e.g. a page 21000 units wide drawn 1191 px wide at 96 dpi is 150 %. With no pages, zoom_ is
// returned, or 100 when it is not positive.
int ReportPreview::currentPercent() const {
    if (pages_.empty())
        return zoom_ > 0 ? zoom_ : 100;
    const ReportPageView* page = pages_.front();
    return qRound(100.0 * page->width() / (page->extent().width() * unitsToPixelsAt100()));
}

void ReportPreview::zoomIn() {
    stepZoom(+1);
}

void ReportPreview::zoomOut() {
    stepZoom(-1);
}

// Moves to the next listed percentage above (or below) the size shown now.
void ReportPreview::stepZoom(int direction) {
    const int now = currentPercent();
    const QList<int>& steps = zoomSteps();
    if (direction > 0) {
        // From Fit width showing, say, 118 %, zooming in goes to 150 and zooming out to 100; at
        // exactly 100, in goes to 150 and out to 75. Past either end of the list nothing changes.
        const auto next = std::find_if(steps.begin(), steps.end(), [now](int step) { return step > now; });
        if (next != steps.end())
            setZoom(*next);
    } else {
        const auto next = std::find_if(steps.rbegin(), steps.rend(), [now](int step) { return step < now; });
        if (next != steps.rend())
            setZoom(*next);
    }
}

void ReportPreview::showZoomInBox() {
    // findData gives -1 for a value that is not listed, and that index leaves the box blank.
    zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea_->viewport()) {
        // A percentage does not depend on the viewport's size, so a resize re-applies the zoom
        // only when zoom_ is negative.
        if (event->type() == QEvent::Resize && zoom_ < 0) {
            applyZoom();
        } else if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (wheel->angleDelta().y() != 0)
                    stepZoom(wheel->angleDelta().y() > 0 ? +1 : -1);
                // Ctrl+wheel is consumed even with no vertical movement, so it never scrolls the
                // pages, and each event moves one step whatever its size.
                return true;
            }
        }
    } else if (watched == findEdit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            // Enter is consumed here, so the line edit never receives it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::showFindBar() {
    findBar_->show();
    findEdit_->setFocus();
    // Selecting the old text lets new typing replace it.
    findEdit_->selectAll();
}

void ReportPreview::find(const QString& text) {
    findEdit_->setText(text);
    // The text is recorded as searched even when it is empty, so findNext with an empty box does
    // not search again.
    searchedText_ = text;
    matches_.clear();
    currentMatch_ = -1;
    for (int p = 0; p < pageCount() && !text.isEmpty(); ++p) {
        for (const PageItem& item : document_.page(p).items) {
            const auto* textItem = std::get_if<TextItem>(&item);
            if (!textItem)
                continue;
            // Each box comes from the item's font metrics: its left is the baseline x plus the
            // width of the text before the match, and its top is one ascent above the baseline.
            const QFontMetricsF metrics(textItem->font.toQFont());
            for (const TextLine& line : textItem->lines) {
                for (int at = line.text.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                     at = line.text.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
                    const double left = line.baseline.x() + metrics.horizontalAdvance(line.text.left(at));
                    const double width = metrics.horizontalAdvance(line.text.mid(at, text.size()));
                    matches_.push_back({p, QRectF(left, line.baseline.y() - metrics.ascent(), width,
                                                  metrics.ascent() + metrics.descent())});
                }
            }
        }
    }
    if (matches_.empty()) {
        // Empty text clears the status. markMatches still runs so that the highlights from the
        // previous search go away.
        findStatus_->setText(text.isEmpty() ? QString() : tr("Not found"));
        markMatches();
        return;
    }
    // The search starts from the first match on or after the current page, and wraps to the first
    // match when there is none.
    const auto fromHere = std::find_if(matches_.begin(), matches_.end(),
                                       [this](const TextMatch& match) { return match.page >= currentPage_; });
    selectMatch(fromHere == matches_.end() ? 0 : int(fromHere - matches_.begin()));
}

void ReportPreview::findNext() {
    // A changed edit runs a new search instead of stepping. Otherwise the index wraps, e.g. from
    // the last of 5 matches back to 0.
    if (findEdit_->text() != searchedText_)
        find(findEdit_->text());
    else if (!matches_.empty())
        selectMatch((currentMatch_ + 1) % int(matches_.size()));
}

// Adding the count before the modulo keeps the index from going negative; e.g. from 0 of 5 matches
// it becomes (0 + 5 - 1) % 5 = 4.
void ReportPreview::findPrevious() {
    if (findEdit_->text() != searchedText_)
        find(findEdit_->text());
    else if (!matches_.empty())
        selectMatch((currentMatch_ + int(matches_.size()) - 1) % int(matches_.size()));
}

void ReportPreview::selectMatch(int index) {
    currentMatch_ = index;
    findStatus_->setText(tr("%1 of %2").arg(index + 1).arg(matches_.size()));
    markMatches();

    const TextMatch& match = matches_[index];
    ReportPageView* page = pages_[match.page];
    // Counting the earlier matches on the same page gives this match's position in that page's own
    // highlight list, which markMatches builds in the same order.
    int onPage = 0;
    for (int i = 0; i < index; ++i)
        onPage += matches_[i].page == match.page ? 1 : 0;
    // The highlight's centre is moved from page coordinates into column coordinates, and
    // ensureVisible scrolls to it with 80 pixels of room around it.
    const QPoint centre = page->geometry().topLeft() + page->highlightRect(onPage).center();
    // The current page is set directly because followScroll is kept quiet during this scroll.
    currentPage_ = match.page;
    navigating_ = true;
    scrollArea_->ensureVisible(centre.x(), centre.y(), 80, 80);
    navigating_ = false;
    updateNavigation();
}

// Every page gets a list, empty when it has no matches, so the highlights from an earlier search
// are cleared. current is the current match's position in that list, or -1.
void ReportPreview::markMatches() {
    for (ReportPageView* page : pages_) {
        QList<QRectF> boxes;
        int current = -1;
        for (int i = 0; i < int(matches_.size()); ++i) {
            if (matches_[i].page != page->pageIndex())
                continue;
            if (i == currentMatch_)
                current = int(boxes.size());
            boxes.append(matches_[i].box);
        }
        page->setHighlights(boxes, current);
    }
}

// The path is in the documents folder and named from the report title; e.g. "Sales: Q1" with "pdf"
// gives "Sales_ Q1.pdf" there.
QString ReportPreview::suggestedPath(const QString& suffix) const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(fileNameFor(title_) + QLatin1Char('.') + suffix);
}

void ReportPreview::savePrepared() {
    const QString suffix = QString(PreparedReportFile::fileSuffix);
    const QString chosen = chooseFile_(this, {false, tr("Save the report"), suggestedPath(suffix),
                                              tr("Prepared reports (*.%1)").arg(suffix)});
    if (chosen.isEmpty())
        return;
    QString error;
    // The suffix is added when the chooser's answer lacks it, so the file matches the filter that
    // openPrepared uses.
    if (!PreparedReportFile::save(document_, withSuffix(chosen, suffix), &error))
        QMessageBox::warning(this, windowTitle(), tr("The report could not be saved.\n%1").arg(error));
}

void ReportPreview::openPrepared() {
    const QString suffix = QString(PreparedReportFile::fileSuffix);
    // Opening starts in the folder of the suggested save path.
    const QString chosen =
        chooseFile_(this, {true, tr("Open a saved report"), QFileInfo(suggestedPath(suffix)).path(),
                           tr("Prepared reports (*.%1)").arg(suffix)});
    if (chosen.isEmpty())
        return;
    QString error;
    std::optional<ReportDocument> opened = PreparedReportFile::open(chosen, &error);
    if (!opened) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    // The window takes the file's name as its title, while title_ stays unchanged, so suggested
    // file names still come from the report's title.
    setWindowTitle(QFileInfo(chosen).completeBaseName());
    setDocument(std::move(*opened));
}

// One entry per format, shown for the formats the caller allows.
void ReportPreview::buildExportMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("exportMenu"));
    struct Entry {
        const char* name;
        QString text;
        ExportFormat format;
        bool dataOnly;
    };
    const Entry entries[] = {
        {"exportPdfAction", tr("PDF file..."), ExportFormat::Pdf, false},
        {"exportRtfAction", tr("Rich text file (RTF)..."), ExportFormat::Rtf, false},
        {"exportXlsxAction", tr("Excel workbook..."), ExportFormat::Xlsx, false},
        {"exportXlsxDataAction", tr("Excel workbook, data only..."), ExportFormat::Xlsx, true},
    };
    for (const Entry& entry : entries) {
        QAction* action = menu->addAction(entry.text);
        action->setObjectName(QLatin1String(entry.name));
        // Each action stays hidden until setExportFormats lists its format.
        action->setVisible(false);
        connect(action, &QAction::triggered, this,
                [this, format = entry.format, dataOnly = entry.dataOnly] { exportTo(format, dataOnly); });
        exportActions_.emplace_back(entry.format, action);
    }
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(QStringLiteral("exportButton"));
    button->setText(tr("Export"));
    button->setMenu(menu);
    // InstantPopup opens the menu on any press, since the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    exportMenuAction_ = toolBar_->addWidget(button);
    exportMenuAction_->setObjectName(QStringLiteral("exportMenuAction"));
    // The whole Export button stays hidden until setExportFormats receives a non-empty list.
    exportMenuAction_->setVisible(false);
}

void ReportPreview::exportTo(ExportFormat format, bool dataOnly) {
    const QString suffix = exportSuffix(format);
    const QString chosen =
        chooseFile_(this, {false, tr("Export the report"), suggestedPath(suffix), exportFilterText(format)});
    if (chosen.isEmpty())
        return;
    const QString fileName = withSuffix(chosen, suffix);
    // The data-only entry always builds an Excel exporter with its option set, and the other
    // entries take the exporter that exporterFor gives for their format.
    const std::unique_ptr<ReportExporter> exporter =
        dataOnly ? std::make_unique<XlsxExporter>(XlsxOptions{true}) : exporterFor(format);

    // The progress runs from 0 to the page count, and the dialog appears only when the export
    // takes longer than half a second.
    QProgressDialog progress(tr("Exporting the report..."), tr("Stop"), 0, pageCount(), this);
    progress.setObjectName(QStringLiteral("exportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    ExportProgress steps;
    // This is called after each page is done: it moves the bar, processes events so that Stop can
    // be pressed, and returns false once Stop has been pressed.
    steps.pageDone = [&progress](int done, int) {
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    QString error;
    const bool written = exporter->write(document_, fileName, steps, &error);
    progress.reset();
    // A stopped export shows no warning, while any other failure shows the exporter's error.
    if (!written && !progress.wasCanceled())
        QMessageBox::warning(this, windowTitle(), tr("The report could not be saved.\n%1").arg(error));
}

void ReportPreview::setTemplateEditing(TemplateEditing editing) {
    editing_ = std::move(editing);
    editAction_->setEnabled(true);
}

void ReportPreview::editTemplate() {
    if (!editing_)
        return;
    // The designer is parented to the preview but shown as its own application-modal window, and
    // it is deleted when closed.
    auto* designer = new ReportDesigner(this);
    designer->setWindowFlag(Qt::Window);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->setWindowModality(Qt::ApplicationModal);
    // An existing file is opened. Otherwise the designer starts on the given layout, with the path
    // that Save should write and any reason there is none.
    if (!editing_->path.isEmpty() && QFileInfo::exists(editing_->path)) {
        if (!designer->open(editing_->path)) {
            // When the file does not open, editing ends here; open has already told the person
            // why.
            delete designer;
            return;
        }
    } else {
        designer->start(editing_->startLayout, editing_->path, editing_->noFileReason);
    }
    designer->setReportData(editing_->data);
    // After each save, the report runs again when a rerun is given, and a produced document
    // replaces the preview's, which then returns to the first page.
    connect(designer, &ReportDesigner::saved, this, [this] {
        if (!editing_->rerun)
            return;
        if (std::optional<ReportDocument> again = editing_->rerun())
            setDocument(std::move(*again));
    });
    designer->show();
}
