/*
 * Turns the employee filter into compact JSON for saved selections, and back again. It uses the
 * keys departments, position, group and employees.
 */
#include "domain/QualificationFilter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A filter with every part empty selects all employees.
bool QualificationFilter::narrows() const {
    return !departments.isEmpty() || !positionCode.isEmpty() || !groupCode.isEmpty() ||
           !employeeNos.isEmpty();
}

QByteArray QualificationFilter::toJson() const {
    QJsonObject object;
    object.insert(QStringLiteral("departments"), QJsonArray::fromStringList(departments));
    object.insert(QStringLiteral("position"), positionCode);
    object.insert(QStringLiteral("group"), groupCode);
    object.insert(QStringLiteral("employees"), QJsonArray::fromStringList(employeeNos));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Only text that does not parse as a JSON object gives nothing. A missing key gives an empty part,
// and an array entry that is not a string becomes an empty string.
std::optional<QualificationFilter> QualificationFilter::fromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto list = [&](const char* name) {
        QStringList values;
        for (const QJsonValue& value : object.value(QLatin1String(name)).toArray())
            values << value.toString();
        return values;
    };
    QualificationFilter filter;
    filter.departments = list("departments");
    filter.positionCode = object.value(QStringLiteral("position")).toString();
    filter.groupCode = object.value(QStringLiteral("group")).toString();
    filter.employeeNos = list("employees");
    return filter;
}
