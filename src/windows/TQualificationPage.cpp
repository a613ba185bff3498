/*
 * Implements the base of the qualification result pages. build() lays out a filter line with the
 * department pick box, the subclass's own filters from addFilters() and four right-aligned
 * buttons, then the ResultGrid and a note label. showRows() checks the user's right and calls the
 * subclass's read() under ActionGuard, keeping the returned store in rows_ or clearing it on
 * failure. Export, options and record opening all work from rows_ and the grid that read() filled.
 */
#include "windows/TQualificationPage.h"

#include "domain/DatabaseProperties.h"
#include "domain/QualificationAccess.h"
#include "domain/SearchRecord.h"
#include "domain/TTrainingDataModule.h"
#include "exchange/ExportTable.h"
#include "lookups/Pickers.h"
#include "widgets/ActionGuard.h"
#include "widgets/GridPrintJob.h"
#include "widgets/ResultGrid.h"
#include "windows/TExportWizard.h"
#include "windows/TQualificationOptionsDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TQualificationPage::TQualificationPage(TTrainingDataModule* module, Pickers* pickers,
                                       const SignedInUser& user, const QString& objectName,
                                       const QString& title, QWidget* parent)
    : QWidget(parent), module_(module), pickers_(pickers), user_(user), title_(title) {
    // Set here because build() later derives the grid's object name from objectName().
    setObjectName(objectName);
}

void TQualificationPage::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FilterPanel"));
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(6, 6, 6, 6);
    // Created before addFilters() so the department box always comes first in the line.
    departmentBox_ = addPickBox(line, QStringLiteral("Department"), QStringLiteral("DepartmentBox"),
                                [this] { return pickers_->PickDepartment(); });
    addFilters(line);
    line->addStretch(1);
    // Must be assigned after the stretch and before the addButton() calls: addButton() appends to
    // buttons_, so the buttons land at the right end.
    buttons_ = line;
    optionsButton_ = addButton(QStringLiteral("Options..."), QStringLiteral("OptionsButton"));
    printButton_ = addButton(QStringLiteral("Print"), QStringLiteral("PrintButton"));
    exportButton_ = addButton(QStringLiteral("Export"), QStringLiteral("ExportButton"));
    showButton_ = addButton(QStringLiteral("Show"), QStringLiteral("ShowButton"));
    showButton_->setDefault(true);
    connect(optionsButton_, &QPushButton::clicked, this, &TQualificationPage::editOptions);
    connect(printButton_, &QPushButton::clicked, this, &TQualificationPage::printResult);
    connect(exportButton_, &QPushButton::clicked, this, &TQualificationPage::exportResult);
    connect(showButton_, &QPushButton::clicked, this, &TQualificationPage::showRows);
    layout->addWidget(panel);

    // The grid's name follows the page's, so a page named "RecertificationDuePage" gets a grid
    // named "RecertificationDuePageGrid".
    grid_ = new ResultGrid(this);
    grid_->setObjectName(objectName() + QStringLiteral("Grid"));
    // Stretch factor 1 gives the grid all spare height; the filter panel and note keep their
    // natural size.
    layout->addWidget(grid_, 1);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("NoteLabel"));
    note_->setContentsMargins(6, 3, 6, 3);
    note_->setWordWrap(true);
    layout->addWidget(note_);
}

QLineEdit* TQualificationPage::addPickBox(QHBoxLayout* line, const QString& label, const QString& objectName,
                                          std::function<QString()> pick) {
    auto* caption = new QLabel(label, this);
    caption->setObjectName(objectName + QStringLiteral("Label"));
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    box->setMinimumWidth(80);
    caption->setBuddy(box);
    // Pressing Return in any pick box reads the rows again, the same as pressing Show.
    connect(box, &QLineEdit::returnPressed, this, &TQualificationPage::showRows);
    auto* button = new QPushButton(QStringLiteral("?"), this);
    button->setObjectName(objectName + QStringLiteral("Pick"));
    button->setFixedWidth(22);
    button->setToolTip(tr("Pick from a list"));
    // pick is captured by value so the picker function outlives this call; box is a child of the
    // page, so it lives as long as the connection.
    connect(button, &QPushButton::clicked, this, [this, box, pick] {
        ActionGuard::run(this, [&] {
            const QString picked = pick();
            // An empty pick, such as a cancelled picker, leaves whatever the user already typed.
            if (!picked.isEmpty())
                box->setText(picked);
        });
    });
    line->addWidget(caption);
    line->addWidget(box);
    line->addWidget(button);
    line->addSpacing(8);
    return box;
}

QPushButton* TQualificationPage::addButton(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    buttons_->addWidget(button);
    return button;
}

QStringList TQualificationPage::departments() const {
    return QualificationOptions::parseList(departmentBox_->text());
}

QualificationOptions TQualificationPage::options() const {
    // Loaded from the database properties on every call, so options saved through the options
    // dialog take effect on the next read without a restart.
    return QualificationOptions::load(DatabaseProperties(module_->database(), module_->dialect()));
}

QString TQualificationPage::columnTitle(int storeColumn) const {
    // storeColumn indexes rows_->columns(), so rows_ must be non-null; exportResult() only calls
    // this after checking it.
    const QString field = rows_->columns()[size_t(storeColumn)].name;
    for (const ResultGrid::Column& column : grid_->model()->shownColumns())
        if (column.field == field && !column.caption.isEmpty())
            return column.caption.section(QLatin1Char('\n'), 0, 0);
    return field;
}

void TQualificationPage::showRows() {
    // Checked before the wait cursor is set, so a refused user never sees the cursor change.
    if (!QualificationAccess::maySee(user_, module_->messages())) {
        QMessageBox::information(this, title_, tr("Your rights on \"Courses\" do not include reading them."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // ActionGuard::run reports whether read() finished, so the cursor is restored on both paths
    // instead of being left waiting after a failure.
    const bool done = ActionGuard::run(this, [this] { rows_ = read(); });
    QApplication::restoreOverrideCursor();
    if (!done) {
        // Dropping rows_ as well as the grid keeps Export from offering rows that are no longer
        // shown.
        rows_.reset();
        grid_->clear();
    }
}

void TQualificationPage::printResult() {
    GridPrintJob job(*grid_, title_);
    job.showPreview(this);
}

void TQualificationPage::exportResult() {
    if (!rows_) {
        QMessageBox::information(this, QStringLiteral("Export"),
                                 tr("There is nothing to export yet: press Show first."));
        return;
    }
    std::vector<ExportColumn> columns;
    // Integer, Real and DateTime kinds map to their export types; every other kind, Date included,
    // is exported as Text.
    for (int c = 0; c < rows_->columnCount(); ++c) {
        const ResultStore::Column& column = rows_->columns()[size_t(c)];
        ColumnType type = ColumnType::Text;
        if (column.kind == ResultStore::Kind::Integer)
            type = ColumnType::Integer;
        else if (column.kind == ResultStore::Kind::Real)
            type = ColumnType::Float;
        else if (column.kind == ResultStore::Kind::DateTime)
            type = ColumnType::DateTime;
        columns.push_back({column.name, columnTitle(c), type, 0});
    }
    TExportWizard wizard(rows_, std::move(columns), title_, user_.UserName, this);
    // Without an opener set through setExportOpener(), the wizard keeps its own way of opening the
    // file.
    if (openExport_)
        wizard.setFileOpener(openExport_);
    wizard.exec();
}

void TQualificationPage::editOptions() {
    TQualificationOptionsDialog dialog(module_->database(), module_->dialect(), user_, this);
    // Reads again only when a result is already shown, so changed options apply to it; a page
    // never shown stays empty.
    if (dialog.exec() == QDialog::Accepted && rows_)
        showRows();
}

void TQualificationPage::openRecord(SearchStatements::Page page, const QVariant& key) {
    bool opened = false;
    if (!ActionGuard::run(this, [&] { opened = SearchRecord::open(*module_, page, key); }))
        return;
    if (!opened) {
        // The key's text names the missing record, for example "4711 is not there any more."
        QMessageBox::information(this, title_,
                                 QStringLiteral("%1 is not there any more.").arg(key.toString()));
        return;
    }
    // Only the Courses page emits courseOpened; every other page is reported as employeeOpened.
    if (page == SearchStatements::Page::Courses)
        emit courseOpened();
    else
        emit employeeOpened();
}
