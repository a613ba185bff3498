#include "domain/CourseResourceCopy.h"

#include "domain/TTrainingDataModule.h"

#include <vector>

bool CourseResourceCopy::copyToEvent(TTrainingDataModule& dm) {
    DataSet* event = dm.EventTable;
    if (event->isEmpty() && event->state() != DataSet::State::Insert)
        return false;
    if (event->state() == DataSet::State::Insert)
        event->post();
    const QVariant courseCode = event->value(QStringLiteral("CourseCode"));
    if (courseCode.toString().isEmpty() || !dm.CourseTable->locate(courseCode))
        return false;

    struct Copy {
        QVariant code, cost, quantity;
    };
    // Read first: the course's rows must not move under the copy.
    std::vector<Copy> copies;
    const DataSet* courseResources = dm.CourseResourceTable;
    for (int i = 0; i < courseResources->rowCount(); ++i)
        copies.push_back({courseResources->valueAt(i, QStringLiteral("ResourceCode")),
                          courseResources->valueAt(i, QStringLiteral("UnitCost")),
                          courseResources->valueAt(i, QStringLiteral("Quantity"))});
    DataSet* rows = dm.EventResourceTable;
    for (const Copy& copy : copies) {
        rows->append(); // a refused right throws Abort here and ends the copy
        try {
            rows->assignValue(QStringLiteral("ResourceCode"), copy.code);
            rows->assignValue(QStringLiteral("Cost"), copy.cost);
            rows->assignValue(QStringLiteral("Quantity"), copy.quantity);
            rows->post();
        } catch (const std::exception&) {
            rows->cancel(); // refused by a rule, the database or a value check: dropped
        }
    }
    return true;
}
