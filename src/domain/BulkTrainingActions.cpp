/*
 * Adds many training requests or event trainees in one action, row by row, through the module's
 * data sets. Each public action first refuses if a data set is being edited, then checks the
 * insert right, opens the data sets and skips duplicates. addRow then appends, fills and posts
 * each row. A refused row is cancelled and recorded in Outcome while the loop goes on.
 * Outcome::summary turns the counts into the closing message.
 */
#include "domain/BulkTrainingActions.h"

#include "domain/ScreenKeys.h"
#include "domain/TTrainingDataModule.h"
#include "domain/TraineeRow.h"
#include "engine/Abort.h"
#include "engine/DatabaseError.h"
#include "engine/UserPrompt.h"
#include "engine/ValueError.h"

#include <QCoreApplication>
#include <QSet>

QString BulkTrainingActions::Outcome::summary(const QString& createdWhat) const {
    // Example: created 3, duplicates 1, one refusal with "requests" gives "3 requests created. 1
    // skipped: already there. 1 refused:\nE7: <why>".
    QString text = QStringLiteral("%1 %2 created.").arg(created).arg(createdWhat);
    if (duplicates > 0)
        text += QStringLiteral(" %1 skipped: already there.").arg(duplicates);
    if (!refused.isEmpty())
        text += QStringLiteral(" %1 refused:\n").arg(refused.size()) + refused.join(QLatin1Char('\n'));
    return text;
}

BulkTrainingActions::BulkTrainingActions(TTrainingDataModule& dm) : dm_(dm) {}

namespace {
void refuseWhileEditing(TTrainingDataModule& dm, std::initializer_list<const DataSet*> dataSets,
                        const QString& what) {
    for (const DataSet* dataSet : dataSets)
        if (dataSet->isEditing()) {
            // What was typed there is the user's; it is neither stored nor dropped behind their back.
            dm.prompt().warning(QCoreApplication::translate("BulkTrainingActions",
                                                            "Save or cancel the %1 being edited first.")
                                    .arg(what));
            throw Abort();
        }
}
} // namespace

// Only ValueError, DatabaseError and Abort are caught; any other exception leaves the loop.
template <class Fill>
void BulkTrainingActions::addRow(DataSet& dataSet, const QString& employeeNo, Outcome& outcome, Fill fill) {
    try {
        dataSet.append();
        fill(dataSet);
        dataSet.post();
        ++outcome.created;
        return;
    } catch (const ValueError& e) {
        outcome.refused << QStringLiteral("%1: %2").arg(employeeNo, e.text());
    } catch (const DatabaseError& e) {
        outcome.refused << QStringLiteral("%1: %2").arg(employeeNo, e.text());
    } catch (const Abort&) {
        outcome.refused << QStringLiteral("%1: refused by the record rules").arg(employeeNo);
    }
    // After a refusal the appended row can still be in edit state. Cancelling it keeps the data
    // set ready for the next append.
    if (dataSet.isEditing())
        dataSet.cancel();
}

BulkTrainingActions::Outcome BulkTrainingActions::createRequests(const std::vector<EmployeeCourse>& rows,
                                                                 const QString& instructor) {
    DataSet& requests = *dm_.RequestTable;
    refuseWhileEditing(dm_, {&requests}, QStringLiteral("request"));
    dm_.rights().RequireInsertRight(ScreenKeys::TrainingRequests);
    if (!requests.isOpen())
        requests.open();
    Outcome outcome;
    QSet<QString> seen;
    for (const EmployeeCourse& row : rows) {
        // The newline separator keeps ("12","3") and ("1","23") as different pairs.
        const QString pair = row.employeeNo + QLatin1Char('\n') + row.courseCode;
        if (seen.contains(pair)) {
            ++outcome.duplicates;
            continue;
        }
        seen.insert(pair);
        // The fill lambda captures row and instructor by reference; addRow calls it at once,
        // inside this loop step.
        addRow(requests, row.employeeNo, outcome, [&](DataSet& request) {
            // Typed, not assigned: a number too long for the request is refused, never cut.
            request.setValue(QStringLiteral("EmployeeNo"), row.employeeNo);
            request.setValue(QStringLiteral("CourseCode"), row.courseCode);
            request.setValue(QStringLiteral("Instructor"), instructor);
        });
    }
    return outcome;
}

BulkTrainingActions::Outcome BulkTrainingActions::enrolInEvent(const QString& eventNo,
                                                               const QStringList& employeeNos) {
    DataSet& events = *dm_.EventTable;
    DataSet& trainees = *dm_.EventTraineeTable;
    refuseWhileEditing(dm_, {&events, &trainees}, QStringLiteral("event"));
    dm_.rights().RequireInsertRight(ScreenKeys::TrainingEvents);
    if (!events.isOpen())
        events.open();
    // A vanished event stops the action before the trainees are read or written.
    if (!events.locate(eventNo)) {
        dm_.prompt().warning(
            QCoreApplication::translate("BulkTrainingActions", "The event %1 is not there any more.")
                .arg(eventNo));
        throw Abort();
    }
    if (!trainees.isOpen())
        trainees.open();
    QSet<QString> enrolled;
    // Seeding with the stored trainees makes employees already on the event count as duplicates,
    // the same as names given twice.
    for (int i = 0; i < trainees.rowCount(); ++i)
        enrolled.insert(trainees.valueAt(i, QStringLiteral("Trainee")).toString());
    Outcome outcome;
    for (const QString& no : employeeNos) {
        if (enrolled.contains(no)) {
            ++outcome.duplicates;
            continue;
        }
        // The number is marked before addRow, so a refused employee who is named again is counted
        // as a duplicate and not tried again.
        enrolled.insert(no);
        addRow(trainees, no, outcome, [&](DataSet& row) { TraineeRow::assignEmployee(dm_, row, no); });
    }
    return outcome;
}
