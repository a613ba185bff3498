#pragma once

#include "engine/SqlDialect.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <stdexcept>

enum class SampleScale {
    Demo,  // a few dozen employees: for trying the program and for screenshots
    Large, // 100,000 employees and a million trainee rows: for trying the program at size
};

// Fills a database that has the program's tables with made-up but realistic training data.
// The same scale always gives the same rows: every value comes from a fixed-seed generator
// of our own and every date from a fixed base date, never from the clock.
//
// Users and their rights (dbo.User, dbo.TrainingAuthority) are never created: a sample
// database must not come with passwords nobody chose.
class SampleDataGenerator {
public:
    struct Counts {
        int roles = 0;
        int departments = 0;
        int positions = 0;
        int employees = 0;
        int positionHistory = 0;
        int educations = 0;
        int experiences = 0;
        int courseTypes = 0;
        int courses = 0;
        int actionSteps = 0;
        int courseResources = 0;
        int resources = 0;
        int trainingTypes = 0;
        int eventTypes = 0;
        int instructors = 0;
        int classrooms = 0;
        int requirements = 0;
        int events = 0;
        int trainees = 0;
        int eventResources = 0;
        int requests = 0;
        int quizzes = 0;
        int questions = 0;
        int answers = 0;

        qint64 total() const;
        // Table name (without "dbo.") and its row count, in the order the tables are filled.
        QList<QPair<QString, int>> byTable() const;
    };

    // Thrown by generate() when the progress callback asked to stop.
    class Canceled : public std::runtime_error {
    public:
        Canceled() : std::runtime_error("The sample data run was canceled.") {}
    };

    SampleDataGenerator(const QSqlDatabase& db, const SqlDialect& dialect);

    // Called with 0..100 as rows are written. Returning false cancels: generate() removes
    // every row it wrote (earlier chunks were already committed) and throws Canceled.
    void setProgress(std::function<bool(int percent)> callback) { progress_ = std::move(callback); }
    // Rows per committed transaction (default 50,000).
    void setChunkRows(int rows) { chunkRows_ = rows > 0 ? rows : 1; }

    // Fills the tables. Refuses with DatabaseError, writing nothing, when a table it fills
    // (other than dbo.Role) already holds rows or a table is missing. Commits in chunks so
    // a large run does not build one huge transaction; when the run fails or is canceled,
    // what it wrote is removed again (best effort) before the exception goes on.
    // Roles whose description already exists are not added a second time.
    void generate(SampleScale scale);

    // The rows generate() writes into a database that holds no roles yet.
    static Counts plannedCounts(SampleScale scale);
    // Every sample date lies relative to this day.
    static QDate baseDate() { return QDate(2026, 1, 1); }

private:
    void refuseUnlessEmpty() const;
    void removeWritten(int lastRoleBefore) const;

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    std::function<bool(int)> progress_;
    int chunkRows_ = 50000;
};
