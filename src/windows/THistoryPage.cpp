/*
 * Builds the administrator's history page: a row of filters (table, key, user, from, to) with
 * Query, Print and Export, a row of the database's history settings, a grid of change rows and a
 * count line. runQuery turns the filter boxes into a ChangeHistory::Filter, fetches rows from the
 * module's change history, keeps them in rows_ so Export writes the whole result, and hands them
 * to the grid. The setting widgets write straight to module_->changeHistory() inside
 * ActionGuard::run, and loadSettings reads the stored values back with signals blocked. showRecord
 * and showRecordOf fill the filters from outside and run the query.
 */
#include "windows/THistoryPage.h"

#include "domain/ChangeHistory.h"
#include "domain/TTrainingDataModule.h"
#include "i18n/RegionalDates.h"
#include "widgets/ActionGuard.h"
#include "widgets/FormTranslator.h"
#include "widgets/GridLayout.h"
#include "windows/ResultActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

THistoryPage::THistoryPage(TTrainingDataModule* module, const QString& userName, QWidget* parent)
    : QWidget(parent), module_(module), userName_(userName) {
    setObjectName(QStringLiteral("HistoryPage"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    table_ = new QComboBox(this);
    table_->setObjectName(QStringLiteral("HistoryTableBox"));
    FormTranslator::keepAsShown(table_); // the tables' own names
    // Editable with NoInsert: a typed list such as "Employees, Addresses" is read by runQuery as
    // comma-separated names without being added to the items.
    table_->setEditable(true);
    table_->setInsertPolicy(QComboBox::NoInsert);
    // The empty first item stands for no table filter; runQuery then passes an empty table list.
    table_->addItem(QString());
    for (const TableDef& t : TableCatalogue::tables())
        if (t.name != QLatin1String("ChangeHistory"))
            table_->addItem(t.name);
    // Every text filter runs the query on Return.
    const auto line = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        connect(e, &QLineEdit::returnPressed, this, &THistoryPage::runQuery);
        return e;
    };
    key_ = line("HistoryKeyBox");
    user_ = line("HistoryUserBox");
    from_ = line("HistoryFromBox");
    to_ = line("HistoryToBox");
    int column = 0;
    // Each label goes in an even column and its box in the next odd one, so the five pairs fill
    // columns 0 to 9 and the three buttons land in 10, 11 and 12.
    for (auto [name, text, box] :
         {std::tuple{"HistoryTableLabel", tr("&Table"), static_cast<QWidget*>(table_)},
          std::tuple{"HistoryKeyLabel", tr("&Key"), static_cast<QWidget*>(key_)},
          std::tuple{"HistoryUserLabel", tr("&User"), static_cast<QWidget*>(user_)},
          std::tuple{"HistoryFromLabel", tr("&From (UTC)"), static_cast<QWidget*>(from_)},
          std::tuple{"HistoryToLabel", tr("T&o"), static_cast<QWidget*>(to_)}}) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(box);
        filters->addWidget(label, 0, column++);
        filters->addWidget(box, 0, column++);
    }
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    query_ = button("HistoryQueryButton", tr("&Query"));
    query_->setDefault(true);
    print_ = button("HistoryPrintButton", tr("Print"));
    export_ = button("HistoryExportButton", tr("Export"));
    filters->addWidget(query_, 0, column++);
    filters->addWidget(print_, 0, column++);
    filters->addWidget(export_, 0, column++);
    layout->addLayout(filters);

    auto* settings = new QHBoxLayout;
    recording_ = new QCheckBox(tr("Record every change in this database"), this);
    recording_->setObjectName(QStringLiteral("HistoryRecordingBox"));
    keepDays_ = new QSpinBox(this);
    keepDays_->setObjectName(QStringLiteral("HistoryKeepDaysBox"));
    // 0 shows as "always"; prune() refuses to remove anything while the value is 0.
    keepDays_->setRange(0, 36500);
    keepDays_->setSpecialValueText(tr("always"));
    auto* keepLabel = new QLabel(tr("Keep rows for (days)"), this);
    keepLabel->setObjectName(QStringLiteral("HistoryKeepDaysLabel"));
    keepLabel->setBuddy(keepDays_);
    prune_ = button("HistoryPruneButton", tr("&Prune Now"));
    settings->addWidget(recording_);
    settings->addSpacing(16);
    settings->addWidget(keepLabel);
    settings->addWidget(keepDays_);
    settings->addWidget(prune_);
    settings->addStretch(1);
    layout->addLayout(settings);

    grid_ = new ResultGrid(this);
    grid_->setObjectName(QStringLiteral("HistoryGrid"));
    ResultGrid::Options options;
    options.statusStrip = false;
    options.captionContext = "THistoryPage";
    grid_->setColumns(ChangeHistory::rowColumns(),
                      {{QT_TR_NOOP("When (UTC)"), QStringLiteral("ChangedAt"), FieldFormat::Kind::Text},
                       {QT_TR_NOOP("User"), QStringLiteral("UserName")},
                       {QT_TR_NOOP("Table"), QStringLiteral("TableName")},
                       {QT_TR_NOOP("Key"), QStringLiteral("RecordKey")},
                       {QT_TR_NOOP("Change"), QStringLiteral("Operation")},
                       {QT_TR_NOOP("Column"), QStringLiteral("ColumnName")},
                       {QT_TR_NOOP("Old Value"), QStringLiteral("OldValue")},
                       {QT_TR_NOOP("New Value"), QStringLiteral("NewValue")}},
                      -1, false, options);
    // The layout key combines the user's name with the grid's name.
    grid_->setLayoutKey(GridLayout::keyFor(userName_, QStringLiteral("HistoryGrid")));
    layout->addWidget(grid_, 1);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("HistoryCountLabel"));
    layout->addWidget(count_);

    connect(query_, &QPushButton::clicked, this, &THistoryPage::runQuery);
    connect(print_, &QPushButton::clicked, this,
            [this] { ResultActions::print(*grid_, tr("Change history"), this); });
    // Exports rows_, the last query's full result, with the columns the grid currently shows.
    connect(export_, &QPushButton::clicked, this, [this] {
        ResultActions::exportRows(rows_, grid_->model()->shownColumns(), tr("Change history"), userName_,
                                  this);
    });
    connect(recording_, &QCheckBox::toggled, this, [this](bool on) {
        // When the guarded write fails, loadSettings sets the box back to what the store holds;
        // its signal blocker keeps that from toggling and writing again.
        if (!ActionGuard::run(this, [&] { module_->changeHistory().setEnabled(on); }))
            loadSettings();
    });
    // editingFinished, unlike valueChanged, fires once per edit rather than on every arrow step.
    connect(keepDays_, &QSpinBox::editingFinished, this, [this] {
        ActionGuard::run(this, [&] { module_->changeHistory().setKeepDays(keepDays_->value()); });
    });
    connect(prune_, &QPushButton::clicked, this, &THistoryPage::prune);
    loadSettings();
}

void THistoryPage::loadSettings() {
    ActionGuard::run(this, [this] {
        // Blocked so that setting the widgets from the store does not fire their handlers and
        // write the same values back.
        const QSignalBlocker blockRecording(recording_);
        const QSignalBlocker blockDays(keepDays_);
        const ChangeHistory& history = module_->changeHistory();
        recording_->setChecked(history.isEnabled());
        // A non-empty reason means the history table is unavailable: every control that would
        // touch it is disabled, the reason replaces the count, and keepDays is not read.
        if (!history.unavailableReason().isEmpty()) {
            // Without its table there is nothing to switch, prune or show.
            for (QWidget* w : std::initializer_list<QWidget*>{recording_, keepDays_, prune_, query_})
                w->setEnabled(false);
            count_->setText(tr("This database keeps no history: %1").arg(history.unavailableReason()));
            return;
        }
        keepDays_->setValue(history.keepDays());
    });
}

void THistoryPage::runQuery() {
    ChangeHistory::Filter filter;
    // The table text is split on commas with blank parts dropped, so "Employees, , Addresses"
    // gives the two names Employees and Addresses.
    for (const QString& t : table_->currentText().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty())
            filter.tables << t.trimmed();
    filter.key = key_->text().trimmed();
    filter.user = user_->text().trimmed();
    // From and To are read alike; an empty box leaves that bound as Filter's default, and
    // unreadable text gets a warning with the box focused and selected, and no query runs.
    for (auto [box, date] : {std::pair{from_, &filter.from}, std::pair{to_, &filter.to}}) {
        if (box->text().trimmed().isEmpty())
            continue;
        *date = RegionalDates::read(box->text().trimmed()).date();
        if (!date->isValid()) {
            QMessageBox::warning(this, tr("History"),
                                 tr("\"%1\" is no date. Type it as %2 or as 2024-03-31.")
                                     .arg(box->text(), RegionalDates::shortDateFormat()));
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    // The wait cursor covers only the fetch and is taken away again once ActionGuard::run returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ActionGuard::run(this, [&] {
        rows_ = module_->changeHistory().rows(filter);
        grid_->setRows(rows_);
        // %n picks the plural form for the row count.
        count_->setText(tr("%n change(s).", nullptr, rows_->rowCount()));
    });
    QApplication::restoreOverrideCursor();
}

void THistoryPage::showRecord(const QStringList& tables, const QString& key) {
    // The tables are joined with ", " so runQuery splits them back into the same list; user and
    // dates are cleared so only table and key narrow the result.
    table_->setEditText(tables.join(QStringLiteral(", ")));
    key_->setText(key);
    user_->clear();
    from_->clear();
    to_->clear();
    runQuery();
}

void THistoryPage::showRecordOf(const DataSet& record) {
    // Starts with the record's own table and adds, once each, the table of every data set whose
    // master is this record, so its detail rows are found by the same key.
    QStringList tables{record.table().name};
    for (const DataSet* d : module_->dataSets())
        if (d->master() == &record && !tables.contains(d->table().name))
            tables << d->table().name;
    showRecord(tables, record.currentKeyText());
}

void THistoryPage::prune() {
    ActionGuard::run(this, [this] {
        ChangeHistory& history = module_->changeHistory();
        // The days value is stored first, even when it is 0; with 0 nothing is pruned and the user
        // is asked to set a period.
        history.setKeepDays(keepDays_->value());
        if (keepDays_->value() == 0) {
            QMessageBox::information(this, tr("History"), tr("Set how many days rows are kept, then prune."));
            return;
        }
        // Rows older than the kept period, counted back from the current UTC time, are removed,
        // and the count comes back for the message.
        const int gone = history.prune(QDateTime::currentDateTimeUtc());
        QMessageBox::information(this, tr("History"), tr("%n old change(s) removed.", nullptr, gone));
    });
}
