#pragma once

#include <QString>
#include <QStringList>

// Message keys whose texts name the screens and the rights levels. Rights are stored as
// these texts in the user-interface language, so the keys are what the code compares by.
namespace ScreenKeys {
inline const QString TrainingRequests = QStringLiteral("StrAuthTrainingRequests");
inline const QString TrainingEvents = QStringLiteral("StrAuthTrainingEvents");
inline const QString TrainingCalendar = QStringLiteral("StrAuthTrainingCalendar");
inline const QString Courses = QStringLiteral("StrAuthCourses");
inline const QString Employee = QStringLiteral("StrAuthEmployee");
inline const QString Descriptions = QStringLiteral("StrAuthDescriptions");
inline const QString Quiz = QStringLiteral("StrAuthQuiz");

inline QStringList all() {
    return {TrainingRequests, TrainingEvents, TrainingCalendar, Courses, Employee, Descriptions, Quiz};
}
} // namespace ScreenKeys

namespace LevelKeys {
inline const QString None = QStringLiteral("StrAuthNone");
inline const QString ReadOnly = QStringLiteral("StrAuthReadonly");
inline const QString Insert = QStringLiteral("StrAuthInsert");
inline const QString Update = QStringLiteral("StrAuthUpdate");
inline const QString InsertDelete = QStringLiteral("StrAuthInsertDelete");

// In the order the rights grid offers them.
inline QStringList all() {
    return {None, ReadOnly, Insert, Update, InsertDelete};
}
} // namespace LevelKeys
