/*
 * Reads and writes the qualification options as named database properties. Lists are stored as
 * comma-separated text, which parseList turns back into a list.
 */
#include "domain/QualificationOptions.h"

#include "domain/DatabaseProperties.h"

#include <algorithm>

// The property names under which each option is stored.
const QString QualificationOptions::ExpiringDaysName = QStringLiteral("Qualification.ExpiringDays");
const QString QualificationOptions::PassMarkRequiredName = QStringLiteral("Qualification.PassMarkRequired");
const QString QualificationOptions::PassMarkName = QStringLiteral("Qualification.PassMark");
const QString QualificationOptions::CompletedStatusesName = QStringLiteral("Qualification.CompletedStatuses");
const QString QualificationOptions::PlannedStatusesName = QStringLiteral("Qualification.PlannedStatuses");
const QString QualificationOptions::CanceledStatusesName = QStringLiteral("Qualification.CanceledStatuses");

QualificationOptions QualificationOptions::load(const DatabaseProperties& properties) {
    QualificationOptions options;
    // A negative stored day count is raised to 0.
    options.expiringDays = std::max(0, properties.intValue(ExpiringDaysName, options.expiringDays));
    options.passMarkRequired = properties.boolValue(PassMarkRequiredName, options.passMarkRequired);
    bool ok = false;
    // A pass mark text that does not parse as a number leaves the default in place.
    const double mark = properties.value(PassMarkName).trimmed().toDouble(&ok);
    if (ok)
        options.passMark = mark;
    const auto list = [&](const QString& name, QStringList& target) {
        // The default list, written as text, is passed as the fallback value, so a missing
        // property parses back to the defaults.
        target = parseList(properties.value(name, listText(target)));
    };
    list(CompletedStatusesName, options.completedStatuses);
    list(PlannedStatusesName, options.plannedStatuses);
    list(CanceledStatusesName, options.canceledStatuses);
    return options;
}

void QualificationOptions::save(const DatabaseProperties& properties) const {
    properties.setValue(ExpiringDaysName, expiringDays);
    properties.setValue(PassMarkRequiredName, passMarkRequired);
    properties.setValue(PassMarkName, QString::number(passMark));
    properties.setValue(CompletedStatusesName, listText(completedStatuses));
    properties.setValue(PlannedStatusesName, listText(plannedStatuses));
    properties.setValue(CanceledStatusesName, listText(canceledStatuses));
}

QString QualificationOptions::listText(const QStringList& list) {
    return list.join(QStringLiteral(", "));
}

// Splits on commas, trims each part and drops blanks and repeats, keeping first occurrences in
// order. For example, " Completed, ,Closed,Completed" gives Completed and Closed.
QStringList QualificationOptions::parseList(const QString& text) {
    QStringList list;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty() && !list.contains(trimmed))
            list << trimmed;
    return list;
}
