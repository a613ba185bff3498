/*
 * Drives one simulated workstation: run opens a per-client connection and data module, then
 * performs weighted random operations until the plan's count or time runs out. Each operation goes
 * through store, which runs the change, sorts its outcome into committed, refused for rights or
 * concurrency, or other, and undoes a refused edit. Changes are written to the client's ledger
 * only after their post returns, which is what LoadChecks later compares with the database. Think
 * time is slept inside each change so that clients overlap, but it is left out of the operation's
 * measured time.
 */
#include "load/LoadClient.h"

#include "domain/ScreenKeys.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/DatabaseError.h"
#include "i18n/BuiltInMessages.h"
#include "settings/TrainingDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

namespace {

// How many of the most recent keys a client draws from: few enough that clients meet.
constexpr int HotEvents = 32;
constexpr int HotCourses = 16;
constexpr int HotUsers = 16;

// Picks an element uniformly with the client's own generator, so a run repeats for the same seed.
template <typename T> const T& anyOf(const QList<T>& list, std::mt19937_64& random) {
    std::uniform_int_distribution<int> index(0, int(list.size()) - 1);
    return list.at(index(random));
}

// Both bounds are included: between(1, 9) can return 1 or 9.
int between(int low, int high, std::mt19937_64& random) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Lets a refused change go (cancel), whatever that says: the refusal is what is counted.
void quietly(const std::function<void()>& letGo) {
    try {
        letGo();
    } catch (const std::exception&) {
    }
}

} // namespace

// Multiplying the plan seed by a large odd constant and adding the index gives each client its own
// sequence, and the same sequence again for the same plan seed.
LoadClient::LoadClient(int index, const LoadPlan& plan, LoadKeys& keys, const QElapsedTimer& runClock)
    : index_(index), plan_(plan), keys_(keys), runClock_(runClock), random_(plan.seed * 1000003u + index) {}

// Index 0 signs in as "load01" with insert/delete rights everywhere. Odd indexes may only update
// courses. Indexes 3, 7, 11 and so on may only update events as well, so their deletes and inserts
// there are refused.
SignedInUser LoadClient::userFor(int index) {
    const MsgLangRes messages = BuiltInMessages::mainWindow();
    SignedInUser user;
    user.UserName = QStringLiteral("load%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    for (const QString& screen : ScreenKeys::all())
        user.rights.insert(screen, messages.text(LevelKeys::InsertDelete));
    if (index % 2 == 1)
        user.rights.insert(ScreenKeys::Courses, messages.text(LevelKeys::Update));
    if (index % 4 == 3)
        user.rights.insert(ScreenKeys::TrainingEvents, messages.text(LevelKeys::Update));
    return user;
}

void LoadClient::run() {
    try {
        // The connection name carries the client index, so that every client's connection is
        // distinct.
        TrainingDatabase connection(QStringLiteral("load-client-%1").arg(index_), plan_.settingsPath);
        connection.open();
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        TTrainingDataModule dm(connection.database(), connection.dialect(), userFor(index_), messages,
                               prompt_);
        dm.setReadingConnections(TrainingDatabase::factory(plan_.settingsPath));
        // dm lives on this stack frame, so dm_ is set only for the loop and cleared before dm is
        // destroyed, on both the normal and the thrown path.
        dm_ = &dm;
        // Stops at whichever comes first, the planned number of operations or the plan's seconds
        // measured on the run's shared clock.
        for (int op = 0; op < plan_.operations && runClock_.elapsed() < plan_.seconds * 1000LL; ++op)
            perform(draw(), op);
        dm_ = nullptr;
    } catch (const std::exception& e) {
        dm_ = nullptr;
        // An exception while opening or building the data module, or one that escapes perform,
        // ends this client and is written to its ledger.
        ledger_.brokeOff(
            QStringLiteral("client %1 stopped: %2").arg(index_).arg(QString::fromUtf8(e.what())));
    }
}

OperationKind LoadClient::draw() {
    // Draws a ticket in [0, total) and walks the weights. With weights 5, 3 and 2, ticket 6 passes
    // the first (6 - 5 = 1) and lands in the second.
    int total = 0;
    for (const OperationWeight& w : operationWeights)
        total += w.weight;
    int ticket = between(0, total - 1, random_);
    for (const OperationWeight& w : operationWeights) {
        if (ticket < w.weight)
            return w.kind;
        ticket -= w.weight;
    }
    // Reached only if the loop returns nothing, which positive weights do not allow.
    return OperationKind::Search;
}

void LoadClient::perform(OperationKind kind, int op) {
    QElapsedTimer timer;
    timer.start();
    // Cleared per operation, since store and think add to these only for the current one.
    thoughtNs_ = 0;
    failure_.clear();
    Outcome outcome = Outcome::Other;
    try {
        switch (kind) {
        case OperationKind::EditEvent:
            outcome = editValue(*dm_->EventTable, keys_.events, HotEvents, QStringLiteral("EventTitle"), op);
            break;
        case OperationKind::InsertEvent:
            outcome = insertEvent(op);
            break;
        case OperationKind::AddTrainee:
            outcome = addTrainee(op);
            break;
        case OperationKind::DeleteEvent:
            outcome = deleteRow(*dm_->EventTable, keys_.events, HotEvents, QStringLiteral("EventTitle"));
            break;
        case OperationKind::EditCourse:
            outcome =
                editValue(*dm_->CourseTable, keys_.courses, HotCourses, QStringLiteral("CourseName"), op);
            break;
        case OperationKind::InsertCourse:
            outcome = insertCourse(op);
            break;
        case OperationKind::DeleteCourse:
            outcome = deleteRow(*dm_->CourseTable, keys_.courses, HotCourses, QStringLiteral("CourseName"));
            break;
        case OperationKind::Search:
            outcome = search();
            break;
        case OperationKind::ChangeRight:
            outcome = changeRight();
            break;
        case OperationKind::InsertUser:
            outcome = insertUser(op);
            break;
        case OperationKind::DeleteUser:
            outcome = deleteRow(*dm_->AuthorityTable, keys_.users, HotUsers, {});
            break;
        }
    } catch (const std::exception& e) {
        outcome = Outcome::Other;
        failure_ = QString::fromUtf8(e.what());
    }
    // Wall time minus the time spent in think(), in milliseconds.
    const double ms = (timer.nsecsElapsed() - thoughtNs_) / 1e6;
    if (outcome == Outcome::Other)
        ledger_.failed(kind, failure_, ms);
    else
        ledger_.ended(kind, outcome, ms);
}

// Runs a change as a user's action does and says how it ended. A refusal for a concurrent
// change must keep what was typed (`kept` looks before `letGo` cancels it).
Outcome LoadClient::store(const std::function<void()>& change, const std::function<bool()>& kept,
                          const std::function<void()>& letGo) {
    // Forgetting the last prompt makes lastShown() reflect only a message this change raised.
    prompt_.forget();
    try {
        change();
        return Outcome::Committed;
    } catch (const Abort&) {
        quietly(letGo);
        // Only the access-denied message counts as a rights refusal. Any other message becomes a
        // failure carrying its text.
        if (prompt_.lastShown() == dm_->messages().text(QStringLiteral("StrAccessdenied")))
            return Outcome::RefusedRights;
        failure_ = QStringLiteral("refused with \"%1\"").arg(prompt_.lastShown());
    } catch (const DatabaseError& e) {
        const bool concurrent = e.text() == DataSet::concurrencyRefusal();
        // kept() must run before letGo, because cancel discards the typed values that a
        // concurrency refusal has to keep.
        const bool typedKept = concurrent && kept();
        quietly(letGo);
        if (typedKept)
            return Outcome::RefusedConcurrent;
        // A concurrency refusal that lost what was typed is reported as a failure, not a refusal.
        failure_ = concurrent ? QStringLiteral("the typed values were lost after: ") + e.text() : e.text();
    } catch (const std::exception& e) {
        quietly(letGo);
        failure_ = QString::fromUtf8(e.what());
    }
    return Outcome::Other;
}

void LoadClient::think() {
    if (plan_.thinkMs <= 0)
        return;
    QElapsedTimer thinking;
    thinking.start();
    // The sleep falls between setting values and posting, which widens the window in which another
    // client can change the same row.
    QThread::msleep(plan_.thinkMs);
    thoughtNs_ += thinking.nsecsElapsed();
}

QString LoadClient::token(int op, int part) const {
    // Client 3, operation 17, part 1 gives "c3o17p1", unique across clients and operations.
    return QStringLiteral("c%1o%2p%3").arg(index_).arg(op).arg(part);
}

Outcome LoadClient::editValue(DataSet& table, SharedKeys& keys, int hot, const QString& column, int op) {
    const QString key = keys.pick(random_, hot);
    // An empty pool or a key another client already deleted skips the operation.
    if (key.isEmpty() || !table.locate(key))
        return Outcome::Skipped;
    // The value this client read, which is the "before" of its ledger step; a concurrent write in
    // between must make the post refuse.
    const QString before = table.text(column);
    const QString typed = token(op);
    return store(
        [&] {
            table.setValue(column, typed);
            think();
            table.post();
            // Logged only after post returns, so refused or failed edits never enter the ledger.
            ledger_.committed({table.table().name, key, before, typed});
        },
        [&] { return table.isEditing() && table.text(column) == typed; }, [&] { table.cancel(); });
}

Outcome LoadClient::deleteRow(DataSet& table, SharedKeys& keys, int hot, const QString& trackedColumn) {
    const QString key = keys.pick(random_, hot);
    if (key.isEmpty() || !table.locate(key))
        return Outcome::Skipped;
    // Tables without a tracked column log "present" → "absent", matching readTracked's value for
    // existing rows.
    const QString before = trackedColumn.isEmpty() ? LoadLedger::present() : table.text(trackedColumn);
    const QString keyColumn = table.table().primaryKey.value(0);
    return store(
        [&] {
            think();
            table.remove();
            ledger_.committed({table.table().name, key, before, LoadLedger::absent()});
        },
        [&] { return !table.isEditing() && table.text(keyColumn) == key; }, [] {});
}

Outcome LoadClient::insertMaster(DataSet& table, SharedKeys& keys, const QString& key,
                                 const QString& trackedColumn, const QString& tracked,
                                 const std::function<void()>& fill) {
    const QString keyColumn = table.table().primaryKey.value(0);
    return store(
        [&] {
            // The key is set first and the tracked value second. fill then sets the other columns,
            // and the ledger step goes from absent to the tracked value.
            table.insert();
            table.setValue(keyColumn, key);
            if (!trackedColumn.isEmpty())
                table.setValue(trackedColumn, tracked);
            fill();
            think();
            table.post();
            ledger_.committed({table.table().name, key, LoadLedger::absent(), tracked});
            // Shared only after the commit, so other clients pick only keys that were stored.
            keys.add(key);
        },
        [&] { return table.state() == DataSet::State::Insert && table.text(keyColumn) == key; },
        [&] { table.cancel(); });
}

Outcome LoadClient::addDetail(DataSet& detail, const QString& tokenColumn, const QVariant& token,
                              const std::function<void()>& fill) {
    DataSet& master = *detail.master();
    const QString linkColumn = master.table().primaryKey.value(0);
    // Taken from the master's current row before the insert, because storedDetails checks the
    // detail row under this key.
    const QString masterKey = master.text(linkColumn);
    return store(
        [&] {
            detail.insert();
            fill();
            // Set after fill, so the token is the value the kept test compares.
            detail.setValue(tokenColumn, token);
            think();
            detail.post();
            ledger_.stored(
                {detail.table().name, tokenColumn, token, master.table().name, linkColumn, masterKey});
        },
        [&] { return detail.state() == DataSet::State::Insert && detail.value(tokenColumn) == token; },
        [&] { detail.cancel(); });
}

Outcome LoadClient::addTrainee(int op) {
    const QString key = keys_.events.pick(random_, HotEvents);
    // Locating the event makes it the master's current row, so the trainee is stored under it.
    if (key.isEmpty() || !dm_->EventTable->locate(key))
        return Outcome::Skipped;
    return addDetail(*dm_->EventTraineeTable, QStringLiteral("Comment"), token(op), [this] {
        dm_->EventTraineeTable->setValue(QStringLiteral("Trainee"), anyOf(keys_.employees, random_));
    });
}

Outcome LoadClient::insertEvent(int op) {
    DataSet& events = *dm_->EventTable;
    // inserted_ counts every insert of this client, so event, course and user keys never repeat
    // within a client, and the index keeps them apart across clients.
    const QString key = QStringLiteral("L%1-%2").arg(index_).arg(++inserted_);
    const QString course = keys_.courses.pick(random_, HotCourses);
    // Start and end fall on the same random day within 300 days of a fixed date.
    const QDateTime start(QDate(2026, 4, 1).addDays(between(0, 300, random_)), QTime(0, 0));
    Outcome outcome = insertMaster(events, keys_.events, key, QStringLiteral("EventTitle"), token(op), [&] {
        events.setValue(QStringLiteral("CourseCode"), course);
        events.setValue(QStringLiteral("InstructorCode"), anyOf(keys_.instructors, random_));
        events.setValue(QStringLiteral("Status"), QStringLiteral("Planned"));
        events.setValue(QStringLiteral("ScheduledStartDate"), start);
        events.setValue(QStringLiteral("ScheduledEndDate"), start);
    });
    // Each detail runs only if everything before it committed. The first refusal or failure
    // becomes the operation's outcome.
    for (int trainee = 1; trainee <= 2 && outcome == Outcome::Committed; ++trainee)
        outcome = addDetail(*dm_->EventTraineeTable, QStringLiteral("Comment"), token(op, trainee), [this] {
            dm_->EventTraineeTable->setValue(QStringLiteral("Trainee"), anyOf(keys_.employees, random_));
        });
    if (outcome != Outcome::Committed)
        return outcome;
    // A number no other row holds: index and operation, exact in a double.
    const double quantity = index_ * 10'000'000.0 + op;
    return addDetail(*dm_->EventResourceTable, QStringLiteral("Quantity"), quantity, [this] {
        dm_->EventResourceTable->setValue(QStringLiteral("ResourceCode"), anyOf(keys_.resources, random_));
        dm_->EventResourceTable->setValue(QStringLiteral("Cost"), 5.0);
    });
}

Outcome LoadClient::insertCourse(int op) {
    DataSet& courses = *dm_->CourseTable;
    const QString key = QStringLiteral("K%1-%2").arg(index_).arg(++inserted_);
    Outcome outcome =
        insertMaster(courses, keys_.courses, key, QStringLiteral("CourseName"), token(op), [] {});
    if (outcome != Outcome::Committed)
        return outcome;
    DataSet& resources = *dm_->CourseResourceTable;
    // Course resources and action steps are not logged, so their kept test always passes and a
    // refusal counts as refused.
    outcome = store(
        [&] {
            resources.insert();
            resources.setValue(QStringLiteral("ResourceCode"), anyOf(keys_.resources, random_));
            resources.setValue(QStringLiteral("Quantity"), between(1, 9, random_));
            resources.post();
        },
        [] { return true; }, [&] { resources.cancel(); });
    if (outcome != Outcome::Committed)
        return outcome;
    DataSet& steps = *dm_->ActionStepsTable;
    return store(
        [&] {
            steps.insert();
            steps.setValue(QStringLiteral("No"), 1);
            steps.setValue(QStringLiteral("ActionSteps"), token(op, 1));
            steps.post();
        },
        [] { return true; }, [&] { steps.cancel(); });
}

Outcome LoadClient::search() {
    const std::vector<SearchStatements::Page> pages = SearchStatements::pages();
    // A random search page is chosen with the client's generator.
    const SearchStatements::Page page = pages.at(between(0, int(pages.size()) - 1, random_));
    const SearchStatements::Definition& definition = SearchStatements::definition(page);
    // Every box empty but one text box, which holds a digit: a search as a user starts it.
    QStringList boxes;
    QList<int> textBoxes;
    for (const SearchStatements::Condition& condition : definition.conditions) {
        // Only non-date "contains" boxes qualify. A page without one opens with every box empty.
        if (!condition.date && condition.comparison == SearchStatements::Comparison::Contains)
            textBoxes << int(boxes.size());
        boxes << QString();
    }
    if (!textBoxes.isEmpty())
        boxes[anyOf(textBoxes, random_)] = QString::number(between(0, 9, random_));
    WorkingQuery& query = *dm_->workingQuery(page);
    QString error;
    // Captures the finished signal's text, an empty text meaning the reading went well.
    const QMetaObject::Connection told = QObject::connect(
        &query, &WorkingQuery::finished, [&error](bool, const QString& text) { error = text; });
    query.open(boxes);
    query.waitForReading();
    // Disconnected before close, so the captured error belongs to this reading only.
    QObject::disconnect(told);
    query.close();
    // The finished reading's worker goes now, not when the client ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!error.isEmpty()) {
        failure_ = error;
        return Outcome::Other;
    }
    return Outcome::Read;
}

Outcome LoadClient::changeRight() {
    // 1000 reaches far past the hot pools, so rights changes spread over the staff users.
    const QString user = keys_.staff.pick(random_, 1000);
    DataSet& users = *dm_->AuthorityTable;
    DataSet& rights = *dm_->TMAuthorityDetailTable;
    // Locating the user fills the rights dataset with rows that this check requires to be
    // non-empty.
    if (user.isEmpty() || !users.locate(user) || rights.rowCount() == 0)
        return Outcome::Skipped;
    if (!rights.setCurrentIndex(between(0, rights.rowCount() - 1, random_)))
        return Outcome::Skipped;
    // Built as user|screen, the same key form readTracked uses for the authority table.
    const QString key = user + QLatin1Char('|') + rights.text(QStringLiteral("ScreenName"));
    const QString before = rights.text(QStringLiteral("Authority"));
    // Leaves out the current level so that the stored value always differs from the one read.
    QStringList levels;
    for (const QString& level : LevelKeys::all())
        if (dm_->messages().text(level) != before)
            levels << dm_->messages().text(level);
    const QString after = anyOf(levels, random_);
    return store(
        [&] {
            rights.setValue(QStringLiteral("Authority"), after);
            think();
            rights.post();
            ledger_.committed({rights.table().name, key, before, after});
        },
        [&] { return rights.isEditing() && rights.text(QStringLiteral("Authority")) == after; },
        [&] { rights.cancel(); });
}

Outcome LoadClient::insertUser(int) {
    // Users have no followed column, so "present" is logged as the inserted value, matching what
    // readTracked reads for an existing user.
    const QString name = QStringLiteral("u%1-%2").arg(index_).arg(++inserted_);
    return insertMaster(*dm_->AuthorityTable, keys_.users, name, {}, LoadLedger::present(), [] {});
}
