#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class DataSet;
class TTrainingDataModule;

// Acting on many qualification gaps at once, through the same data sets and record rules as
// one row typed by hand. The user's insert right is tested once, before anything is written:
// a refusal there stops the whole action with the one "Access denied!" message. After that,
// each row that the rules or the database refuse is left out and counted, and the rest go on.
class BulkTrainingActions {
public:
    struct EmployeeCourse {
        QString employeeNo;
        QString courseCode;
    };
    struct Outcome {
        int created = 0;
        int duplicates = 0;  // already there, or named twice
        QStringList refused; // "<employee>: <why>", one per row left out
        // "3 created, 1 already there, 1 refused: ..." for the message after the action.
        QString summary(const QString& createdWhat) const;
    };

    explicit BulkTrainingActions(TTrainingDataModule& dm);

    // One training request per employee and course, with the given instructor (the request
    // rules require one). Throws Abort when the right is missing or a request is being edited.
    Outcome createRequests(const std::vector<EmployeeCourse>& rows, const QString& instructor);
    // Adds the employees as trainees of the event, each bringing their department and position
    // as the trainee button does; employees already on the event are skipped and counted.
    // Throws Abort when the right is missing, the event is gone or the event is being edited.
    Outcome enrolInEvent(const QString& eventNo, const QStringList& employeeNos);

private:
    // Runs one row's insert and post; a refusal cancels the row and is counted.
    template <class Fill>
    void addRow(DataSet& dataSet, const QString& employeeNo, Outcome& outcome, Fill fill);

    TTrainingDataModule& dm_;
};
