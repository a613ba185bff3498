#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// Which employees a qualification query looks at. Empty parts do not narrow. A user keeps
// selections under names (the matrix page's saved selections), as JSON.
struct QualificationFilter {
    QStringList departments; // department codes
    QString positionCode;    // of the employees' current position
    QString groupCode;
    QStringList employeeNos;

    bool narrows() const;

    static constexpr const char* savedSection = "MatrixSelections";
    QByteArray toJson() const;
    static std::optional<QualificationFilter> fromJson(const QByteArray& json);
};
