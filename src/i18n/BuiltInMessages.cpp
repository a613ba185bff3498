/*
 * Builds the English message tables the program starts with: a small one for the login window and
 * a larger one for the main window. The main window's table also takes the connection-lost text
 * and every grid text under their own keys.
 */
#include "i18n/BuiltInMessages.h"

#include "engine/ConnectionLoss.h"
#include "i18n/GridTexts.h"

namespace BuiltInMessages {

// A new table is returned on each call. Its StrAuth texts repeat the main window's, because the
// two tables are filled separately.
MsgLangRes loginWindow() {
    return {
        {"StrTitle", "Login Error"},
        {"StrPasswordWrong", "User name or password is not valid !"},
        {"StrAuthDescriptions", "Descriptions"},
        {"StrAuthCourses", "Courses"},
        {"StrAuthEmployee", "Employee"},
        {"StrAuthTrainingEvents", "Training Events"},
        {"StrAuthTrainingCalendar", "Training Calendar"},
        {"StrAuthTrainingRequests", "Training Requests"},
        {"StrAuthQuiz", "Quiz"},
    };
}

MsgLangRes mainWindow() {
    MsgLangRes table{
        {"StrAuthDescriptions", "Descriptions"},
        {"StrAuthCourses", "Courses"},
        {"StrAuthEmployee", "Employee"},
        {"StrAuthTrainingEvents", "Training Events"},
        {"StrAuthTrainingCalendar", "Training Calendar"},
        {"StrAuthTrainingRequests", "Training Requests"},
        {"StrAuthQuiz", "Quiz"},
        {"StrAuthNone", "None"},
        {"StrAuthReadonly", "Read only"},
        {"StrAuthInsert", "Insert"},
        {"StrAuthUpdate", "Update"},
        {"StrAuthInsertDelete", "Insert/Delete"},
        {"StrAccessdenied", "Access denied!"},
        {"StrThisrecordwillbedeleted", "This record will be deleted, are you sure?"},
        {"StrRequiredFields", "You must enter all required fields ? -->"},
        {"StrPlanned", "Planned"},
        {"StrDelayed", "Delayed"},
        {"StrCompleted", "Completed"},
        {"StrCanceled", "Canceled"},
        {"StrTrainingRequests", "Training Requests"},
        {"StrTrainingEvents", "Training Events"},
        {"StrTraineeCourseScores", "Trainee Course Scores"},
        {"StrTrainingCourses", "Training Courses"},
        {"StrEmployeeList", "Employee List"},
    };
    // The English text comes from ConnectionLoss, so it is not repeated in the list above.
    table.setText(QStringLiteral("StrConnectionLost"), ConnectionLoss::englishText());
    // The data grids' texts follow the window's own, so a language file translates them too.
    for (const auto& [key, text] : GridTexts::builtIn())
        table.setText(key, text);
    return table;
}

} // namespace BuiltInMessages
