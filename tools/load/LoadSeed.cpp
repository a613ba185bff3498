/*
 * Fills a database that holds no training events with a fixed set of rows for a load run and
 * returns the keys the clients will share. write installs the schema when no table exists, refuses
 * a database that already has training events, then inserts every row through SeedWriter inside
 * one WriteTransaction. The event, course and staff keys go into the shared lists only after
 * commit, so no client can draw a key whose row is not yet committed.
 */
#include "load/LoadSeed.h"

#include "domain/ScreenKeys.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "i18n/MsgLangRes.h"

#include <QDateTime>
#include <stdexcept>

namespace {

// Zero-padded to digits places: numbered("E", 7, 3) gives E007.
QString numbered(const char* prefix, int number, int digits) {
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

// Numbers run from 1 to count, so numberedKeys("C", 12, 2) gives C01 to C12.
QStringList numberedKeys(const char* prefix, int count, int digits) {
    QStringList keys;
    for (int i = 1; i <= count; ++i)
        keys << numbered(prefix, i, digits);
    return keys;
}

class SeedWriter {
public:
    SeedWriter(const QSqlDatabase& db, const SqlDialect& dialect) : db_(db), dialect_(dialect) {}

    // Builds one ? per value and binds the values in order, so columns must name exactly as many
    // columns as values holds, in the same order. Only the table name goes through the dialect;
    // the column list is inserted as written.
    void insert(const char* table, const char* columns, const QVariantList& values) {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery query =
            Sql::prepare(db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(dialect_.table(QString::fromLatin1(table)),
                                       QString::fromLatin1(columns), marks.join(QLatin1Char(','))));
        for (const QVariant& value : values)
            query.addBindValue(value);
        Sql::exec(query);
    }

private:
    // dialect_ is a reference, so the dialect must outlive the writer.
    QSqlDatabase db_;
    const SqlDialect& dialect_;
};

} // namespace

std::unique_ptr<LoadKeys> LoadSeed::write(const QSqlDatabase& db, const SqlDialect& dialect,
                                          const MsgLangRes& messages) {
    if (SchemaInstaller::existingTables(db, dialect).isEmpty())
        SchemaInstaller::install(db, dialect);
    // Any existing training event refuses the run: the seed numbers its events from E001 and would
    // collide with rows already there.
    if (Sql::scalar(
            db, QStringLiteral("SELECT count(*) FROM %1").arg(dialect.table(QStringLiteral("TrainingEvent"))))
            .toInt() > 0)
        throw std::runtime_error(
            "The load driver needs a database without training events; it writes its own.");

    auto keys = std::make_unique<LoadKeys>();
    keys->employees = numberedKeys("EMP", Employees, 3);
    keys->instructors = numberedKeys("I", Instructors, 2);
    keys->resources = numberedKeys("R", Resources, 2);
    const QStringList events = numberedKeys("E", Events, 3);
    const QStringList courses = numberedKeys("C", Courses, 2);
    const QStringList staff = numberedKeys("staff", Staff, 2);

    // commit is reached only after every insert has returned, because each failing Sql::exec call
    // throws out of write before it.
    WriteTransaction transaction(db, dialect);
    SeedWriter seed(db, dialect);
    for (const QString& employee : keys->employees)
        seed.insert("Employee", "EmployeeNo, FullName", {employee, QStringLiteral("Employee ") + employee});
    for (const QString& instructor : keys->instructors)
        seed.insert("TrainingInstructor", "InstructorCode, InstructorName",
                    {instructor, QStringLiteral("Instructor ") + instructor});
    for (const QString& resource : keys->resources)
        seed.insert("TrainingResource", "ResourceCode, ResourceName, Cost, Unit",
                    {resource, QStringLiteral("Resource ") + resource, 10.0, QStringLiteral("day")});
    for (int c = 0; c < courses.size(); ++c) {
        seed.insert("TrainingCourse", "CourseCode, CourseName",
                    {courses[c], QStringLiteral("Course ") + courses[c]});
        seed.insert("TrainingCourseResource", "CourseCode, ResourceCode, Quantity, Explanation",
                    {courses[c], keys->resources[c % Resources], 1, QStringLiteral("s-") + courses[c]});
        seed.insert("TrainingCourseActionSteps", "CourseCode, No, ActionSteps",
                    {courses[c], 1, QStringLiteral("Prepare ") + courses[c]});
    }
    const QDateTime start(QDate(2026, 3, 2), QTime(0, 0));
    for (int e = 0; e < events.size(); ++e) {
        seed.insert(
            "TrainingEvent",
            "EventNo, CourseCode, InstructorCode, Status, EventTitle, ScheduledStartDate, ScheduledEndDate",
            {events[e], courses[e % Courses], keys->instructors[e % Instructors], QStringLiteral("Planned"),
             QStringLiteral("Event ") + events[e], start.addDays(e), start.addDays(e)});
        for (int t = 0; t < TraineesPerEvent; ++t)
            seed.insert("TrainingEventTrainee", "EventNo, Trainee, Comment",
                        {events[e], keys->employees[(e * TraineesPerEvent + t) % Employees],
                         QStringLiteral("s-%1-%2").arg(events[e]).arg(t)});
        seed.insert("TrainingEventResource", "EventNo, ResourceCode, Cost, Quantity",
                    {events[e], keys->resources[e % Resources], 10.0, -1.0 - e});
    }
    const QStringList levels = LevelKeys::all();
    for (int s = 0; s < staff.size(); ++s) {
        seed.insert("User", "UserName", {staff[s]});
        const QStringList screens = ScreenKeys::all();
        for (int k = 0; k < screens.size(); ++k)
            seed.insert(
                "TrainingAuthority", "UserName, ScreenName, Authority",
                {staff[s], messages.text(screens[k]), messages.text(levels[(s + k) % levels.size()])});
    }
    transaction.commit();

    for (const QString& event : events)
        keys->events.add(event);
    for (const QString& course : courses)
        keys->courses.add(course);
    for (const QString& user : staff)
        keys->staff.add(user);
    return keys;
}
