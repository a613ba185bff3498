/*
 * Booking conflicts page: a start date, Refresh, Print and Export buttons above a result grid and
 * a count line. Nothing loads until refresh(). refresh() asks the conflict checker built from the
 * data module for all conflicts from the chosen day. It turns them into a ResultStore kept in
 * rows_, which the grid shows and Export writes. openRow() moves the module's event data set to
 * the activated row's event and emits recordOpened(), leaving it to the receiver to show the event
 * page.
 */
#include "windows/TConflictsPage.h"

#include "domain/BookingConflictRules.h"
#include "domain/BookingConflicts.h"
#include "domain/TTrainingDataModule.h"
#include "widgets/ActionGuard.h"
#include "widgets/GridLayout.h"
#include "windows/ResultActions.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TConflictsPage::TConflictsPage(TTrainingDataModule* module, const QString& userName, QWidget* parent)
    : QWidget(parent), module_(module), userName_(userName) {
    setObjectName(QStringLiteral("ConflictsPage"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    from_ = new QDateEdit(QDate::currentDate(), this);
    from_->setObjectName(QStringLiteral("ConflictsFromBox"));
    from_->setCalendarPopup(true);
    // Dates show in the current locale's short format.
    from_->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    auto* label = new QLabel(tr("Events running on or after"), this);
    label->setObjectName(QStringLiteral("ConflictsFromLabel"));
    label->setBuddy(from_);
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    refresh_ = button("ConflictsRefreshButton", tr("&Refresh"));
    refresh_->setDefault(true);
    print_ = button("ConflictsPrintButton", tr("Print"));
    export_ = button("ConflictsExportButton", tr("Export"));
    top->addWidget(label);
    top->addWidget(from_);
    top->addWidget(refresh_);
    top->addStretch(1);
    top->addWidget(print_);
    top->addWidget(export_);
    layout->addLayout(top);

    grid_ = new ResultGrid(this);
    grid_->setObjectName(QStringLiteral("ConflictsGrid"));
    ResultGrid::Options options;
    options.statusStrip = false;
    options.captionContext = "TConflictsPage";
    using K = FieldFormat::Kind;
    // The columns come from an empty store, so they match what toStore() gives in refresh() even
    // before the first refresh. Captions are only marked here and are translated under the
    // "TConflictsPage" context set in options. The second Start, End and Times captions belong to
    // the other event of the pair.
    grid_->setColumns(BookingConflicts::toStore({})->columns(),
                      {{QT_TR_NOOP("Event No"), QStringLiteral("EventNo")},
                       {QT_TR_NOOP("Event Name"), QStringLiteral("EventTitle")},
                       {QT_TR_NOOP("Start"), QStringLiteral("StartDate"), K::Date},
                       {QT_TR_NOOP("End"), QStringLiteral("EndDate"), K::Date},
                       {QT_TR_NOOP("Times"), QStringLiteral("Times")},
                       {QT_TR_NOOP("Other Event"), QStringLiteral("OtherEventNo")},
                       {QT_TR_NOOP("Other Event Name"), QStringLiteral("OtherTitle")},
                       {QT_TR_NOOP("Start"), QStringLiteral("OtherStartDate"), K::Date},
                       {QT_TR_NOOP("End"), QStringLiteral("OtherEndDate"), K::Date},
                       {QT_TR_NOOP("Times"), QStringLiteral("OtherTimes")},
                       {QT_TR_NOOP("Both book the same"), QStringLiteral("Shared")}},
                      -1, false, options);
    // The key includes the user name, so each user keeps an own layout for this grid.
    grid_->setLayoutKey(GridLayout::keyFor(userName_, QStringLiteral("ConflictsGrid")));
    layout->addWidget(grid_, 1);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("ConflictsCountLabel"));
    layout->addWidget(count_);

    connect(refresh_, &QPushButton::clicked, this, &TConflictsPage::refresh);
    connect(grid_, &ResultGrid::rowActivated, this, &TConflictsPage::openRow);
    // Print takes what the grid shows.
    connect(print_, &QPushButton::clicked, this,
            [this] { ResultActions::print(*grid_, tr("Booking conflicts"), this); });
    // Export writes the rows of the last refresh, limited to the columns the grid currently shows.
    connect(export_, &QPushButton::clicked, this, [this] {
        ResultActions::exportRows(rows_, grid_->model()->shownColumns(), tr("Booking conflicts"), userName_,
                                  this);
    });
}

// The cursor is restored after ActionGuard::run returns, whatever the body did. The grid, the
// store and the count are replaced together on each refresh.
void TConflictsPage::refresh() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ActionGuard::run(this, [this] {
        const std::vector<BookingConflict> conflicts =
            BookingConflictRules::checker(*module_).all(from_->date());
        rows_ = BookingConflicts::toStore(conflicts);
        grid_->setRows(rows_);
        // %n picks the translation's plural form. For example, 3 conflicts show as "3
        // conflict(s)." in the untranslated text.
        count_->setText(conflicts.empty() ? tr("No conflicts.")
                                          : tr("%n conflict(s).", nullptr, int(conflicts.size())));
    });
    QApplication::restoreOverrideCursor();
}

// storeRow indexes the store, not the view, so sorting the grid does not change which row is read.
// A row without a valid EventNo does nothing.
void TConflictsPage::openRow(int storeRow) {
    const QVariant key = grid_->value(storeRow, QStringLiteral("EventNo"));
    if (!key.isValid())
        return;
    // recordOpened() is emitted only when ActionGuard::run reports success.
    if (ActionGuard::run(this, [&] {
            DataSet* events = module_->EventTable;
            // An edit in progress on the event data set is posted before locate() moves it to
            // another event.
            if (events->isEditing())
                events->post();
            events->locate(key);
        }))
        emit recordOpened();
}
