/*
 * Fills an empty training database with generated sample rows at a demo or large scale, and
 * removes them again when a run fails. generate() checks that every table exists and that all but
 * Role are empty, records the roles already present, then a Run object writes the tables in
 * dependency order, keeping indexes into earlier rows so later rows can refer to them. Run commits
 * in chunks and reports progress through a callback that can cancel. Each table section draws from
 * its own seeded Random stream, so a scale draws the same values on every run. On any exception
 * the open transaction rolls back and removeWritten() empties what earlier chunk commits stored
 * before the error is rethrown.
 */
#include "domain/SampleDataGenerator.h"
#include "domain/DatabaseProperties.h"
#include "domain/KeptQualifications.h"

#include "domain/SampleWords.h"
#include "engine/BatchInserter.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

using Counts = SampleDataGenerator::Counts;
using namespace SampleWords;

namespace {

// splitmix64: tiny, fast and fully defined, so the same seed gives the same rows with
// every compiler and standard library (std:: distributions do not promise that).
class Random {
public:
    // The seed comes from stream(), one per table section and scale.
    explicit Random(quint64 seed) : state_(seed) {}

    // Each call advances the state by a fixed constant and mixes it with shifts and multiplies in
    // unsigned 64-bit arithmetic, which wraps the same way on every platform.
    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n, for n > 0.
    int below(int n) { return int(((next() >> 32) * quint64(n)) >> 32); }
    // lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Draws from 0 to 99, so percent(30) is true for 30 of the 100 values; percent(0) is never
    // true and percent(100) always is.
    bool percent(int p) { return below(100) < p; }
    // Keeps the top 53 bits of a draw and scales them to a value at least 0 and below 1, the
    // precision a double holds.
    double fraction() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Takes N from the array's own type, so the word lists need no separate counts; each pick uses
    // one draw.
    template <std::size_t N> QString pick(const char* const (&list)[N]) {
        return QString::fromLatin1(list[below(int(N))]);
    }

private:
    quint64 state_;
};

// Each table section draws from its own stream, so changing how one table is made does
// not reshuffle all the others.
Random stream(const char* name, SampleScale scale) {
    // The stream name is hashed byte by byte, then a per-scale constant is mixed in, so
    // "employees" at demo and at large scale get different seeds.
    quint64 hash = 0xCBF29CE484222325ull; // FNV-1a
    for (const char* c = name; *c; ++c)
        hash = (hash ^ quint64(quint8(*c))) * 0x100000001B3ull;
    return Random(hash ^ (scale == SampleScale::Large ? 0x6C61726765ull : 0x64656D6Full));
}

// Deals `total` units out to `n` holders, each getting between lo and hi.
std::vector<int> spread(Random& random, int n, int total, int lo, int hi) {
    // Refuses a plan that cannot be met: n holders with lo to hi units each can hold only n*lo to
    // n*hi units, computed in 64 bits so large plans do not overflow. Example: 40 holders, 70
    // rows, lo 1, hi 4 passes because 40 <= 70 <= 160.
    if (n <= 0 || qint64(n) * lo > total || qint64(n) * hi < total)
        throw DatabaseError(
            QStringLiteral("The sample data plan cannot deal %1 rows to %2 holders.").arg(total).arg(n));
    // Every holder starts at lo; the remaining total - n*lo units go one at a time to random
    // holders still below hi. The check above leaves room for all of them, so the loop ends.
    std::vector<int> counts(std::size_t(n), lo);
    for (int left = total - n * lo; left > 0;) {
        int& c = counts[std::size_t(random.below(n))];
        if (c < hi) {
            ++c;
            --left;
        }
    }
    return counts;
}

// k distinct numbers below n, in the order drawn.
std::vector<int> distinct(Random& random, int n, int k) {
    // Stops at min(k, n), so asking for more numbers than exist returns all n of them instead of
    // looping forever; k of 0 returns an empty list.
    std::vector<int> chosen;
    chosen.reserve(std::size_t(k));
    while (int(chosen.size()) < std::min(k, n)) {
        const int candidate = random.below(n);
        if (std::find(chosen.begin(), chosen.end(), candidate) == chosen.end())
            chosen.push_back(candidate);
    }
    return chosen;
}

// Rounds to whole cents: 19.996 becomes 1999.6 hundredths, rounds to 2000, and gives 20.0.
double cents(double amount) {
    return std::round(amount * 100.0) / 100.0;
}
// An invalid date, such as the leave date of an employee still employed, is stored as null; a
// valid date is stored as a timestamp at midnight.
QVariant day(const QDate& date) {
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}
// Empty text is stored as null rather than as an empty string.
QVariant text(const QString& value) {
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// "9:30 AM", the way the event screen shows times.
QString clock(int minutes) {
    // Minutes since midnight: 570 gives hour 9 and "9:30 AM"; 780 gives hour 13, shown as 13 % 12
    // = 1, "1:00 PM"; hours 0 and 12 both show as 12.
    const int hour = minutes / 60;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

// The plan of one scale. Per-holder spreads are fixed totals so the counts are exact.
Counts planFor(SampleScale scale) {
    // The role count starts as the whole Roles list; generate() lowers it by the roles the table
    // already holds.
    Counts c;
    c.roles = int(std::size(Roles));
    if (scale == SampleScale::Demo) {
        c.departments = 8;
        c.positions = 17;
        c.employees = 40;
        c.positionHistory = 70;
        c.educations = 60;
        c.experiences = 50;
        c.courseTypes = 8;
        c.courses = 15;
        c.actionSteps = 75;
        c.courseResources = 30;
        c.resources = 15;
        // trainingTypes() takes its codes from courseType(), so it writes this many rows from the
        // course type list.
        c.trainingTypes = c.courseTypes; // the same codes as the course types
        c.eventTypes = 6;
        c.instructors = 8;
        c.classrooms = 6;
        c.requirements = 34;
        c.events = 30;
        c.trainees = 240;
        c.eventResources = 45;
        c.requests = 40;
        c.quizzes = 5;
        c.questions = 25;
    } else {
        c.departments = 80;
        c.positions = 600;
        c.employees = 100000;
        c.positionHistory = 180000;
        c.educations = 150000;
        c.experiences = 150000;
        c.courseTypes = 20;
        c.courses = 5000;
        c.actionSteps = 25000;
        c.courseResources = 10000;
        c.resources = 300;
        c.trainingTypes = c.courseTypes;
        c.eventTypes = 10;
        c.instructors = 400;
        c.classrooms = 60;
        c.requirements = 3000;
        c.events = 50000;
        c.trainees = 1000000;
        c.eventResources = 100000;
        c.requests = 200000;
        c.quizzes = 200;
        c.questions = 2000;
    }
    // quizzes() writes exactly four answers for every question, so this count must follow the
    // question count.
    c.answers = c.questions * 4;
    return c;
}

// One generate() call: the state later tables need from earlier ones.
class Run {
public:
    // total_ is the planned number of rows over all tables and is the denominator of the progress
    // percentage. progress is held by reference, so the callback must outlive the run.
    Run(const QSqlDatabase& db, const SqlDialect& dialect, SampleScale scale, const Counts& counts,
        const std::function<bool(int)>& progress, int chunkRows)
        : db_(db), dialect_(dialect), scale_(scale), counts_(counts), progress_(progress),
          chunkRows_(chunkRows), total_(counts.total()) {}

    // The order matters: each step reads member vectors filled by earlier steps. Positions need
    // departments_, employees need the positions' database IDs, courses need general_ from
    // resources(), and events need courses, classrooms, instructors, event types and requiredBy_.
    // Progress is reported as 0 before the first row and 100 before the last commit. An exception
    // from any step leaves transaction_ open, so destroying the run rolls it back.
    void fill(const QSet<QString>& existingRoles) {
        report(0);
        transaction_ = std::make_unique<WriteTransaction>(db_, dialect_);
        roles(existingRoles);
        departments();
        positions();
        employees();
        employeeHistory();
        courseTypes();
        resources();
        courses();
        trainingTypes();
        // Event types go through the generic kinds() writer; their codes are collected in
        // eventTypes_ for events() to draw from.
        kinds("TrainingEventType", EventTypes, counts_.eventTypes, eventTypes_);
        instructors();
        classrooms();
        requirements();
        events();
        requests();
        quizzes();
        report(100);
        transaction_->commit();
        transaction_.reset();
    }

private:
    struct Department {
        QString code;
        int base;
        QString site; // empty at the head office
        // Stays -1 until employees() makes an employee the department's manager; requests() falls
        // back to employee 0 while it is -1.
        int headEmployee = -1;
        std::vector<int> staffPositions; // indexes into positions_
    };
    struct Position {
        QString code;
        QString name;
        int parent; // index into positions_, -1 for the root
        int department;
        // Stays 0 until readPositionIds() reads back the ID the database gave the row.
        int id = 0; // assigned by the database
    };
    struct Employee {
        QString no;
        int department;
        int position; // index into positions_
        QDate hired;
        QDate left;
        QDate born;
        QString userName;
    };
    struct Course {
        QString code;
        QString name;
        int topic;
        double hours;
        std::vector<int> resources; // indexes into resources_
    };

    // Binds the run's scale, so each section only names its stream.
    Random stream(const char* name) const { return ::stream(name, scale_); }

    // columns: the column names separated by spaces.
    std::unique_ptr<BatchInserter> inserter(const char* table, const char* columns) {
        // Every batch reports the rows it has written to advance(), which drives both the progress
        // percentage and the chunked commits.
        auto batch = std::make_unique<BatchInserter>(db_, dialect_, QString::fromLatin1(table),
                                                     QString::fromLatin1(columns).split(QLatin1Char(' ')));
        batch->setWrittenCallback([this](int rows) { advance(rows); });
        return batch;
    }

    // Once chunkRows_ rows have been written since the last commit, it commits and opens a fresh
    // transaction, which bounds the size of each transaction on large runs. These earlier commits
    // are why a failed run needs removeWritten(). The percentage is done*100/total, capped at 100
    // and guarded against a zero total: 250 of 1000 rows gives 25.
    void advance(int rows) {
        done_ += rows;
        sinceCommit_ += rows;
        if (sinceCommit_ >= chunkRows_) {
            transaction_->commit();
            transaction_ = std::make_unique<WriteTransaction>(db_, dialect_);
            sinceCommit_ = 0;
        }
        report(int(std::min<qint64>(100, done_ * 100 / std::max<qint64>(1, total_))));
    }

    // Only a change of percentage reaches the callback. A callback that returns false cancels by
    // throwing Canceled, which unwinds and cleans up like any other failure.
    void report(int percent) {
        if (percent == lastPercent_)
            return;
        lastPercent_ = percent;
        if (progress_ && !progress_(percent))
            throw SampleDataGenerator::Canceled();
    }

    // Draws happen in separate statements: the order in which a call's arguments or an
    // operator's operands are evaluated is up to the compiler, and the rows must not be.
    static QString fullName(Random& random, bool female) {
        const QString first = female ? random.pick(FemaleNames) : random.pick(MaleNames);
        return first + QLatin1Char(' ') + random.pick(LastNames);
    }

    // Only roles the table does not already hold are written, matching the lowered role count in
    // generate().
    void roles(const QSet<QString>& existing) {
        auto batch = inserter("Role", "RoleDescription");
        for (const char* role : Roles)
            if (!existing.contains(QString::fromLatin1(role)))
                batch->add({QString::fromLatin1(role)});
        batch->flush();
    }

    void departments() {
        // When more departments are planned than the Departments list holds, the list repeats once
        // per site. With 8 bases, d = 11 uses base 3 at site 1: its code gets the suffix "2" and
        // its name gets the first entry of Sites.
        const int bases = std::min(int(std::size(Departments)), counts_.departments);
        auto batch = inserter("Department", "DepartmentNo DepartmentName Explanations");
        for (int d = 0; d < counts_.departments; ++d) {
            Department dep;
            dep.base = d % bases;
            const int site = d / bases;
            const DepartmentBase& base = Departments[dep.base];
            dep.code = QString::fromLatin1(base.code);
            QString name = QString::fromLatin1(base.name);
            QString explanation = QStringLiteral("The %1 department at the head office.").arg(name);
            if (site > 0) {
                dep.code += QString::number(site + 1);
                // site counts from 1 here, so Sites[site - 1] names the first repeat; past the
                // Sites list the name falls back to "Site N".
                dep.site = site <= int(std::size(Sites)) ? QString::fromLatin1(Sites[site - 1])
                                                         : QStringLiteral("Site %1").arg(site + 1);
                name += QStringLiteral(", ") + dep.site;
                explanation =
                    QStringLiteral("The %1 team of the %2.").arg(QString::fromLatin1(base.name), dep.site);
            }
            batch->add({dep.code, name, explanation});
            departments_.push_back(dep);
        }
        batch->flush();
    }

    // The tree: the general manager, a manager per department, and below each manager
    // the department's staff positions, some under a supervisor.
    void positions() {
        // Index 0 is the general manager and indexes 1 to departmentCount are the department
        // managers in department order. employees() and earlierPosition() depend on this layout.
        positions_.push_back({QStringLiteral("GM"), QStringLiteral("General Manager"), -1, 0});
        const int departmentCount = int(departments_.size());
        std::vector<int> head(departments_.size());
        for (int d = 0; d < departmentCount; ++d) {
            head[std::size_t(d)] = int(positions_.size());
            positions_.push_back(
                {departments_[std::size_t(d)].code + QStringLiteral("-M"),
                 sited(QString::fromLatin1(Departments[departments_[std::size_t(d)].base].manager), d), 0,
                 d});
        }
        // Extra positions go round the departments; the k-th of a department is its
        // supervisor (k = 1) or a staff title in rounds: plain, senior, junior, numbered.
        std::vector<std::vector<int>> extras(departments_.size());
        // Adds positions round-robin over the departments until the plan is met. At demo scale, 17
        // positions less the 9 top ones leave 8 extras for 8 departments, so each department gets
        // one position with k = 0.
        for (int i = 0; int(positions_.size()) < counts_.positions; ++i) {
            const int d = i % departmentCount;
            std::vector<int>& mine = extras[std::size_t(d)];
            const int k = int(mine.size());
            const DepartmentBase& base = Departments[departments_[std::size_t(d)].base];
            const QString& code = departments_[std::size_t(d)].code;
            Position p{QString(), QString(), head[std::size_t(d)], d};
            // The second extra position of a department is always its supervisor, coded with the
            // suffix "-S".
            if (k == 1) {
                p.code = code + QStringLiteral("-S");
                p.name = QString::fromLatin1(base.supervisor);
            } else {
                // m numbers the staff titles without the supervisor. k = 0 gives m = 0 and the
                // code suffix -1, k = 2 gives m = 1, and k = 4 gives m = 3, the first senior title
                // (title 0, round 1).
                const int m = k == 0 ? 0 : k - 1;
                const int title = m % 3;
                const int round = m / 3;
                const QString staff = QString::fromLatin1(base.staff[title]);
                p.code = code + QLatin1Char('-') + QString::number(m + 1);
                p.name = round == 0   ? staff
                         : round == 1 ? QStringLiteral("Senior ") + staff
                         : round == 2 ? QStringLiteral("Junior ") + staff
                                      : staff + QStringLiteral(" %1").arg(round);
                // In the first round the later titles report to the supervisor mine[1], which
                // exists because k >= 2 there; the first staff title (k = 0) keeps the manager as
                // its parent.
                if (round == 0 && title > 0)
                    p.parent = mine[1];
                else if (round == 1)
                    p.parent = mine.size() > 1 ? mine[1] : head[std::size_t(d)];
                else if (round >= 2)
                    p.parent = mine[std::size_t(m - 3 == 0 ? 0 : m - 2)];
            }
            // sited() appends the department's site, so titles repeated at other sites can be told
            // apart.
            p.name = sited(p.name, d);
            mine.push_back(int(positions_.size()));
            departments_[std::size_t(d)].staffPositions.push_back(int(positions_.size()));
            positions_.push_back(p);
        }
        // Parents come before children, so level by level each parent's ID is known.
        std::vector<int> level(positions_.size(), 0);
        int deepest = 0;
        for (std::size_t i = 1; i < positions_.size(); ++i) {
            // Every parent has a smaller index than its child, so the parent's level is already
            // known when the loop reaches the child.
            level[i] = level[std::size_t(positions_[i].parent)] + 1;
            deepest = std::max(deepest, level[i]);
        }
        Random random = stream("positions");
        // One batch per level is flushed and followed by readPositionIds(), so each row's UpperID
        // is a parent ID the database gave at an earlier level.
        for (int l = 0; l <= deepest; ++l) {
            auto batch = inserter("EmployeePositionTree", "UpperID PositionCode PositionName Notes");
            for (std::size_t i = 0; i < positions_.size(); ++i) {
                if (level[i] != l)
                    continue;
                const Position& p = positions_[i];
                const QVariant upper =
                    p.parent < 0 ? QVariant() : QVariant(positions_[std::size_t(p.parent)].id);
                // About 30% of positions get a note; the draws inside the conditional only happen
                // when it is taken, always in the same order.
                const QString notes = random.percent(30) ? QStringLiteral("Job description %1, revision %2.")
                                                               .arg(p.code)
                                                               .arg(random.between(1, 6))
                                                         : QString();
                batch->add({upper, p.code, p.name, text(notes)});
            }
            batch->flush();
            readPositionIds();
        }
    }

    QString sited(const QString& name, int department) const {
        const QString& site = departments_[std::size_t(department)].site;
        return site.isEmpty() ? name : name + QStringLiteral(", ") + site;
    }

    // Reads every stored position's ID back by its code. Positions not yet written are absent from
    // the result and keep id 0 until their level is stored.
    void readPositionIds() {
        QHash<QString, int> ids;
        QSqlQuery query = Sql::run(db_, QStringLiteral("SELECT %1, %2 FROM %3")
                                            .arg(dialect_.quote(QStringLiteral("ID")),
                                                 dialect_.quote(QStringLiteral("PositionCode")),
                                                 dialect_.table(QStringLiteral("EmployeePositionTree"))));
        while (query.next())
            ids.insert(query.value(1).toString(), query.value(0).toInt());
        for (Position& p : positions_) {
            const auto found = ids.constFind(p.code);
            if (found == ids.constEnd())
                continue;
            // Positions are smallint everywhere else.
            if (*found > 32767)
                throw DatabaseError(QStringLiteral("The database gave position %1 the ID %2, beyond what "
                                                   "employees and requirements can hold (32767).")
                                        .arg(p.code)
                                        .arg(*found));
            p.id = *found;
        }
    }

    void employees() {
        Random random = stream("employees");
        std::vector<int> weights;
        int weightSum = 0;
        // The running sums pick departments by weight: weights 3, 1 and 2 give the sums 3, 4 and
        // 6. A draw of 3 falls in the second department, because upper_bound finds the first sum
        // above the draw.
        for (const Department& d : departments_) {
            weightSum += Departments[d.base].weight;
            weights.push_back(weightSum);
        }
        const QDate base = SampleDataGenerator::baseDate();
        const int departmentCount = int(departments_.size());
        // Counts the uses of each mail local part, so a repeated one gets a number appended: 2 for
        // the second use and 3 for the third.
        QHash<QString, int> mailUsed;
        auto batch = inserter(
            "Employee", "EmployeeNo FullName SocialSecurityNo DriverLicenseNo CurrentPositionID GroupCode "
                        "DepartmentCode Street Apartment City State Country Zip OfficePhone PhoneExt "
                        "HomePhone CellPhone EMail EmergencyContactName EmergencyPhone1 HireStartDate "
                        "HireEndDate BirthDate WageType MaritalStatus Gender BloodType Notes");
        employees_.reserve(std::size_t(counts_.employees));
        for (int i = 0; i < counts_.employees; ++i) {
            Employee e;
            // Zero-padded to five digits: i = 0 gives EMP00001.
            e.no = QStringLiteral("EMP%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            // The first employees fill the top of the tree: general manager, then one manager each.
            if (i == 0) {
                e.department = 0;
                e.position = 0;
            } else if (i <= departmentCount) {
                e.department = i - 1;
                e.position = 1 + e.department;
                departments_[std::size_t(e.department)].headEmployee = i;
            } else {
                const int w = random.below(weightSum);
                e.department = int(std::upper_bound(weights.begin(), weights.end(), w) - weights.begin());
                const std::vector<int>& staff = departments_[std::size_t(e.department)].staffPositions;
                // A department with no staff positions gives its employees the manager's position.
                e.position =
                    staff.empty() ? 1 + e.department : staff[std::size_t(random.below(int(staff.size())))];
            }
            const bool manager = i <= departmentCount;
            // Managers are hired 1500 to 9000 days before the base date and others 20 to 7000 days
            // before it. About 5% of non-managers employed for more than 60 days have left, at
            // least 30 days after being hired and before the base date.
            e.hired = base.addDays(-(manager ? random.between(1500, 9000) : random.between(20, 7000)));
            if (!manager && e.hired.daysTo(base) > 60 && random.percent(5))
                e.left = e.hired.addDays(random.between(30, int(e.hired.daysTo(base)) - 1));
            // Born 28 years (managers) or 19 years (others) up to 50 years before being hired,
            // less up to 364 days.
            e.born = e.hired.addYears(-random.between(manager ? 28 : 19, 50)).addDays(-random.below(365));

            const bool female = random.percent(48);
            const QString first = female ? random.pick(FemaleNames) : random.pick(MaleNames);
            const QString last = random.pick(LastNames);
            // This user name is what requests() records as a request's approver.
            e.userName = (first.left(1) + last).toLower();

            QString local = (first + QLatin1Char('.') + last).toLower();
            // A local part longer than 16 characters is shortened to the first initial.
            if (local.size() > 16)
                local = (first.left(1) + QLatin1Char('.') + last).toLower();
            const int used = mailUsed.value(local) + 1;
            mailUsed.insert(local, used);
            const QString mail =
                (used > 1 ? local + QString::number(used) : local) + QStringLiteral("@example.com");

            const City& city = Cities[random.below(int(std::size(Cities)))];
            const bool hourly = !manager && random.percent(55);
            auto digits = [&random](int count) {
                QString s;
                for (int d = 0; d < count; ++d)
                    s += QLatin1Char(char('0' + random.below(10)));
                return s;
            };
            // "(217) 555-0123" style numbers, built in steps (see fullName()).
            const QString area = QString::fromLatin1(city.area);
            // Office numbers use the 555 exchange; other numbers draw three digits for it.
            auto phone = [&](bool office) {
                const QString exchange = office ? QStringLiteral("555") : digits(3);
                return QStringLiteral("(%1) %2-").arg(area, exchange) + digits(4);
            };
            // Built in three statements so the draws happen in a fixed order, for the reason
            // fullName() gives.
            QString ssn = digits(3);
            ssn += QLatin1Char('-') + digits(2);
            ssn += QLatin1Char('-') + digits(4);
            // The elements of a braced list are evaluated left to right, unlike function
            // arguments, so the many draws inside this list keep a fixed order.
            batch->add(
                {e.no,
                 first + QLatin1Char(' ') + last,
                 ssn,
                 random.percent(60) ? QVariant(QLatin1Char('D') + digits(7)) : QVariant(),
                 positions_[std::size_t(e.position)].id,
                 manager              ? QStringLiteral("MGMT")
                 : hourly             ? QStringLiteral("HOURLY")
                 : random.percent(10) ? QStringLiteral("CONTRACT")
                                      : QStringLiteral("STAFF"),
                 departments_[std::size_t(e.department)].code,
                 QStringLiteral("%1 %2").arg(random.between(10, 9999)).arg(random.pick(Streets)),
                 random.percent(20) ? QVariant(QStringLiteral("Apt %1").arg(random.between(1, 40)))
                                    : QVariant(),
                 QString::fromLatin1(city.name),
                 QString::fromLatin1(city.state),
                 QStringLiteral("USA"),
                 QString::fromLatin1(city.zip) + digits(2),
                 phone(true),
                 random.percent(70) ? QVariant(QString::number(random.between(100, 4999))) : QVariant(),
                 random.percent(40) ? QVariant(phone(false)) : QVariant(),
                 phone(false),
                 mail,
                 fullName(random, random.percent(50)),
                 area + digits(7),
                 day(e.hired),
                 day(e.left),
                 day(e.born),
                 hourly ? QStringLiteral("Hourly") : QStringLiteral("Salary"),
                 random.pick(MaritalStatuses),
                 female ? QStringLiteral("Female") : QStringLiteral("Male"),
                 random.pick(BloodTypes),
                 random.percent(10) ? QVariant(random.pick(EmployeeNotes)) : QVariant()});
            employees_.push_back(e);
        }
        batch->flush();
    }

    // Position history, education and experience of every employee.
    void employeeHistory() {
        const QDate base = SampleDataGenerator::baseDate();
        const int n = counts_.employees;
        {
            Random random = stream("history");
            // Each employee gets 1 to 4 position rows that add up to the plan; the demo's 70 rows
            // over 40 employees average 1.75.
            const std::vector<int> perEmployee = spread(random, n, counts_.positionHistory, 1, 4);
            auto batch = inserter("EmployeePosition", "EmployeeNo PositionID Note StartDate EndDate");
            for (int i = 0; i < n; ++i) {
                const Employee& e = employees_[std::size_t(i)];
                const int rows = perEmployee[std::size_t(i)];
                const QDate until = e.left.isValid() ? e.left : base;
                // The employment span is cut into equal segments of at least one day each. The
                // last row is the current position and ends on the leave date, or stays open when
                // there is none.
                const int segment = std::max(1, int(e.hired.daysTo(until)) / rows);
                QDate start = e.hired;
                int previous = -1;
                for (int r = 0; r < rows; ++r) {
                    const bool current = r == rows - 1;
                    const int position = current ? e.position : earlierPosition(random, e, previous);
                    QDate end;
                    // An earlier row ends at its segment boundary, plus up to a third of a
                    // segment, minus one day; the next row starts the day after.
                    if (current)
                        end = e.left;
                    else
                        end = e.hired.addDays(qint64(segment) * (r + 1) + random.below(segment / 3 + 1) - 1);
                    const Position& held = positions_[std::size_t(position)];
                    // The first row records the hire, a row in the same department as the previous
                    // one records a promotion, and any other row records a transfer. The note is
                    // cut to 150 characters.
                    const QString note = previous < 0 ? QStringLiteral("Hired as %1").arg(held.name)
                                         : held.department == positions_[std::size_t(previous)].department
                                             ? QStringLiteral("Promoted to %1").arg(held.name)
                                             : QStringLiteral("Transferred to %1").arg(held.name);
                    previous = position;
                    batch->add(
                        {e.no, positions_[std::size_t(position)].id, note.left(150), day(start), day(end)});
                    if (end.isValid())
                        start = end.addDays(1);
                }
            }
            batch->flush();
        }
        {
            Random random = stream("education");
            const std::vector<int> perEmployee = spread(random, n, counts_.educations, 0, 3);
            auto batch = inserter("EmployeeEducation", "EmployeeNo Education Explanation Date1 Date2");
            for (int i = 0; i < n; ++i) {
                const Employee& e = employees_[std::size_t(i)];
                // Education starts around age 17; each entry lasts 6 to 48 months and is followed
                // by a gap of 1 to 36 months.
                QDate from = e.born.addYears(17).addDays(random.below(365));
                for (int r = 0; r < perEmployee[std::size_t(i)]; ++r) {
                    const QDate to = from.addMonths(random.between(6, 48));
                    const City& city = Cities[random.below(int(std::size(Cities)))];
                    batch->add(
                        {e.no, random.pick(Educations),
                         QStringLiteral("%1, %2").arg(random.pick(Schools), QString::fromLatin1(city.name)),
                         day(from), day(to)});
                    from = to.addMonths(random.between(1, 36));
                }
            }
            batch->flush();
        }
        {
            Random random = stream("experience");
            const std::vector<int> perEmployee = spread(random, n, counts_.experiences, 0, 3);
            auto batch = inserter("EmployeeExperiance", "EmployeeNo Experiance Explanation Date1 Date2");
            for (int i = 0; i < n; ++i) {
                const Employee& e = employees_[std::size_t(i)];
                const DepartmentBase& dep = Departments[departments_[std::size_t(e.department)].base];
                // Experience runs backwards from 7 to 120 days before the hire date, so every job
                // comes before the hire and before the job after it.
                QDate to = e.hired.addDays(-random.between(7, 120));
                for (int r = 0; r < perEmployee[std::size_t(i)]; ++r) {
                    const QDate from = to.addDays(-random.between(180, 2500));
                    const QString title = QString::fromLatin1(dep.staff[random.below(3)]);
                    batch->add({e.no, QStringLiteral("%1 at %2").arg(title, random.pick(Companies)),
                                text(random.pick(ExperienceNotes)), day(from), day(to)});
                    to = from.addDays(-random.between(14, 400));
                }
            }
            batch->flush();
        }
    }

    // A position held before the current one: another of the department's if it has one,
    // else one elsewhere; never the one held just before or the current one.
    int earlierPosition(Random& random, const Employee& e, int previous) const {
        const std::vector<int>& staff = departments_[std::size_t(e.department)].staffPositions;
        // Staff positions start after the general manager and the one manager per department.
        const int firstStaff = 1 + int(departments_.size());
        const int staffCount = int(positions_.size()) - firstStaff;
        // Ten tries among the department's staff, then tries among all staff positions, or among
        // any position except the root when there are no staff positions. After twenty misses it
        // returns the current position.
        for (int attempt = 0; attempt < 20; ++attempt) {
            int candidate;
            if (attempt < 10 && !staff.empty())
                candidate = staff[std::size_t(random.below(int(staff.size())))];
            else if (staffCount > 0)
                candidate = firstStaff + random.below(staffCount);
            else
                candidate = 1 + random.below(int(positions_.size()) - 1);
            if (candidate != e.position && candidate != previous)
                return candidate;
        }
        return e.position;
    }

    // The course type of round `i`: the list's codes, numbered again when it runs out.
    static std::pair<QString, QString> courseType(int i) {
        // i = 0 gives the first type unchanged; once i passes the list, round 1 appends "2" to the
        // code and " 2" to the name.
        const CourseType& type = CourseTypes[i % int(std::size(CourseTypes))];
        const int round = i / int(std::size(CourseTypes));
        const QString suffix = round == 0 ? QString() : QString::number(round + 1);
        return {QString::fromLatin1(type.code) + suffix,
                QString::fromLatin1(type.name) + (round == 0 ? QString() : QStringLiteral(" ") + suffix)};
    }

    void courseTypes() {
        auto batch = inserter("TrainingCourseType", "CourseTypeCode CourseTypeName");
        for (int i = 0; i < counts_.courseTypes; ++i) {
            const auto [code, name] = courseType(i);
            batch->add({code, name});
        }
        batch->flush();
    }

    // The course page names a course's type from the training types, the course search from
    // the course types: both hold the same codes, as in a database kept the way the program
    // expects, and requests are asked for one of them as their training type.
    void trainingTypes() {
        auto batch = inserter("TrainingType", "TypeCode TypeDescription Notes");
        for (int i = 0; i < counts_.trainingTypes; ++i) {
            const auto [code, name] = courseType(i);
            batch->add({code, name, QVariant()});
            trainingTypes_ << code;
        }
        batch->flush();
    }

    // Past the list, resources repeat as further suppliers: "2" is appended to the code, and the
    // cost is scaled by a factor of at least 0.8 and below 1.2 and rounded to cents.
    void resources() {
        auto batch = inserter("TrainingResource", "ResourceCode ResourceName Cost Unit Explanation");
        Random random = stream("resources");
        for (int i = 0; i < counts_.resources; ++i) {
            const Resource& r = Resources[i % ResourceCount];
            const int round = i / ResourceCount;
            QString code = QString::fromLatin1(r.code);
            QString name = QString::fromLatin1(r.name);
            double cost = r.cost;
            if (round > 0) {
                code += QString::number(round + 1);
                name += QStringLiteral(", supplier %1").arg(round + 1);
                cost = cents(cost * (0.8 + 0.4 * random.fraction()));
            }
            resources_.push_back({code, QString::fromLatin1(r.unit), cost, i % ResourceCount});
            // Resources that are not equipment go into general_, the pool any course or event may
            // draw from.
            if (!isEquipment(i % ResourceCount))
                general_.push_back(i);
            batch->add(
                {code, name, cost, QString::fromLatin1(r.unit),
                 random.percent(30) ? QVariant(QStringLiteral("Order two weeks ahead.")) : QVariant()});
        }
        batch->flush();
    }

    void courses() {
        Random random = stream("courses");
        auto batch = inserter("TrainingCourse", "CourseCode CourseName CourseTypeCode Duration RefStandard "
                                                "Explanations TrainingGoals Recertification");
        auto steps = inserter("TrainingCourseActionSteps", "CourseCode No ActionSteps");
        auto needs = inserter("TrainingCourseResource", "CourseCode ResourceCode Quantity Explanation");
        // Each course gets from 2 to the number of step templates, and from 0 to 4 resources,
        // fewer when the general pool is smaller.
        const std::vector<int> stepCounts =
            spread(random, counts_.courses, counts_.actionSteps, 2, int(std::size(ActionSteps)));
        const std::vector<int> resourceCounts =
            spread(random, counts_.courses, counts_.courseResources, 0, std::min(4, int(general_.size())));
        const int typeCount = std::min(counts_.courseTypes, int(std::size(CourseTypes)));
        // Courses cycle through the topics, and v counts the rounds. Round 0 is the plain topic
        // and gets the code suffix 101, the following rounds take a variant label, and later
        // rounds become numbered modules starting at Module 2.
        for (int i = 0; i < counts_.courses; ++i) {
            const int t = i % TopicCount;
            const int v = i / TopicCount;
            const Topic& topic = Topics[t];
            const Variant& variant = Variants[v % int(std::size(Variants))];
            QString name = QString::fromLatin1(topic.name);
            if (v >= int(std::size(Variants)))
                name += QStringLiteral(": Module %1").arg(v - int(std::size(Variants)) + 2);
            else if (v > 0)
                name += QStringLiteral(": ") + QString::fromLatin1(variant.label);
            // Variant factors never bring a course below one hour.
            const double hours = std::max(1.0, topic.hours * variant.hoursFactor);
            const QString code = QStringLiteral("%1-%2").arg(QString::fromLatin1(topic.prefix)).arg(101 + v);
            const QString standard = QString::fromLatin1(topic.standard);
            // A topic whose type lies beyond the planned course types falls back to the first
            // type, so every course names a stored course type.
            const QString type =
                QString::fromLatin1(CourseTypes[topic.type < typeCount ? topic.type : 0].code);
            batch->add(
                {code, name, type, hours, text(standard),
                 QStringLiteral("For %1; %2 hours.").arg(QString::fromLatin1(topic.audience)).arg(hours),
                 // Stored in days, as the qualification rule reads it.
                 QString::fromLatin1(topic.goals), topic.recertification * 365 / 12});
            courses_.push_back({code, name, t, hours, {}});
            Course& course = courses_.back();

            for (int s = 0; s < stepCounts[std::size_t(i)]; ++s) {
                QString step = QString::fromLatin1(ActionSteps[s]);
                // In a step template, %1 becomes the topic name in lower case and %2 becomes the
                // standard, or a generic phrase when the topic has none.
                step.replace(QLatin1String("%1"), QString::fromLatin1(topic.name).toLower());
                step.replace(QLatin1String("%2"),
                             standard.isEmpty() ? QStringLiteral("the company procedure") : standard);
                steps->add({code, s + 1, step});
            }
            // The topic's own equipment first, then things any course may use.
            const int want = resourceCounts[std::size_t(i)];
            const int equipment = equipmentFor(topic.prefix);
            // When the topic has its own equipment, one of that equipment's supplier rows is
            // chosen first; the rest of the wanted count is filled with distinct general
            // resources.
            if (want > 0 && equipment >= 0) {
                std::vector<int> choices;
                for (std::size_t r = 0; r < resources_.size(); ++r)
                    if (resources_[r].base == equipment)
                        choices.push_back(int(r));
                course.resources.push_back(choices[std::size_t(random.below(int(choices.size())))]);
            }
            for (int g : distinct(random, int(general_.size()), want - int(course.resources.size())))
                course.resources.push_back(general_[std::size_t(g)]);
            for (int r : course.resources)
                needs->add(
                    {code, resources_[std::size_t(r)].code, random.between(1, 12),
                     random.percent(25) ? QVariant(QStringLiteral("Per group of twelve.")) : QVariant()});
        }
        batch->flush();
        steps->flush();
        needs->flush();
    }

    // Writes a code and description table from a list of kinds. It repeats the list with a round
    // number appended to the codes, as courseType() does, and collects the codes for later
    // sections.
    template <std::size_t N>
    void kinds(const char* table, const Kind (&list)[N], int count, QStringList& codes) {
        auto batch = inserter(table, "TypeCode TypeDescription Notes");
        for (int i = 0; i < count; ++i) {
            const Kind& kind = list[std::size_t(i) % N];
            const int round = i / int(N);
            const QString code =
                QString::fromLatin1(kind.code) + (round == 0 ? QString() : QString::number(round + 1));
            batch->add({code, QString::fromLatin1(kind.name), text(QString::fromLatin1(kind.notes))});
            codes << code;
        }
        batch->flush();
    }

    void instructors() {
        Random random = stream("instructors");
        auto batch = inserter("TrainingInstructor", "InstructorCode InstructorName Notes");
        for (int i = 0; i < counts_.instructors; ++i) {
            const QString code = QStringLiteral("INS%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            QString name;
            QString notes;
            // Every fourth instructor (i % 4 == 3) is an external provider; the others are named
            // people tied to a random department.
            if (i % 4 == 3) {
                name = random.pick(Providers);
                notes = QStringLiteral("External provider; invoices monthly.");
            } else {
                name = fullName(random, random.percent(50));
                const Department& dep = departments_[std::size_t(random.below(int(departments_.size())))];
                notes = QStringLiteral("Internal trainer, %1.")
                            .arg(QString::fromLatin1(Departments[dep.base].name));
            }
            batch->add({code, name, notes});
            instructors_ << code;
        }
        batch->flush();
    }

    void classrooms() {
        auto batch = inserter("TrainingClndResources", "Caption");
        QStringList captions;
        // The named rooms come first, then rooms numbered per building. With two buildings, the
        // first two unnamed rooms are Room 101 in each building, and the next two are Room 102.
        for (int i = 0; i < counts_.classrooms; ++i) {
            const int named = int(std::size(Classrooms));
            captions << (i < named ? QString::fromLatin1(Classrooms[i])
                                   : QStringLiteral("%1, Room %2")
                                         .arg(QString::fromLatin1(
                                             Buildings[(i - named) % int(std::size(Buildings))]))
                                         .arg(101 + (i - named) / int(std::size(Buildings))));
            batch->add({captions.last()});
        }
        batch->flush();
        // The database assigns the IDs, so they are read back by caption. A caption missing from
        // the result reads as 0 and is refused, like an ID too large for a smallint.
        QHash<QString, int> ids;
        QSqlQuery query = Sql::run(db_, QStringLiteral("SELECT %1, %2 FROM %3")
                                            .arg(dialect_.quote(QStringLiteral("ResourceID")),
                                                 dialect_.quote(QStringLiteral("Caption")),
                                                 dialect_.table(QStringLiteral("TrainingClndResources"))));
        while (query.next())
            ids.insert(query.value(1).toString(), query.value(0).toInt());
        for (const QString& caption : captions) {
            const int id = ids.value(caption);
            // Events keep the classroom in a smallint.
            if (id <= 0 || id > 32767)
                throw DatabaseError(QStringLiteral("The classroom \"%1\" got no usable ID.").arg(caption));
            classrooms_.push_back({id, caption});
        }
    }

    void requirements() {
        Random random = stream("requirements");
        // Each position requires 0 to 8 distinct courses, fewer when there are fewer courses;
        // positionsOf records which positions need each course.
        const std::vector<int> perPosition = spread(random, int(positions_.size()), counts_.requirements, 0,
                                                    std::min(8, int(courses_.size())));
        auto batch = inserter("TrainingPositionTrainingRequirements", "ID CourseCode Note");
        std::vector<std::vector<int>> positionsOf(courses_.size());
        for (std::size_t p = 0; p < positions_.size(); ++p)
            for (int c : distinct(random, int(courses_.size()), perPosition[p])) {
                batch->add(
                    {positions_[p].id, courses_[std::size_t(c)].code, text(random.pick(RequirementNotes))});
                positionsOf[std::size_t(c)].push_back(int(p));
            }
        batch->flush();
        // Who a course is for: the employees whose position requires it.
        std::vector<std::vector<int>> employeesIn(positions_.size());
        for (std::size_t e = 0; e < employees_.size(); ++e)
            employeesIn[std::size_t(employees_[e].position)].push_back(int(e));
        // requiredBy_ lists, per course, every employee whose current position requires it;
        // events() draws most trainees from it.
        requiredBy_.assign(courses_.size(), {});
        for (std::size_t c = 0; c < courses_.size(); ++c)
            for (int p : positionsOf[c])
                requiredBy_[c].insert(requiredBy_[c].end(), employeesIn[std::size_t(p)].begin(),
                                      employeesIn[std::size_t(p)].end());
    }

    bool activeOn(const Employee& e, const QDate& date) const {
        // Employed on a date means hired on or before it and not yet left; the leave day itself
        // still counts.
        return e.hired <= date && (!e.left.isValid() || e.left >= date);
    }

    // Events in date order with their trainees and resources.
    void events() {
        Random random = stream("events");
        const QDate base = SampleDataGenerator::baseDate();
        // Offsets run from 540 days before to 180 days after the base date and are sorted, so
        // event numbers follow date order.
        std::vector<int> offsets(std::size_t(counts_.events));
        for (int& o : offsets)
            o = random.between(-540, 180);
        std::sort(offsets.begin(), offsets.end());
        // Three to 35 trainees per event, and never more than there are employees, which
        // pickTrainees() relies on.
        const int maxTrainees = std::min(35, counts_.employees);
        const std::vector<int> traineeCounts =
            spread(random, counts_.events, counts_.trainees, 3, maxTrainees);
        const std::vector<int> resourceCounts =
            spread(random, counts_.events, counts_.eventResources, 0, std::min(4, int(general_.size())));

        auto batch =
            inserter("TrainingEvent",
                     "EventNo EventTitle EventTypeCode CourseCode InstructorCode ClassroomID RefStandard "
                     "RefAudit Category Status BudgetCost ActualCost ScheduledStartDate ScheduledEndDate "
                     "StartTime EndTime ActualStartDate ActualEndDate Duration Explanation TrainersComment");
        auto trainees =
            inserter("TrainingEventTrainee",
                     "EventNo Trainee DepartmentCode PositionID Score1 Score2 Score3 FinalScore Comment");
        auto used = inserter("TrainingEventResource", "EventNo ResourceCode Cost Quantity");

        for (int i = 0; i < counts_.events; ++i) {
            const QString no = QStringLiteral("EV%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            const int courseIndex = random.below(int(courses_.size()));
            const Course& course = courses_[std::size_t(courseIndex)];
            const Topic& topic = Topics[course.topic];
            // The days the course spans at 8 hours a day: a 12-hour course takes 2.
            const int days = std::max(1, int(std::ceil(course.hours / 8.0)));
            // A start that would run past Friday moves to the next Monday. A 2-day course on a
            // Friday (5 > 6 - 2) moves 3 days, and a 1-day course on a Saturday (6 > 5) moves 2
            // days.
            QDate start = base.addDays(offsets[std::size_t(i)]);
            // Weekdays only, and a multi-day course ends in the week it starts.
            if (start.dayOfWeek() > 6 - days)
                start = start.addDays(8 - start.dayOfWeek());
            const QDate end = start.addDays(days - 1);
            // Daily minutes are capped at 8 hours. Courses of up to 4 hours start in one of the
            // short slots; longer ones start in the morning and get 30 extra minutes, so 6 hours
            // from 8:30 ends at 3:00 PM.
            const int dayMinutes = int(std::min(course.hours, 8.0) * 60);
            static const int shortStarts[] = {8 * 60, 9 * 60, 9 * 60 + 30, 13 * 60, 13 * 60 + 30, 14 * 60};
            static const int longStarts[] = {8 * 60, 8 * 60 + 30, 9 * 60};
            const int begins = dayMinutes <= 240 ? shortStarts[random.below(6)] : longStarts[random.below(3)];
            const int ends = begins + dayMinutes + (dayMinutes > 240 ? 30 : 0);

            QString status;
            const int roll = random.below(100);
            // Events that end before the base date are mostly Completed, and later ones are mostly
            // Planned. Only Completed events get actual dates, an actual cost and trainee scores.
            if (end < base)
                status = roll < 78   ? QStringLiteral("Completed")
                         : roll < 86 ? QStringLiteral("Canceled")
                         : roll < 93 ? QStringLiteral("Delayed")
                                     : QStringLiteral("Planned");
            else
                status = roll < 82   ? QStringLiteral("Planned")
                         : roll < 92 ? QStringLiteral("Delayed")
                                     : QStringLiteral("Canceled");
            const bool completed = status == QLatin1String("Completed");

            const int traineeCount = traineeCounts[std::size_t(i)];
            // The budget is the course hours times a rate of 20 to 60 times the trainee count,
            // rounded to cents.
            const double budget = cents(course.hours * random.between(20, 60) * traineeCount);
            QDate actualStart, actualEnd;
            if (completed) {
                // About one completed event in ten ran 1 to 3 days later than scheduled, on both
                // its actual start and end dates.
                const int shift = random.percent(10) ? random.between(1, 3) : 0;
                actualStart = start.addDays(shift);
                actualEnd = end.addDays(shift);
            }
            // About 15% of events have no classroom; the room is still drawn, so later draws stay
            // in the same order.
            const bool inRoom = random.percent(85);
            const auto& room = classrooms_[std::size_t(random.below(int(classrooms_.size())))];
            batch->add(
                {no,
                 course.name,
                 eventTypes_[random.below(int(eventTypes_.size()))],
                 course.code,
                 instructors_[random.below(int(instructors_.size()))],
                 inRoom ? QVariant(room.id) : QVariant(),
                 text(QString::fromLatin1(topic.standard)),
                 text(random.pick(Audits)),
                 random.pick(Categories),
                 status,
                 budget,
                 completed ? QVariant(cents(budget * (0.85 + 0.3 * random.fraction()))) : QVariant(),
                 day(start),
                 day(end),
                 clock(begins),
                 clock(ends),
                 day(actualStart),
                 day(actualEnd),
                 course.hours,
                 random.percent(20) ? QVariant(random.pick(EventNotes)) : QVariant(),
                 completed && random.percent(40) ? QVariant(random.pick(TrainerComments)) : QVariant()});

            for (int e : pickTrainees(random, traineeCount, start, requiredBy_[std::size_t(courseIndex)])) {
                const Employee& employee = employees_[std::size_t(e)];
                QVariant s1, s2, s3, overall;
                if (completed) {
                    const int a = random.between(55, 100), b = random.between(55, 100),
                              c = random.between(50, 100);
                    s1 = double(a);
                    s2 = double(b);
                    s3 = double(c);
                    // The final score is the mean of the three scores to one decimal: 70, 80 and
                    // 91 give 80.3.
                    overall = std::round((a + b + c) / 3.0 * 10.0) / 10.0;
                }
                trainees->add({no, employee.no, departments_[std::size_t(employee.department)].code,
                               positions_[std::size_t(employee.position)].id, s1, s2, s3, overall,
                               random.percent(8) ? QVariant(random.pick(TraineeComments)) : QVariant()});
            }
            // What the course lists comes first; the rest is general.
            std::vector<int> usedResources;
            // Resources the course lists come first, up to the event's count. The count is capped
            // at the general pool's size, so the loop below can always find enough distinct
            // general resources.
            for (int r : course.resources)
                if (int(usedResources.size()) < resourceCounts[std::size_t(i)])
                    usedResources.push_back(r);
            while (int(usedResources.size()) < resourceCounts[std::size_t(i)]) {
                const int r = general_[std::size_t(random.below(int(general_.size())))];
                if (std::find(usedResources.begin(), usedResources.end(), r) == usedResources.end())
                    usedResources.push_back(r);
            }
            for (int r : usedResources) {
                const ResourceRow& resource = resources_[std::size_t(r)];
                double quantity = 1;
                // The quantity follows the unit: per person, piece or set it is the trainee count,
                // per day or night the event's days, per hour the course hours, and otherwise 1.
                // The cost is the unit cost times the quantity.
                if (resource.unit == QLatin1String("person") || resource.unit == QLatin1String("piece") ||
                    resource.unit == QLatin1String("set"))
                    quantity = traineeCount;
                else if (resource.unit == QLatin1String("day") || resource.unit == QLatin1String("night"))
                    quantity = days;
                else if (resource.unit == QLatin1String("hour"))
                    quantity = course.hours;
                used->add({no, resource.code, cents(resource.cost * quantity), quantity});
            }
        }
        batch->flush();
        trainees->flush();
        used->flush();
    }

    // Distinct employees, preferring those employed on the day.
    // Most trainees are there because their position requires the course (`meant`); the rest
    // come from anywhere.
    std::vector<int> pickTrainees(Random& random, int count, const QDate& date,
                                  const std::vector<int>& meant) const {
        // When meant has entries, about 60% of draws come from it. For the first 20 × count
        // attempts, employees not employed on the date are skipped; after that any employee not
        // yet chosen is taken, so the loop ends even when too few were employed. count must not
        // exceed the number of employees.
        std::vector<int> chosen;
        chosen.reserve(std::size_t(count));
        const int n = int(employees_.size());
        for (int attempts = 0; int(chosen.size()) < count; ++attempts) {
            const int candidate = !meant.empty() && random.percent(60)
                                      ? meant[std::size_t(random.below(int(meant.size())))]
                                      : random.below(n);
            if (std::find(chosen.begin(), chosen.end(), candidate) != chosen.end())
                continue;
            if (attempts < 20 * count && !activeOn(employees_[std::size_t(candidate)], date))
                continue;
            chosen.push_back(candidate);
        }
        return chosen;
    }

    void requests() {
        Random random = stream("requests");
        const QDate base = SampleDataGenerator::baseDate();
        // Training budgets are signed off by the department manager, then by HR.
        const int hr = departments_.size() > 2 ? 2 : 0;
        // The head of the third department, or of the first when there are at most two, is every
        // request's second approver.
        const int hrHead = departments_[std::size_t(hr)].headEmployee;
        const QString secondApprover = employees_[std::size_t(hrHead >= 0 ? hrHead : 0)].userName;
        auto batch = inserter(
            "TrainingRequest",
            "EmployeeNo RequestDate CourseCode Instructor Location TrainingTypeCode BudgetCost CourseNotes "
            "Approval1 Approval1Date Approval2 Approval2Date ScheduledStartDate ScheduledEndDate");
        for (int i = 0; i < counts_.requests; ++i) {
            const QDate requested = base.addDays(-random.between(1, 600));
            int e = random.below(int(employees_.size()));
            // Up to 20 redraws look for someone employed on the request date; after that the last
            // draw stands.
            for (int attempt = 0; attempt < 20 && !activeOn(employees_[std::size_t(e)], requested); ++attempt)
                e = random.below(int(employees_.size()));
            const Employee& employee = employees_[std::size_t(e)];
            const int courseIndex = random.below(int(courses_.size()));
            const Course& course = courses_[std::size_t(courseIndex)];
            const QString location =
                random.percent(60) ? classrooms_[std::size_t(random.below(int(classrooms_.size())))].caption
                                   : random.pick(Locations);
            // Managers' own requests go to the general manager, his to HR.
            int headIndex = departments_[std::size_t(employee.department)].headEmployee;
            // Requests from a department without a head, and a manager's own requests, go to
            // employee 0. Employee 0's own requests go to the second approver's department head,
            // falling back to employee 0.
            if (headIndex < 0 || headIndex == e)
                headIndex = 0;
            if (e == 0)
                headIndex = hrHead >= 0 ? hrHead : 0;
            const QString firstApprover = employees_[std::size_t(headIndex)].userName;
            QVariant approval1, approval1Date, approval2, approval2Date;
            // About 85% of requests have a first approval and 70% of those a second; approval
            // dates never fall after the base date.
            if (random.percent(85)) {
                const QDate a1 = std::min(base, requested.addDays(random.between(1, 10)));
                approval1 = firstApprover;
                approval1Date = day(a1);
                if (random.percent(70)) {
                    approval2 = secondApprover;
                    approval2Date = day(std::min(base, a1.addDays(random.between(1, 10))));
                }
            }
            QDate start = requested.addDays(random.between(14, 120));
            // A start on a Saturday or Sunday moves to the following Monday.
            if (start.dayOfWeek() > 5)
                start = start.addDays(8 - start.dayOfWeek());
            const int days = std::max(1, int(std::ceil(course.hours / 8.0)));
            batch->add({employee.no, day(requested), course.code,
                        random.percent(70) ? QVariant(instructors_[random.below(int(instructors_.size()))])
                                           : QVariant(),
                        location, trainingTypes_[random.below(int(trainingTypes_.size()))],
                        cents(course.hours * random.between(25, 80)),
                        random.percent(30) ? QVariant(random.pick(RequestNotes)) : QVariant(), approval1,
                        approval1Date, approval2, approval2Date, day(start), day(start.addDays(days - 1))});
        }
        batch->flush();
    }

    // Quizzes as a new quiz starts out: rights 10000, pass mark 50%, active, single-choice
    // questions of 40 seconds.
    void quizzes() {
        Random random = stream("quizzes");
        auto quiz =
            inserter("TrainingQuiz", "QuizID QuizName Category Explanations Rights QuizPassPercent Active");
        auto questions =
            inserter("TrainingQuestions", "QuizID QuestionID Question QuestionType QuestionTime");
        auto answers = inserter("TrainingAnswers", "QuizID QuestionID AnswerID Answer AnswerTrueFalse Point");
        // Questions are shared out evenly among the quizzes: 25 over 5 quizzes gives 5 each.
        const int perQuiz = counts_.quizzes > 0 ? counts_.questions / counts_.quizzes : 0;
        const int bankCount = int(std::size(Banks));
        std::vector<int> perTopic(std::size_t(TopicCount), 0);
        for (int q = 0; q < counts_.quizzes; ++q) {
            const int id = q + 1;
            // Quizzes on the topics with written questions come first.
            const int topicIndex = q < bankCount ? Banks[q].topic : (q - bankCount) % TopicCount;
            const QuestionBank* bank = q < bankCount ? &Banks[q] : nullptr;
            for (const QuestionBank& b : Banks)
                if (b.topic == topicIndex)
                    bank = &b;
            const Topic& topic = Topics[topicIndex];
            // Counts the quizzes per topic, so a repeated topic's second quiz is named with the
            // suffix " Quiz 2".
            const int round = perTopic[std::size_t(topicIndex)]++;
            const QString topicName = QString::fromLatin1(topic.name);
            const QString name = topicName + QStringLiteral(" Quiz") +
                                 (round == 0 ? QString() : QStringLiteral(" %1").arg(round + 1));
            quiz->add({id, name, QString::fromLatin1(CourseTypes[topic.type].name),
                       QStringLiteral("Checks what the course \"%1\" teaches.").arg(topicName), 10000,
                       QStringLiteral("50%"), 1});
            for (int k = 0; k < perQuiz; ++k) {
                // The first five questions of a quiz with a bank come from it; the rest cycle
                // through the generic questions.
                const bool written = bank && k < 5;
                const Question& source =
                    written ? bank->questions[k]
                            : GenericQuestions[(k - (bank ? 5 : 0)) % int(std::size(GenericQuestions))];
                const QString standard = QString::fromLatin1(topic.standard);
                auto fill = [&](const char* s) {
                    QString t = QString::fromLatin1(s);
                    t.replace(QLatin1String("%1"), topicName);
                    t.replace(QLatin1String("%2"),
                              standard.isEmpty() ? QStringLiteral("The company procedure") : standard);
                    return t;
                };
                questions->add({id, k + 1, fill(source.text), 1, 40});
                const int right = random.below(4);
                for (int a = 0; a < 4; ++a) {
                    // Answer `right` gets the true text; the others the wrong ones in turn.
                    const int from = a == right ? 0 : (a < right ? a + 1 : a);
                    // Only the right answer is marked true and scores 10 points; the others score
                    // 0.
                    answers->add(
                        {id, k + 1, a + 1, fill(source.answers[from]), a == right, a == right ? 10 : 0});
                }
            }
        }
        quiz->flush();
        questions->flush();
        answers->flush();
    }

    struct ResourceRow {
        QString code;
        QString unit;
        double cost;
        int base; // index into Resources
    };
    struct Classroom {
        int id;
        QString caption;
    };

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    SampleScale scale_;
    Counts counts_;
    const std::function<bool(int)>& progress_;
    int chunkRows_;
    // Null before fill() and after its final commit; advance() replaces it after each chunk
    // commit.
    std::unique_ptr<WriteTransaction> transaction_;
    qint64 total_;
    qint64 done_ = 0;
    qint64 sinceCommit_ = 0;
    // Starts at -1, so the first report(0) always reaches the callback.
    int lastPercent_ = -1;

    std::vector<Department> departments_;
    std::vector<Position> positions_;
    std::vector<Employee> employees_;
    std::vector<Course> courses_;
    std::vector<std::vector<int>> requiredBy_; // per course: the employees whose position requires it
    std::vector<ResourceRow> resources_;
    std::vector<int> general_; // resources_ that any course may use
    std::vector<Classroom> classrooms_;
    QStringList trainingTypes_;
    QStringList eventTypes_;
    QStringList instructors_;
};

// A large load inserts into several indexes at random places; with SQLite's default page
// cache of 2 MB those pages go to and from the file over and over. The cache only grows as
// far as it is used, so a demo run costs nothing extra.
class SqliteBulkCache {
public:
    // Only on SQLite: it remembers the current cache size and raises it to 131072 KiB (128 MiB),
    // the negative value counting KiB. The destructor restores the old size.
    SqliteBulkCache(const QSqlDatabase& db, const SqlDialect& dialect) : db_(db) {
        if (dialect.backend() != Backend::Sqlite)
            return;
        previous_ = Sql::scalar(db_, QStringLiteral("PRAGMA dbo.cache_size"));
        Sql::execDirect(db_, QStringLiteral("PRAGMA dbo.cache_size = -131072")); // KiB
    }
    // Uses a plain exec whose result is ignored, so the destructor does not throw, even while a
    // failure is unwinding.
    ~SqliteBulkCache() {
        if (previous_.isValid()) {
            QSqlQuery restore(db_);
            restore.exec(QStringLiteral("PRAGMA dbo.cache_size = %1").arg(previous_.toLongLong()));
        }
    }
    SqliteBulkCache(const SqliteBulkCache&) = delete;
    SqliteBulkCache& operator=(const SqliteBulkCache&) = delete;

private:
    QSqlDatabase db_;
    QVariant previous_;
};

} // namespace

// Sums byTable(), the same list that generate() and removeWritten() use to check and empty the
// tables.
qint64 Counts::total() const {
    qint64 sum = 0;
    for (const auto& entry : byTable())
        sum += entry.second;
    return sum;
}

// Lists the tables in the order a run fills them; removeWritten() walks the list backwards, so
// rows that refer to others are deleted before the rows they refer to.
QList<QPair<QString, int>> Counts::byTable() const {
    return {{QStringLiteral("Role"), roles},
            {QStringLiteral("Department"), departments},
            {QStringLiteral("EmployeePositionTree"), positions},
            {QStringLiteral("Employee"), employees},
            {QStringLiteral("EmployeePosition"), positionHistory},
            {QStringLiteral("EmployeeEducation"), educations},
            {QStringLiteral("EmployeeExperiance"), experiences},
            {QStringLiteral("TrainingCourseType"), courseTypes},
            {QStringLiteral("TrainingResource"), resources},
            {QStringLiteral("TrainingCourse"), courses},
            {QStringLiteral("TrainingCourseActionSteps"), actionSteps},
            {QStringLiteral("TrainingCourseResource"), courseResources},
            {QStringLiteral("TrainingType"), trainingTypes},
            {QStringLiteral("TrainingEventType"), eventTypes},
            {QStringLiteral("TrainingInstructor"), instructors},
            {QStringLiteral("TrainingClndResources"), classrooms},
            {QStringLiteral("TrainingPositionTrainingRequirements"), requirements},
            {QStringLiteral("TrainingEvent"), events},
            {QStringLiteral("TrainingEventTrainee"), trainees},
            {QStringLiteral("TrainingEventResource"), eventResources},
            {QStringLiteral("TrainingRequest"), requests},
            {QStringLiteral("TrainingQuiz"), quizzes},
            {QStringLiteral("TrainingQuestions"), questions},
            {QStringLiteral("TrainingAnswers"), answers}};
}

SampleDataGenerator::SampleDataGenerator(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect) {}

SampleDataGenerator::Counts SampleDataGenerator::plannedCounts(SampleScale scale) {
    return planFor(scale);
}

// Every table in the plan must exist, and every table but Role must be empty; Role may already
// hold rows, which generate() keeps. A default Counts is used here only for its table names.
void SampleDataGenerator::refuseUnlessEmpty() const {
    const QStringList existing = SchemaInstaller::existingTables(db_, dialect_);
    const auto tables = Counts().byTable();
    for (const auto& entry : tables)
        if (!existing.contains(entry.first))
            throw DatabaseError(
                QStringLiteral("The database has no table dbo.%1. Create the program's tables "
                               "before adding sample data.")
                    .arg(entry.first));
    // Employees and courses first: they are what a user would recognise.
    QStringList order{QStringLiteral("Employee"), QStringLiteral("TrainingCourse")};
    // Employee and TrainingCourse are checked first, so the error names the table a user would
    // recognise.
    for (const auto& entry : tables)
        if (!order.contains(entry.first) && entry.first != QLatin1String("Role"))
            order << entry.first;
    for (const QString& table : order) {
        // EXISTS stops at the first row, so a large table is never counted.
        const QVariant filled =
            Sql::scalar(db_, QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM %1) THEN 1 ELSE 0 END")
                                 .arg(dialect_.table(table)));
        if (filled.toInt() != 0)
            throw DatabaseError(
                QStringLiteral("The database already holds data (dbo.%1 has rows). Sample data is only "
                               "added to a database without employees, courses or other training "
                               "records, so it never mixes with real data.")
                    .arg(table));
    }
}

// Every table but Role was empty before the run (refuseUnlessEmpty()), so emptying them
// removes exactly the sample rows; of the roles, only those added after the last one.
void SampleDataGenerator::removeWritten(int lastRoleBefore) const {
    // All deletes run in one transaction, so a failed delete leaves the stored rows as they were.
    WriteTransaction transaction(db_, dialect_);
    const auto tables = Counts().byTable();
    for (auto it = tables.crbegin(); it != tables.crend(); ++it) {
        // Role keeps the rows whose ID is at most the maximum read before the run; rows with
        // higher IDs were added by it.
        if (it->first == QLatin1String("Role"))
            Sql::run(db_,
                     QStringLiteral("DELETE FROM %1 WHERE %2 > ?")
                         .arg(dialect_.table(it->first), dialect_.quote(QStringLiteral("RoleID"))),
                     {lastRoleBefore});
        else
            Sql::execDirect(db_, QStringLiteral("DELETE FROM %1").arg(dialect_.table(it->first)));
    }
    transaction.commit();
}

void SampleDataGenerator::generate(SampleScale scale) {
    refuseUnlessEmpty();
    const QString roleTable = dialect_.table(QStringLiteral("Role"));
    QSet<QString> existingRoles;
    QSqlQuery roles = Sql::run(db_, QStringLiteral("SELECT %1 FROM %2")
                                        .arg(dialect_.quote(QStringLiteral("RoleDescription")), roleTable));
    while (roles.next())
        existingRoles.insert(roles.value(0).toString());
    // max over an empty Role table is null, which toInt() turns into 0, so every role then counts
    // as added by the run.
    const int lastRole =
        Sql::scalar(
            db_,
            QStringLiteral("SELECT max(%1) FROM %2").arg(dialect_.quote(QStringLiteral("RoleID")), roleTable))
            .toInt();

    Counts counts = planFor(scale);
    // Roles already present are neither written nor counted, which keeps the progress total exact.
    for (const char* role : Roles)
        if (existingRoles.contains(QString::fromLatin1(role)))
            --counts.roles;
    std::exception_ptr failure;
    {
        // The cache and the run are scoped so both are destroyed before removeWritten(): the run's
        // destruction rolls back its open transaction first.
        const SqliteBulkCache cache(db_, dialect_);
        Run run(db_, dialect_, scale, counts, progress_, chunkRows_);
        try {
            // The qualification step runs inside the same try, so if it fails the sample rows are
            // also removed.
            run.fill(existingRoles);
            // The qualification state is filled once at the end rather than row by row.
            KeptQualifications(db_, dialect_)
                .keep(QualificationOptions::load(DatabaseProperties(db_, dialect_)));
            // On success the run has already committed and reset its transaction, so nothing rolls
            // back on the way out.
            return;
        } catch (...) {
            failure = std::current_exception();
        }
    } // the run's open transaction rolls back here
    try {
        // A failure during cleanup is swallowed, so the error that stopped the run, including
        // Canceled, is the one rethrown.
        removeWritten(lastRole);
    } catch (const DatabaseError&) {
        // the failure that stopped the run is the one to report
    }
    std::rethrow_exception(failure);
}
