/*
 * Runs a four-page export wizard over a shared set of result rows: choose a format, tick and order
 * the columns, set the format's options, then name the file. choices() reads every page's widgets
 * into one ExportChoices, and applyChoices writes one back. This lets the SavedChoicesBar on the
 * first page save and restore them for the user. followFormat keeps the options page and the file
 * name in step with the chosen format. Finishing the file page goes through validateCurrentPage,
 * which runs the export behind a progress dialog and stores the folder used for next time.
 */
#include "windows/TExportWizard.h"

#include "exchange/DelimitedTextWriter.h"
#include "exchange/ExportRun.h"
#include "settings/PersonalSettings.h"
#include "widgets/FormTranslator.h"
#include "widgets/SavedChoicesBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// This is the settings entry where runExport stores the folder of the last file written and
// followFormat reads it back.
const QString folderSection = QStringLiteral("Export");
const QString folderKey = QStringLiteral("LastFolder");

// The options each format has: none, those of text files, of SQL scripts, of LDIF files.
enum OptionSet { NoOptions, TextOptions, ScriptOptions, DirectoryOptions };

// The result is used as the index into optionStack_. The enum's order must therefore match the
// order in which buildOptionsPage adds its pages: the no-options label 0, text 1, script 2,
// directory 3. Text and DBase share the text options.
OptionSet optionsOf(ExportFileFormat format) {
    switch (format) {
    case ExportFileFormat::Text:
    case ExportFileFormat::DBase:
        return TextOptions;
    case ExportFileFormat::SqlScript:
        return ScriptOptions;
    case ExportFileFormat::Ldif:
        return DirectoryOptions;
    default:
        return NoOptions;
    }
}

QString safeFileName(QString name) {
    name = name.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("export") : name;
}

// setLayout makes the page the owner of the layout.
QWizardPage* wizardPage(const QString& title, const QString& subTitle, QLayout* layout) {
    auto* page = new QWizardPage;
    page->setTitle(title);
    page->setSubTitle(subTitle);
    page->setLayout(layout);
    return page;
}

} // namespace

// The pages are built in order before followFormat runs, because followFormat uses the option
// stack and the file widgets of the last two pages. By default, openFile_ opens the path through
// the desktop's handler for local file URLs.
TExportWizard::TExportWizard(std::shared_ptr<const ResultStore> rows, std::vector<ExportColumn> columns,
                             QString title, QString userName, QWidget* parent)
    : QWizard(parent), rows_(std::move(rows)), columns_(std::move(columns)), title_(std::move(title)),
      savedChoices_(std::move(userName)),
      openFile_([](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }) {
    setObjectName(QStringLiteral("TExportWizard"));
    setWindowTitle(tr("Export"));
    setWizardStyle(QWizard::ClassicStyle);
    setPage(FormatPage, buildFormatPage());
    setPage(ColumnsPage, buildColumnsPage());
    setPage(OptionsPage, buildOptionsPage());
    setPage(FilePage, buildFilePage());
    followFormat();
}

QWizardPage* TExportWizard::buildFormatPage() {
    auto* layout = new QVBoxLayout;
    formatList_ = new QListWidget;
    formatList_->setObjectName(QStringLiteral("FormatList"));
    for (const ExportFormatInfo& info : exportFormats()) {
        auto* item = new QListWidgetItem(
            QCoreApplication::translate("ExportFormat", info.name.toUtf8().constData()), formatList_);
        item->setData(Qt::UserRole, int(info.format));
        // Html is selected before the currentRowChanged connection below, so followFormat is not
        // called while the file widgets don't exist yet. The constructor calls it once at the end.
        if (info.format == ExportFileFormat::Html)
            formatList_->setCurrentItem(item);
    }
    connect(formatList_, &QListWidget::currentRowChanged, this, &TExportWizard::followFormat);
    layout->addWidget(formatList_);

    // The bar gets choices() for saving and applyChoices for loading, for the user name passed to
    // the constructor.
    layout->addWidget(SavedChoicesBar::over<ExportChoices>(
        savedChoices_, [this] { return choices(); },
        [this](const ExportChoices& loaded) { applyChoices(loaded); }, tr("Save Export Choices")));
    return wizardPage(tr("Format"), tr("Choose the kind of file to write."), layout);
}

QWizardPage* TExportWizard::buildColumnsPage() {
    auto* layout = new QHBoxLayout;
    columnList_ = new QListWidget;
    columnList_->setObjectName(QStringLiteral("ColumnList"));
    FormTranslator::keepAsShown(columnList_); // the columns of the rows exported
    // Dragging reorders rows just as the Move buttons do; choices() follows the list's order
    // either way.
    columnList_->setDragDropMode(QAbstractItemView::InternalMove);
    for (const ExportColumn& column : columns_) {
        auto* item = new QListWidgetItem(column.title, columnList_);
        // Each item keeps its field in Qt::UserRole and starts ticked. choices() and applyChoices
        // match columns by that field, not by title.
        item->setData(Qt::UserRole, column.field);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Selecting the first row lets Move up and Move down work straight away.
    if (columnList_->count() > 0)
        columnList_->setCurrentRow(0);
    layout->addWidget(columnList_, 1);
    auto* buttons = new QVBoxLayout;
    // Each button moves the current row by its step: -1 for up, +1 for down.
    for (auto [name, text, step] : {std::tuple{"MoveUpButton", tr("Move &up"), -1},
                                    std::tuple{"MoveDownButton", tr("Move &down"), +1}}) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, [this, step] { moveColumn(step); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return wizardPage(tr("Columns"),
                      tr("Untick the columns to leave out; move them into the order to write."), layout);
}

QWizardPage* TExportWizard::buildOptionsPage() {
    optionStack_ = new QStackedWidget;
    optionStack_->setObjectName(QStringLiteral("OptionStack"));
    optionStack_->addWidget(new QLabel(tr("This format has no options.")));

    auto* text = new QWidget;
    auto* textForm = new QFormLayout(text);
    encodingBox_ = new QComboBox;
    encodingBox_->setObjectName(QStringLiteral("EncodingBox"));
    encodingBox_->addItem(tr("UTF-8 (Unicode)"), int(TextEncoding::Utf8));
    encodingBox_->addItem(tr("Windows-1252 (for older programs)"), int(TextEncoding::Windows1252));
    byteOrderMarkBox_ = new QCheckBox(tr("Mark the file as UTF-8 (spreadsheets need it)"));
    byteOrderMarkBox_->setObjectName(QStringLiteral("ByteOrderMarkBox"));
    byteOrderMarkBox_->setChecked(true);
    layoutBox_ = new QComboBox;
    layoutBox_->setObjectName(QStringLiteral("LayoutBox"));
    layoutBox_->addItem(tr("Delimited"), int(TextLayout::Delimited));
    layoutBox_->addItem(tr("Fixed width"), int(TextLayout::FixedWidth));
    delimiterBox_ = new QComboBox;
    delimiterBox_->setObjectName(QStringLiteral("DelimiterBox"));
    delimiterBox_->addItem(tr("Comma"), QStringLiteral(","));
    delimiterBox_->addItem(tr("Semicolon"), QStringLiteral(";"));
    delimiterBox_->addItem(tr("Tab"), QStringLiteral("\t"));
    textForm->addRow(tr("&Characters:"), encodingBox_);
    textForm->addRow(QString(), byteOrderMarkBox_);
    textForm->addRow(tr("&Layout:"), layoutBox_);
    textForm->addRow(tr("&Delimiter:"), delimiterBox_);
    optionStack_->addWidget(text);

    auto* script = new QWidget;
    auto* scriptForm = new QFormLayout(script);
    dialectBox_ = new QComboBox;
    dialectBox_->setObjectName(QStringLiteral("DialectBox"));
    dialectBox_->addItem(QStringLiteral("SQL Server"), int(ScriptDialect::SqlServer));
    dialectBox_->addItem(QStringLiteral("PostgreSQL"), int(ScriptDialect::PostgreSql));
    dialectBox_->addItem(QStringLiteral("SQLite"), int(ScriptDialect::Sqlite));
    // Index 2 makes SQLite the preselected dialect.
    dialectBox_->setCurrentIndex(2);
    scriptForm->addRow(tr("&Database:"), dialectBox_);
    optionStack_->addWidget(script);

    auto* directory = new QWidget;
    auto* directoryForm = new QFormLayout(directory);
    // The base DN starts at the ExportOptions default.
    baseDnEdit_ = new QLineEdit(ExportOptions().ldifBaseDn);
    baseDnEdit_->setObjectName(QStringLiteral("BaseDnEdit"));
    directoryForm->addRow(tr("&Base DN:"), baseDnEdit_);
    optionStack_->addWidget(directory);

    auto* layout = new QVBoxLayout;
    layout->addWidget(optionStack_);
    return wizardPage(tr("Options"), tr("How the file is written."), layout);
}

QWizardPage* TExportWizard::buildFilePage() {
    auto* layout = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    fileEdit_ = new QLineEdit;
    fileEdit_->setObjectName(QStringLiteral("FileEdit"));
    row->addWidget(fileEdit_, 1);
    auto* browse = new QPushButton(tr("&Browse..."));
    browse->setObjectName(QStringLiteral("BrowseButton"));
    connect(browse, &QPushButton::clicked, this, [this] {
        // The dialog opens at the current file name. Cancelling returns an empty string, which
        // leaves the name as it was.
        const QString chosen = QFileDialog::getSaveFileName(this, tr("Export to"), fileEdit_->text());
        if (!chosen.isEmpty())
            fileEdit_->setText(chosen);
    });
    row->addWidget(browse);
    layout->addLayout(row);
    openAfterBox_ = new QCheckBox(tr("&Open the file when it is written"));
    openAfterBox_->setObjectName(QStringLiteral("OpenAfterBox"));
    openAfterBox_->setChecked(true);
    layout->addWidget(openAfterBox_);
    layout->addStretch(1);
    return wizardPage(tr("File"), tr("Where the file is written. Finish writes it."), layout);
}

ExportFileFormat TExportWizard::chosenFormat() const {
    const QListWidgetItem* item = formatList_->currentItem();
    // With no current item, the format falls back to Html.
    return item ? ExportFileFormat(item->data(Qt::UserRole).toInt()) : ExportFileFormat::Html;
}

// The options and the file follow the format: its options page, and its suffix on the file's name.
void TExportWizard::followFormat() {
    const ExportFileFormat format = chosenFormat();
    optionStack_->setCurrentIndex(optionsOf(format));
    // Clipboard exports write no file, so the file name and the open-after box are disabled and
    // the name is left alone. ExcelOpened disables only the box, since runExport opens that format
    // in any case.
    const bool toFile = format != ExportFileFormat::Clipboard;
    fileEdit_->setEnabled(toFile);
    openAfterBox_->setEnabled(toFile && format != ExportFileFormat::ExcelOpened);
    if (!toFile)
        return;
    // The folder and base name come from the current file name if there is one; otherwise from the
    // saved folder and the cleaned title. A missing folder falls back to Documents. For example,
    // "D:/out/report.csv", switched to a format whose suffix is html, becomes
    // "D:/out/report.html", with completeBaseName keeping "report".
    QString folder = PersonalSettings::value(folderSection, folderKey).value_or(QString());
    QString base = safeFileName(title_);
    if (!fileEdit_->text().isEmpty()) {
        const QFileInfo current(fileEdit_->text());
        folder = current.path();
        base = current.completeBaseName();
    }
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    fileEdit_->setText(QDir(folder).filePath(base + QLatin1Char('.') + exportFormatInfo(format).suffix));
}

void TExportWizard::moveColumn(int step) {
    const int row = columnList_->currentRow();
    const int to = row + step;
    // Nothing moves without a current row or past either end: row 0 with step -1 gives a target of
    // -1.
    if (row < 0 || to < 0 || to >= columnList_->count())
        return;
    // Taking the item out and inserting it again keeps its field and its tick, and the selection
    // follows it.
    QListWidgetItem* item = columnList_->takeItem(row);
    columnList_->insertItem(to, item);
    columnList_->setCurrentRow(to);
}

ExportChoices TExportWizard::choices() const {
    ExportChoices chosen;
    chosen.format = chosenFormat();
    // Fields come in the list's order, and only ticked ones are included. The options are read
    // from every page, whatever the format.
    for (int i = 0; i < columnList_->count(); ++i)
        if (columnList_->item(i)->checkState() == Qt::Checked)
            chosen.fields << columnList_->item(i)->data(Qt::UserRole).toString();
    ExportOptions& options = chosen.options;
    options.encoding = TextEncoding(encodingBox_->currentData().toInt());
    options.byteOrderMark = byteOrderMarkBox_->isChecked();
    options.layout = TextLayout(layoutBox_->currentData().toInt());
    // Each delimiter entry holds one character, so front() gives that character.
    options.delimiter = delimiterBox_->currentData().toString().front();
    options.dialect = ScriptDialect(dialectBox_->currentData().toInt());
    options.ldifBaseDn = baseDnEdit_->text().trimmed();
    options.title = title_;
    return chosen;
}

void TExportWizard::applyChoices(const ExportChoices& chosen) {
    // If no item has the saved format, the current one stays.
    for (int i = 0; i < formatList_->count(); ++i)
        if (ExportFileFormat(formatList_->item(i)->data(Qt::UserRole).toInt()) == chosen.format)
            formatList_->setCurrentRow(i);
    // The saved columns first, in their order and ticked; the others after them, unticked.
    int next = 0;
    // Each saved field is searched for from next onward and moved to next; a field no longer
    // offered is skipped. With A, B, C shown and C, A saved, C moves to 0 (C, A, B). Then A is
    // found at 1 and stays there, and next becomes 2, so C and A are ticked and B is unticked.
    for (const QString& field : chosen.fields)
        for (int i = next; i < columnList_->count(); ++i)
            if (columnList_->item(i)->data(Qt::UserRole).toString() == field) {
                QListWidgetItem* item = columnList_->takeItem(i);
                columnList_->insertItem(next++, item);
                break;
            }
    for (int i = 0; i < columnList_->count(); ++i)
        columnList_->item(i)->setCheckState(i < next ? Qt::Checked : Qt::Unchecked);
    const ExportOptions& options = chosen.options;
    encodingBox_->setCurrentIndex(encodingBox_->findData(int(options.encoding)));
    byteOrderMarkBox_->setChecked(options.byteOrderMark);
    layoutBox_->setCurrentIndex(layoutBox_->findData(int(options.layout)));
    // A delimiter that is not in the list falls back to index 0, Comma.
    delimiterBox_->setCurrentIndex(std::max(0, delimiterBox_->findData(QString(options.delimiter))));
    dialectBox_->setCurrentIndex(dialectBox_->findData(int(options.dialect)));
    baseDnEdit_->setText(options.ldifBaseDn);
}

QString TExportWizard::fileName() const {
    return fileEdit_->text().trimmed();
}

void TExportWizard::setFileName(const QString& path) {
    fileEdit_->setText(path);
}

bool TExportWizard::validateCurrentPage() {
    // Returning false keeps the wizard on the current page. The columns page needs at least one
    // ticked column, and the file page stays open when the export fails or is stopped.
    if (currentId() == ColumnsPage && choices().fields.isEmpty()) {
        QMessageBox::information(this, windowTitle(), tr("Tick at least one column to export."));
        return false;
    }
    if (currentId() == FilePage)
        return runExport();
    return true;
}

// The columns follow the order of choices().fields, matched to columns_ by field.
ExportTable TExportWizard::chosenTable() const {
    std::vector<ExportColumn> chosen;
    for (const QString& field : choices().fields)
        for (const ExportColumn& column : columns_)
            if (column.field == field)
                chosen.push_back(column);
    return ExportTable(rows_, std::move(chosen));
}

bool TExportWizard::runExport() {
    const ExportChoices chosen = choices();
    const ExportTable table = chosenTable();
    // The clipboard format puts the table's text on the clipboard and needs neither a writer nor a
    // file name.
    if (chosen.format == ExportFileFormat::Clipboard) {
        QApplication::clipboard()->setText(clipboardText(table));
        return true;
    }
    const std::unique_ptr<TableWriter> writer = tableWriterFor(chosen.format);
    Q_ASSERT(writer); // every format but the clipboard has one
    const QString path = fileName();
    if (path.isEmpty()) {
        QMessageBox::information(this, windowTitle(), tr("Give the name of the file to write."));
        return false;
    }

    // The maximum is at least 1, so an empty table still gets a range of 0..1. The dialog appears
    // only if the export takes longer than 500 ms.
    QProgressDialog progress(tr("Exporting..."), tr("Stop"), 0, std::max(1, table.rowCount()), this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const ExportRun::Result result =
        ExportRun::write(*writer, table, chosen.options, path, [&progress](int done, int) {
            // The callback moves the bar and processes events so a click on Stop is seen;
            // returning false asks ExportRun to stop.
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    // A stopped or failed run keeps the wizard open with a message. Only a written file updates
    // the saved folder.
    if (result.stopped) {
        QMessageBox::information(this, windowTitle(), tr("The export was stopped; no file was written."));
        return false;
    }
    if (!result.written) {
        QMessageBox::warning(this, windowTitle(), tr("The file could not be written.\n%1").arg(result.error));
        return false;
    }
    PersonalSettings::setValue(folderSection, folderKey, QFileInfo(path).absolutePath());
    // ExcelOpened is always opened; other formats only when the box is ticked. A failed open still
    // returns true, since the file was written.
    const bool open = chosen.format == ExportFileFormat::ExcelOpened || openAfterBox_->isChecked();
    if (open && !openFile_(path))
        QMessageBox::information(this, windowTitle(),
                                 tr("The file was written to %1, but no program here opens it.")
                                     .arg(QDir::toNativeSeparators(path)));
    return true;
}
