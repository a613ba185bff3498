/*
 * A three-page wizard imports employees into target_: Source picks a format and a file or database
 * connection, Table picks a sheet or table, header and skipped rows and text options with a
 * preview, and Fields matches each ImportField to a source column or a fixed value and sets the
 * date format and failure handling. sourceChoices() gathers the widgets into one
 * ImportSourceChoices that parts, ruler, preview and the final run all read. choices() and
 * applyChoices() convert the whole state for the saved-choices bar, with pendingPart_,
 * pendingMatching_ and detectedFile_ holding loaded values until the page that uses them is
 * initialized. validateCurrentPage gates each step and runs the import at Finish, whose outcome
 * decides whether the wizard closes.
 */
#include "windows/TImportWizard.h"
#include "widgets/FormTranslator.h"

#include "engine/DataSet.h"
#include "exchange/DelimitedTextReader.h"
#include "exchange/FixedWidthTextSource.h"
#include "exchange/ImportSources.h"
#include "settings/PersonalSettings.h"
#include "widgets/ColumnBreakRuler.h"
#include "widgets/SavedChoicesBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Section and key under which checkSource remembers the folder of the last file accepted, used as
// browseFile's starting point.
const QString folderSection = QStringLiteral("Import");
const QString folderKey = QStringLiteral("LastFolder");
// Item data of each field's "Taken from" box; both are negative so they never collide with a
// source column index 0, 1, 2 and so on.
constexpr int notImported = -1;
constexpr int fixedValue = -2;
// How many raw lines are read for the column-break ruler and for guessing fixed-width column
// starts.
constexpr int rulerLines = 20;

// Indexes into whereStack_; they match the insertion order of the file row and the database box.
enum WhereIndex { FileWhere, DatabaseWhere };

QWizardPage* wizardPage(const QString& title, const QString& subTitle, QLayout* layout) {
    auto* page = new QWizardPage;
    page->setTitle(title);
    page->setSubTitle(subTitle);
    page->setLayout(layout);
    return page;
}

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// When no item carries the value the box keeps its current choice, so a loaded value that no
// longer exists changes nothing.
void selectData(QComboBox* box, const QVariant& value) {
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

TImportWizard::TImportWizard(DataSet& target, std::vector<ImportField> fields, QString userName,
                             QWidget* parent)
    : QWizard(parent), target_(target), fields_(std::move(fields)), savedChoices_(std::move(userName)) {
    setObjectName(QStringLiteral("TImportWizard"));
    setWindowTitle(tr("Import"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::FinishButton, tr("&Import"));
    setPage(SourcePage, buildSourcePage());
    setPage(TablePage, buildTablePage());
    setPage(MatchingPage, buildMatchingPage());
    // The format list's selection was made before followFormat was connected, so it is applied
    // here once to show the file row for the initial Text format.
    followFormat();
}

// --- the source ---

QWizardPage* TImportWizard::buildSourcePage() {
    auto* layout = new QVBoxLayout;
    formatList_ = named(new QListWidget, "FormatList");
    // Each item carries its ImportFileFormat as an int; the connection comes after the loop so
    // selecting Text does not call followFormat before whereStack_ and fileEdit_ exist.
    for (const ImportFormatInfo& info : importFormats()) {
        auto* item = new QListWidgetItem(info.name, formatList_);
        item->setData(Qt::UserRole, int(info.format));
        if (info.format == ImportFileFormat::Text)
            formatList_->setCurrentItem(item);
    }
    connect(formatList_, &QListWidget::currentRowChanged, this, &TImportWizard::followFormat);
    layout->addWidget(formatList_, 1);

    whereStack_ = named(new QStackedWidget, "WhereStack");
    auto* file = new QWidget;
    auto* fileRow = new QHBoxLayout(file);
    fileRow->setContentsMargins(0, 0, 0, 0);
    auto* fileLabel = new QLabel(tr("&File:"));
    fileEdit_ = named(new QLineEdit, "FileEdit");
    fileLabel->setBuddy(fileEdit_);
    auto* browse = named(new QPushButton(tr("&Browse...")), "BrowseButton");
    connect(browse, &QPushButton::clicked, this, &TImportWizard::browseFile);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(fileEdit_, 1);
    fileRow->addWidget(browse);
    whereStack_->insertWidget(FileWhere, file);
    whereStack_->insertWidget(DatabaseWhere, buildDatabaseBox());
    layout->addWidget(whereStack_);

    // The bar saves through choices() and restores through applyChoices(), so everything both of
    // them cover is saved and loaded together.
    layout->addWidget(SavedChoicesBar::over<ImportChoices>(
        savedChoices_, [this] { return choices(); },
        [this](const ImportChoices& loaded) { applyChoices(loaded); }, tr("Save Import Choices")));
    return wizardPage(tr("Source"), tr("Choose what to import employees from."), layout);
}

QWidget* TImportWizard::buildDatabaseBox() {
    auto* box = named(new QGroupBox(tr("Database")), "DatabaseBox");
    auto* form = new QFormLayout(box);
    driverBox_ = named(new QComboBox, "DriverBox");
    driverBox_->addItem(tr("SQLite database file"), int(DatabaseSourceChoices::Driver::Sqlite));
    driverBox_->addItem(tr("PostgreSQL server"), int(DatabaseSourceChoices::Driver::Postgres));
    driverBox_->addItem(tr("ODBC data source"), int(DatabaseSourceChoices::Driver::Odbc));
    databaseFileEdit_ = named(new QLineEdit, "DatabaseFileEdit");
    hostEdit_ = named(new QLineEdit(QStringLiteral("localhost")), "HostEdit");
    portBox_ = named(new QSpinBox, "PortBox");
    portBox_->setRange(1, 65535);
    // 5432 is PostgreSQL's usual port.
    portBox_->setValue(5432);
    databaseNameEdit_ = named(new QLineEdit, "DatabaseNameEdit");
    userEdit_ = named(new QLineEdit, "UserEdit");
    passwordEdit_ = named(new QLineEdit, "PasswordEdit");
    passwordEdit_->setEchoMode(QLineEdit::Password);
    queryEdit_ = named(new QPlainTextEdit, "QueryEdit");
    queryEdit_->setPlaceholderText(tr("Leave empty to pick a table on the next page"));
    queryEdit_->setTabChangesFocus(true);
    // Caps the query box at about five lines of text.
    queryEdit_->setMaximumHeight(queryEdit_->fontMetrics().height() * 5);
    form->addRow(tr("&Kind:"), driverBox_);
    form->addRow(tr("F&ile:"), databaseFileEdit_);
    form->addRow(tr("&Server:"), hostEdit_);
    form->addRow(tr("P&ort:"), portBox_);
    form->addRow(tr("Database or data source &name:"), databaseNameEdit_);
    form->addRow(tr("&User:"), userEdit_);
    form->addRow(tr("Pass&word:"), passwordEdit_);
    form->addRow(tr("&Query (SELECT):"), queryEdit_);
    // SQLite needs only its file; PostgreSQL also shows server and port; name, user and password
    // show for every driver that is not a file, ODBC included.
    const auto followDriver = [this, form] {
        const auto driver = DatabaseSourceChoices::Driver(driverBox_->currentData().toInt());
        const bool file = driver == DatabaseSourceChoices::Driver::Sqlite;
        const bool server = driver == DatabaseSourceChoices::Driver::Postgres;
        form->setRowVisible(databaseFileEdit_, file);
        form->setRowVisible(hostEdit_, server);
        form->setRowVisible(portBox_, server);
        form->setRowVisible(databaseNameEdit_, !file);
        form->setRowVisible(userEdit_, !file);
        form->setRowVisible(passwordEdit_, !file);
    };
    connect(driverBox_, &QComboBox::currentIndexChanged, this, followDriver);
    followDriver();
    return box;
}

ImportFileFormat TImportWizard::chosenFormat() const {
    const QListWidgetItem* item = formatList_->currentItem();
    // With no current item the wizard behaves as for Text.
    return item ? ImportFileFormat(item->data(Qt::UserRole).toInt()) : ImportFileFormat::Text;
}

void TImportWizard::followFormat() {
    const ImportFormatInfo& info = importFormatInfo(chosenFormat());
    whereStack_->setCurrentIndex(info.format == ImportFileFormat::Database ? DatabaseWhere : FileWhere);
    // A file of another kind is not kept under the new format's name.
    const QString path = fileEdit_->text().trimmed();
    // A path whose suffix is not among the new format's suffixes is cleared, e.g. "a.xyz" when the
    // format lacks "xyz". applyChoices sets the format before its path, so the flag keeps this
    // from clearing anything while choices are loaded.
    if (!path.isEmpty() && !info.suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive) &&
        !applyingChoices_)
        fileEdit_->clear();
}

void TImportWizard::browseFile() {
    const ImportFormatInfo& info = importFormatInfo(chosenFormat());
    QString folder = QFileInfo(fileEdit_->text()).path();
    // The dialog starts in the current path's folder when there is one that exists, otherwise in
    // the remembered import folder, otherwise in Documents.
    if (fileEdit_->text().isEmpty() || !QDir(folder).exists())
        folder = PersonalSettings::value(folderSection, folderKey)
                     .value_or(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString chosen = QFileDialog::getOpenFileName(
        this, tr("Import from"), folder, info.name + QStringLiteral(";;") + tr("All files (*)"));
    if (!chosen.isEmpty())
        fileEdit_->setText(QDir::toNativeSeparators(chosen));
}

ImportSourceChoices TImportWizard::sourceChoices() const {
    ImportSourceChoices source;
    source.format = chosenFormat();
    source.path = QDir::fromNativeSeparators(fileEdit_->text().trimmed());
    // Before readParts has filled the box its index is -1, so a loaded part in pendingPart_ is
    // passed on instead of being lost.
    source.part = partBox_->currentIndex() >= 0 ? partBox_->currentData().toString() : pendingPart_;
    source.layout = {headerRowBox_->isChecked(), skipRowsBox_->value()};
    // Index 1 is "Fixed width", the second item added in buildTextOptions.
    source.fixedWidth = textLayoutBox_->currentIndex() == 1;
    source.columnStarts = ruler_->breaks();
    const QString delimiter = delimiterBox_->currentData().toString();
    // An empty delimiter reads as a comma; only the first character of the item's data counts.
    source.delimiter = delimiter.isEmpty() ? QLatin1Char(',') : delimiter.front();
    const QString quote = quoteBox_->currentData().toString();
    // The "None" item's empty data becomes a null QChar, meaning no quote character.
    source.quote = quote.isEmpty() ? QChar() : quote.front();
    source.encoding = TextEncoding(encodingBox_->currentData().toInt());
    DatabaseSourceChoices& database = source.database;
    database.driver = DatabaseSourceChoices::Driver(driverBox_->currentData().toInt());
    database.file = QDir::fromNativeSeparators(databaseFileEdit_->text().trimmed());
    database.host = hostEdit_->text().trimmed();
    database.port = portBox_->value();
    database.databaseName = databaseNameEdit_->text().trimmed();
    database.userName = userEdit_->text().trimmed();
    database.password = passwordEdit_->text();
    database.query = queryEdit_->toPlainText().trimmed();
    return source;
}

bool TImportWizard::checkSource() {
    const ImportSourceChoices source = sourceChoices();
    QString missing;
    // File formats need a path to a readable file, and an accepted file's folder is remembered for
    // the next browse. A database needs a file for SQLite and a database or data-source name for
    // the other drivers. Only the first gap is reported, and false keeps the wizard on this page.
    if (source.format != ImportFileFormat::Database) {
        const QFileInfo file(source.path);
        if (source.path.isEmpty())
            missing = tr("Give the file to import from.");
        else if (!file.isFile() || !file.isReadable())
            missing = tr("%1 is not a file that can be read.").arg(QDir::toNativeSeparators(source.path));
        else
            PersonalSettings::setValue(folderSection, folderKey, file.absolutePath());
    } else if (source.database.driver == DatabaseSourceChoices::Driver::Sqlite &&
               source.database.file.isEmpty()) {
        missing = tr("Give the database file to import from.");
    } else if (source.database.driver != DatabaseSourceChoices::Driver::Sqlite &&
               source.database.databaseName.isEmpty()) {
        missing = tr("Give the name of the database or data source.");
    }
    if (missing.isEmpty())
        return true;
    QMessageBox::information(this, windowTitle(), missing);
    return false;
}

// --- the table and its preview ---

QWizardPage* TImportWizard::buildTablePage() {
    auto* layout = new QVBoxLayout;
    auto* form = new QFormLayout;
    partLabel_ = new QLabel;
    partBox_ = named(new QComboBox, "PartBox");
    partLabel_->setBuddy(partBox_);
    form->addRow(partLabel_, partBox_);
    // Each layout control rebuilds the preview; refreshPreview does nothing unless the table page
    // is the current one.
    connect(partBox_, &QComboBox::currentIndexChanged, this, &TImportWizard::refreshPreview);
    headerRowBox_ = named(new QCheckBox(tr("The first row holds the column &titles")), "HeaderRowBox");
    headerRowBox_->setChecked(true);
    connect(headerRowBox_, &QCheckBox::toggled, this, &TImportWizard::refreshPreview);
    skipRowsBox_ = named(new QSpinBox, "SkipRowsBox");
    skipRowsBox_->setRange(0, 1000);
    connect(skipRowsBox_, &QSpinBox::valueChanged, this, &TImportWizard::refreshPreview);
    form->addRow(QString(), headerRowBox_);
    form->addRow(tr("Rows to &leave out at the start:"), skipRowsBox_);
    layout->addLayout(form);
    layout->addWidget(buildTextOptions());
    previewProblem_ = named(new QLabel, "PreviewProblem");
    previewProblem_->setWordWrap(true);
    previewProblem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(previewProblem_);
    preview_ = named(new QTableWidget, "Preview");
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(preview_, 1);
    // The subtitle names previewRows, the number of rows the preview reads.
    return wizardPage(tr("Table"), tr("The first %1 rows as they will be read.").arg(previewRows), layout);
}

QWidget* TImportWizard::buildTextOptions() {
    textOptions_ = named(new QGroupBox(tr("Text")), "TextOptions");
    auto* form = new QFormLayout(textOptions_);
    textLayoutBox_ = named(new QComboBox, "TextLayoutBox");
    textLayoutBox_->addItems({tr("Delimited"), tr("Fixed width")});
    delimiterBox_ = named(new QComboBox, "DelimiterBox");
    delimiterBox_->addItem(tr("Comma"), QStringLiteral(","));
    delimiterBox_->addItem(tr("Semicolon"), QStringLiteral(";"));
    delimiterBox_->addItem(tr("Tab"), QStringLiteral("\t"));
    delimiterBox_->addItem(tr("Vertical bar"), QStringLiteral("|"));
    delimiterBox_->addItem(tr("Space"), QStringLiteral(" "));
    quoteBox_ = named(new QComboBox, "QuoteBox");
    quoteBox_->addItem(tr("Double quote (\")"), QStringLiteral("\""));
    quoteBox_->addItem(tr("Single quote (')"), QStringLiteral("'"));
    quoteBox_->addItem(tr("None"), QString());
    encodingBox_ = named(new QComboBox, "EncodingBox");
    encodingBox_->addItem(tr("UTF-8 (Unicode)"), int(TextEncoding::Utf8));
    encodingBox_->addItem(tr("Windows-1252 (older programs)"), int(TextEncoding::Windows1252));
    ruler_ = named(new ColumnBreakRuler, "ColumnBreakRuler");
    ruler_->setToolTip(
        tr("Click between two characters, or press Space at the caret, to set or take away a column break."));
    form->addRow(tr("La&yout:"), textLayoutBox_);
    form->addRow(tr("&Delimiter:"), delimiterBox_);
    form->addRow(tr("&Quote:"), quoteBox_);
    form->addRow(tr("&Characters:"), encodingBox_);
    form->addRow(tr("Column &breaks:"), ruler_);
    // Fixed width swaps the delimiter and quote rows for the ruler.
    const auto followLayout = [this, form] {
        const bool fixed = textLayoutBox_->currentIndex() == 1;
        form->setRowVisible(delimiterBox_, !fixed);
        form->setRowVisible(quoteBox_, !fixed);
        form->setRowVisible(ruler_, fixed);
    };
    connect(textLayoutBox_, &QComboBox::currentIndexChanged, this, followLayout);
    // Connected before the refreshPreview connections below, so with the slots run in connection
    // order, proposed breaks are in place when the preview is read.
    connect(textLayoutBox_, &QComboBox::currentIndexChanged, this, &TImportWizard::proposeColumnStarts);
    followLayout();
    for (QComboBox* box : {textLayoutBox_, delimiterBox_, quoteBox_, encodingBox_})
        connect(box, &QComboBox::currentIndexChanged, this, &TImportWizard::refreshPreview);
    // The ruler's lines are decoded with the chosen encoding, so a change of encoding rereads
    // them.
    connect(encodingBox_, &QComboBox::currentIndexChanged, this, &TImportWizard::readRulerLines);
    connect(ruler_, &ColumnBreakRuler::breaksChanged, this, &TImportWizard::refreshPreview);
    return textOptions_;
}

void TImportWizard::readParts() {
    const ImportFormatInfo& info = importFormatInfo(chosenFormat());
    // Parts are offered only when the format names a part title, and for a database only while no
    // query is typed, since a query takes the place of a table.
    const bool hasParts = !info.partTitle.isEmpty() && !(info.format == ImportFileFormat::Database &&
                                                         !queryEdit_->toPlainText().trimmed().isEmpty());
    partLabel_->setVisible(hasParts);
    partBox_->setVisible(hasParts);
    // Blocked so that clearing and refilling do not rebuild the preview once per item;
    // initializePage rebuilds it afterwards.
    const QSignalBlocker blocker(partBox_);
    // A loaded part wins over the current one; the box is cleared even when parts are hidden so an
    // earlier source's names do not remain.
    const QString wanted = !pendingPart_.isEmpty() ? pendingPart_ : partBox_->currentData().toString();
    partBox_->clear();
    FormTranslator::keepAsShown(partBox_); // the source's own sheet and table names
    if (!hasParts)
        return;
    partLabel_->setText(info.partTitle + QLatin1Char(':'));
    QString error;
    const QStringList parts = ImportSources::parts(sourceChoices(), &error);
    // XML gets an extra first entry with empty data for this program's own export layout.
    if (info.format == ImportFileFormat::Xml)
        partBox_->addItem(tr("(this program's own export format)"), QString());
    for (const QString& part : parts)
        partBox_->addItem(part, part);
    selectData(partBox_, wanted);
    // Once applied, the loaded part gives way to whatever the box shows from now on.
    pendingPart_.clear();
    if (!error.isEmpty())
        previewProblem_->setText(error);
}

void TImportWizard::detectTextOptions() {
    const QString path = QDir::fromNativeSeparators(fileEdit_->text().trimmed());
    // Runs only for text and only once per path: detectedFile_ holds the last path examined, and
    // applyChoices sets it to the loaded path so saved text options are not overwritten.
    if (chosenFormat() != ImportFileFormat::Text || path == detectedFile_)
        return;
    detectedFile_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Delimiter and encoding are guessed from the first 64 KiB; the quote choice is left as it is.
    const DelimitedTextOptions detected = DelimitedTextReader::detect(file.read(64 * 1024));
    const QSignalBlocker delimiter(delimiterBox_);
    const QSignalBlocker encoding(encodingBox_);
    selectData(delimiterBox_, QString(detected.delimiter));
    selectData(encodingBox_, int(detected.encoding));
}

void TImportWizard::readRulerLines() {
    // Works only on the table page for text, because it reads the file with the current options.
    if (chosenFormat() != ImportFileFormat::Text || currentId() != TablePage)
        return;
    ImportSourceChoices source = sourceChoices();
    // No header and no skipped rows, so the ruler shows the file from its very first line; on
    // failure it gets an empty list.
    source.layout = {false, 0};
    QStringList lines;
    QString error;
    if (const std::optional<QStringList> head = ImportSources::textLines(source, rulerLines, &error))
        lines = *head;
    ruler_->setLines(lines);
    // Kept for proposeColumnStarts to guess breaks from.
    rulerLines_ = lines;
}

// Fixed width chosen without breaks: the blanks the lines share are proposed.
void TImportWizard::proposeColumnStarts() {
    // Only when fixed width is chosen, no breaks exist yet and no loaded choices are being
    // applied, so hand-set or saved breaks stay untouched.
    if (textLayoutBox_->currentIndex() == 1 && ruler_->breaks().isEmpty() && !applyingChoices_)
        ruler_->setBreaks(FixedWidthTextSource::guessColumnStarts(rulerLines_));
}

void TImportWizard::refreshPreview() {
    if (currentId() != TablePage) // the table page reads it afresh when it shows
        return;
    // Everything is emptied first, sourceColumns_ included, so a failed read leaves no columns and
    // validateCurrentPage holds the wizard on this page.
    previewProblem_->clear();
    preview_->clear();
    preview_->setRowCount(0);
    preview_->setColumnCount(0);
    sourceColumns_.clear();
    const std::unique_ptr<ImportSource> source = ImportSources::open(sourceChoices());
    QString error;
    const std::optional<SourceTable> table = readSourceTable(*source, previewRows, &error);
    if (!table) {
        previewProblem_->setText(error);
        return;
    }
    sourceColumns_ = table->columns;
    if (table->columns.isEmpty())
        previewProblem_->setText(tr("The source holds no rows."));
    preview_->setColumnCount(int(table->columns.size()));
    preview_->setHorizontalHeaderLabels(table->columns);
    preview_->setRowCount(int(table->rows.size()));
    // Each row fills only its own cells, so a row shorter than the header leaves its last cells
    // empty.
    for (int r = 0; r < int(table->rows.size()); ++r)
        for (int c = 0; c < int(table->rows[size_t(r)].size()); ++c)
            preview_->setItem(r, c, new QTableWidgetItem(table->rows[size_t(r)].at(c)));
    preview_->resizeColumnsToContents();
}

// --- the matching ---

QWizardPage* TImportWizard::buildMatchingPage() {
    auto* layout = new QVBoxLayout;
    // One row per field with three columns: its title, the "Taken from" box and the fixed-value
    // edit.
    matching_ = named(new QTableWidget(int(fields_.size()), 3), "Matching");
    matching_->setHorizontalHeaderLabels({tr("Employee field"), tr("Taken from"), tr("Fixed value")});
    matching_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    matching_->verticalHeader()->hide();
    for (int f = 0; f < int(fields_.size()); ++f) {
        const ImportField& field = fields_[size_t(f)];
        // Required fields get " *", bold type and a tooltip; the title cell is enabled but neither
        // selectable nor editable.
        auto* title = new QTableWidgetItem(field.required ? field.title + QStringLiteral(" *") : field.title);
        title->setFlags(Qt::ItemIsEnabled);
        if (field.required) {
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            title->setToolTip(tr("Required"));
        }
        matching_->setItem(f, 0, title);
        auto* from = new QComboBox;
        from->setObjectName(QStringLiteral("From_") + field.field);
        auto* fixed = new QLineEdit;
        fixed->setObjectName(QStringLiteral("Fixed_") + field.field);
        fixed->setEnabled(false);
        // The fixed-value edit is usable only while "(fixed value)" is chosen.
        connect(from, &QComboBox::currentIndexChanged, fixed,
                [from, fixed] { fixed->setEnabled(from->currentData().toInt() == fixedValue); });
        matching_->setCellWidget(f, 1, from);
        matching_->setCellWidget(f, 2, fixed);
    }
    layout->addWidget(matching_, 1);
    layout->addWidget(new QLabel(tr("Fields marked * are required.")));

    auto* form = new QFormLayout;
    datesBox_ = named(new QComboBox, "DatesBox");
    FormTranslator::keepAsShown(datesBox_); // names this computer's date format
    datesBox_->addItem(tr("M/D/YYYY (the exports' format) or YYYY-MM-DD"),
                       int(ImportValue::DateFormat::Fixed));
    datesBox_->addItem(
        tr("This computer's format (%1) or YYYY-MM-DD").arg(QLocale().dateFormat(QLocale::ShortFormat)),
        int(ImportValue::DateFormat::Workstation));
    datesBox_->addItem(tr("YYYY-MM-DD only"), int(ImportValue::DateFormat::Iso));
    form->addRow(tr("&Dates:"), datesBox_);
    layout->addLayout(form);
    auto* failing = new QGroupBox(tr("When a row fails"));
    auto* failingLayout = new QVBoxLayout(failing);
    stopAtFirstButton_ =
        named(new QRadioButton(tr("&Stop there; keep the rows before it")), "StopAtFirstButton");
    allOrNothingButton_ =
        named(new QRadioButton(tr("Store &nothing (all or nothing)")), "AllOrNothingButton");
    checkOnlyButton_ =
        named(new QRadioButton(tr("&Check only: list every row that would fail, store nothing")),
              "CheckOnlyButton");
    // Stopping at the first failure is the default; the group keeps the three choices exclusive.
    stopAtFirstButton_->setChecked(true);
    auto* group = new QButtonGroup(failing);
    for (QRadioButton* button : {stopAtFirstButton_, allOrNothingButton_, checkOnlyButton_}) {
        group->addButton(button);
        failingLayout->addWidget(button);
    }
    layout->addWidget(failing);
    return wizardPage(tr("Fields"),
                      tr("Match each employee field to a column of the source, or give it a fixed value."),
                      layout);
}

// Refills every "Taken from" box with "(not imported)", each source column carrying its index, and
// "(fixed value)", then selects what sources gives for that field; sources is indexed by field and
// must hold one entry per field.
void TImportWizard::fillMatching(const std::vector<FieldSource>& sources) {
    for (int f = 0; f < int(fields_.size()); ++f) {
        auto* from = static_cast<QComboBox*>(matching_->cellWidget(f, 1));
        auto* fixed = static_cast<QLineEdit*>(matching_->cellWidget(f, 2));
        // Blocked while refilling, so the fixed edit's state is set directly below rather than by
        // the signal.
        const QSignalBlocker blocker(from);
        from->clear();
        from->addItem(tr("(not imported)"), notImported);
        for (int c = 0; c < int(sourceColumns_.size()); ++c)
            from->addItem(sourceColumns_.at(c), c);
        from->addItem(tr("(fixed value)"), fixedValue);
        const FieldSource& source = sources[size_t(f)];
        switch (source.kind) {
        case FieldSource::Kind::Column:
            selectData(from, source.column);
            break;
        case FieldSource::Kind::Fixed:
            selectData(from, fixedValue);
            fixed->setText(source.fixedValue);
            break;
        case FieldSource::Kind::None:
            break;
        }
        fixed->setEnabled(source.kind == FieldSource::Kind::Fixed);
    }
    // Records which column list the boxes' indexes refer to, for choices() and the next visit to
    // this page.
    matchedColumns_ = sourceColumns_;
}

std::vector<FieldSource> TImportWizard::chosenSources() const {
    std::vector<FieldSource> sources(fields_.size());
    for (int f = 0; f < int(fields_.size()); ++f) {
        const auto* from = static_cast<QComboBox*>(matching_->cellWidget(f, 1));
        const auto* fixed = static_cast<QLineEdit*>(matching_->cellWidget(f, 2));
        // Fixed yields column -1 with the edit's text; a column index yields that column; "(not
        // imported)" leaves the entry default-constructed.
        const int chosen = from->currentData().toInt();
        if (chosen == fixedValue)
            sources[size_t(f)] = {FieldSource::Kind::Fixed, -1, fixed->text()};
        else if (chosen >= 0)
            sources[size_t(f)] = {FieldSource::Kind::Column, chosen, {}};
    }
    return sources;
}

// --- choices as a whole ---

ImportChoices TImportWizard::choices() const {
    ImportChoices chosen;
    chosen.source = sourceChoices();
    // Until the matching page has been filled after a load, matchedColumns_ is empty and a loaded
    // matching is handed back unchanged; otherwise the boxes are converted against the column list
    // they were filled from.
    chosen.matching = matchedColumns_.isEmpty() && !pendingMatching_.empty()
                          ? pendingMatching_
                          : ImportChoices::matchingOf(fields_, chosenSources(), matchedColumns_);
    chosen.dates = ImportValue::DateFormat(datesBox_->currentData().toInt());
    // Stop at first failure whenever neither of the other two buttons is checked.
    chosen.mode = checkOnlyButton_->isChecked()      ? ImportRun::Mode::CheckOnly
                  : allOrNothingButton_->isChecked() ? ImportRun::Mode::AllOrNothing
                                                     : ImportRun::Mode::StopAtFirstFailure;
    return chosen;
}

void TImportWizard::applyChoices(const ImportChoices& chosen) {
    // Set for the whole load so followFormat keeps the loaded path and proposeColumnStarts keeps
    // the loaded breaks.
    applyingChoices_ = true;
    const ImportSourceChoices& source = chosen.source;
    // The format goes first; its followFormat runs before the path is set below.
    for (int i = 0; i < formatList_->count(); ++i)
        if (ImportFileFormat(formatList_->item(i)->data(Qt::UserRole).toInt()) == source.format)
            formatList_->setCurrentRow(i);
    fileEdit_->setText(QDir::toNativeSeparators(source.path));
    detectedFile_ = source.path; // the saved text options stand
    pendingPart_ = source.part;
    headerRowBox_->setChecked(source.layout.headerRow);
    skipRowsBox_->setValue(source.layout.skipRows);
    textLayoutBox_->setCurrentIndex(source.fixedWidth ? 1 : 0);
    ruler_->setBreaks(source.columnStarts);
    selectData(delimiterBox_, QString(source.delimiter));
    selectData(quoteBox_, source.quote.isNull() ? QString() : QString(source.quote));
    selectData(encodingBox_, int(source.encoding));
    const DatabaseSourceChoices& database = source.database;
    selectData(driverBox_, int(database.driver));
    databaseFileEdit_->setText(QDir::toNativeSeparators(database.file));
    hostEdit_->setText(database.host);
    portBox_->setValue(database.port);
    databaseNameEdit_->setText(database.databaseName);
    userEdit_->setText(database.userName);
    queryEdit_->setPlainText(database.query);
    // The matching waits in pendingMatching_ and matchedColumns_ is emptied, so the next visit to
    // the matching page and choices() both use the loaded matching.
    pendingMatching_ = chosen.matching;
    matchedColumns_.clear();
    selectData(datesBox_, int(chosen.dates));
    (chosen.mode == ImportRun::Mode::CheckOnly      ? checkOnlyButton_
     : chosen.mode == ImportRun::Mode::AllOrNothing ? allOrNothingButton_
                                                    : stopAtFirstButton_)
        ->setChecked(true);
    applyingChoices_ = false;
}

// --- moving through the pages ---

void TImportWizard::initializePage(int id) {
    // Order matters: text options are detected before parts, ruler lines and preview read the
    // source with them, and the preview comes last. The header box is disabled for formats whose
    // titles come from the source itself.
    if (id == TablePage) {
        const bool text = chosenFormat() == ImportFileFormat::Text;
        textOptions_->setVisible(text);
        headerRowBox_->setEnabled(!importFormatInfo(chosenFormat()).titlesInSource);
        detectTextOptions();
        readParts();
        readRulerLines();
        refreshPreview();
    } else if (id == MatchingPage) {
        // The matching so far (or the loaded one) carried over to the columns read now.
        ImportChoices sofar;
        sofar.matching = matchedColumns_.isEmpty()
                             ? pendingMatching_
                             : ImportChoices::matchingOf(fields_, chosenSources(), matchedColumns_);
        fillMatching(sofar.sourcesFor(fields_, sourceColumns_));
        // From here on the boxes, not the loaded matching, hold the matching.
        pendingMatching_.clear();
    }
    QWizard::initializePage(id);
}

bool TImportWizard::validateCurrentPage() {
    // Source checks its inputs, Table needs at least one column read, and the last page runs the
    // import; false keeps the wizard where it is.
    switch (currentId()) {
    case SourcePage:
        return checkSource();
    case TablePage:
        if (sourceColumns_.isEmpty()) {
            QMessageBox::information(this, windowTitle(),
                                     previewProblem_->text().isEmpty() ? tr("The source holds no rows.")
                                                                       : previewProblem_->text());
            return false;
        }
        return true;
    case MatchingPage:
        return runImport();
    default:
        return true;
    }
}

// --- the import ---

bool TImportWizard::runImport() {
    const ImportChoices chosen = choices();
    const std::vector<FieldSource> sources = chosenSources();
    // Each required field needs a column or a fixed value, and at least one field must come from a
    // column, before anything is read.
    for (std::size_t f = 0; f < fields_.size(); ++f)
        if (fields_[f].required && sources[f].kind == FieldSource::Kind::None) {
            QMessageBox::information(this, windowTitle(),
                                     tr("\"%1\" is required: take it from a column or give it a fixed value.")
                                         .arg(fields_[f].title));
            return false;
        }
    if (std::none_of(sources.begin(), sources.end(),
                     [](const FieldSource& s) { return s.kind == FieldSource::Kind::Column; })) {
        QMessageBox::information(this, windowTitle(),
                                 tr("Take at least one field from a column of the source."));
        return false;
    }

    // A 0-to-0 range shows a busy indicator rather than a percentage; it appears only if the run
    // takes over 500 ms.
    QProgressDialog progress(tr("Importing..."), tr("Cancel"), 0, 0, this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    QElapsedTimer sinceShown;
    sinceShown.start();
    ImportRun import(target_, fields_, sources);
    import.setDateFormat(chosen.dates);
    const std::unique_ptr<ImportSource> source = ImportSources::open(chosen.source);
    const ImportRun::Outcome outcome = import.run(
        *source,
        [&](int tried) {
            // Showing every row would cost more than storing it.
            if (sinceShown.elapsed() < 100)
                return true;
            sinceShown.restart();
            progress.setLabelText(tr("Importing...\n%n row(s)", nullptr, tried));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        chosen.mode);
    progress.reset();
    lastOutcome_ = outcome;
    showOutcome(outcome);
    // The wizard closes only after a complete run that stored rows; a check-only run keeps it open
    // so the choices can be changed and run again.
    return outcome.complete && chosen.mode != ImportRun::Mode::CheckOnly;
}

void TImportWizard::showOutcome(const ImportRun::Outcome& outcome) {
    // A complete run shows the stored count, or the run's own message for a check only.
    if (outcome.complete) {
        QMessageBox::information(this, windowTitle(),
                                 choices().mode == ImportRun::Mode::CheckOnly
                                     ? outcome.message
                                     : tr("%n employee(s) were imported.", nullptr, outcome.stored));
        return;
    }
    QMessageBox box(QMessageBox::Warning, windowTitle(), outcome.message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ImportOutcome"));
    // Each problem goes into the detail text as "Row <row>: <reason>", one per line.
    if (!outcome.problems.empty()) {
        QStringList lines;
        for (const ImportRun::Problem& problem : outcome.problems)
            lines << tr("Row %1: %2").arg(problem.row).arg(problem.reason);
        box.setDetailedText(lines.join(QLatin1Char('\n')));
    }
    box.exec();
}
