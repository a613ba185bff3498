#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

// Where an employee stands with a course their position requires. Each state has a name (as
// the qualification queries write it) and a letter, so a matrix cell reads without colour.
enum class QualificationState { Current, Expiring, Expired, Missing, Planned };

namespace QualificationStates {

std::vector<QualificationState> all();
QString name(QualificationState state);
QChar letter(QualificationState state);
std::optional<QualificationState> fromName(const QString& name);
// Current and expiring qualifications are held today.
bool isCompliant(QualificationState state);
// "C = Current, E = Expiring, ..." for the legend under a matrix.
QString legend();

} // namespace QualificationStates
