#include "domain/RequiredColumnsRules.h"

#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/ColumnValues.h"
#include "engine/UserPrompt.h"

namespace {
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void requireColumns(const TTrainingDataModule& dm, DataSet& dataSet, const QStringList& columns) {
    QString list = QStringLiteral(" {");
    bool missing = false;
    for (int i = 0; i < columns.size(); ++i) {
        if (!ColumnValues::isEmpty(dataSet.value(columns[i])))
            continue;
        missing = true;
        list += dm.requiredCaption(dataSet.name(), columns[i]);
        if (i + 1 < columns.size())
            list += QLatin1Char(';');
    }
    list += QLatin1Char('}');
    if (!missing)
        return;
    dm.prompt().warning(dm.messages().text(QStringLiteral("StrRequiredFields")) + list);
    throw Abort();
}
} // namespace

void RequiredColumnsRules::attach(TTrainingDataModule& dm) {
    dm.setRequiredCaption(QStringLiteral("RequestTable"), QStringLiteral("EmployeeNo"),
                          QStringLiteral("Employee No"));
    dm.setRequiredCaption(QStringLiteral("RequestTable"), QStringLiteral("CourseCode"),
                          QStringLiteral("Course Code"));
    dm.setRequiredCaption(QStringLiteral("RequestTable"), QStringLiteral("Instructor"),
                          QStringLiteral("Instructor"));
    dm.setRequiredCaption(QStringLiteral("EventTable"), QStringLiteral("EventNo"),
                          QStringLiteral("Event No"));
    dm.setRequiredCaption(QStringLiteral("EventTable"), QStringLiteral("CourseCode"),
                          QStringLiteral("Course Code"));
    dm.setRequiredCaption(QStringLiteral("EventTable"), QStringLiteral("InstructorCode"),
                          QStringLiteral("Instructor"));
    dm.RequestTable->addRule(DataSet::RulePoint::BeforePost, [&dm](DataSet& d) {
        requireColumns(dm, d, words("EmployeeNo CourseCode Instructor"));
    });
    dm.EventTable->addRule(DataSet::RulePoint::BeforePost, [&dm](DataSet& d) {
        requireColumns(dm, d, words("EventNo CourseCode InstructorCode"));
    });

    // Columns a post refuses to leave empty, named by the data layer's own message.
    dm.EducationTable->setRequired({QStringLiteral("Date1")});
    dm.ExperienceTable->setRequired({QStringLiteral("Date1")});
    dm.EmployeePositionTable->setRequired({QStringLiteral("StartDate")});
    dm.DepartmentTable->setRequired({QStringLiteral("DepartmentNo")});
    dm.ActionStepsTable->setRequired(words("CourseCode No"));
    dm.QuizTable->setRequired(words("QuizID QuizName Active"));
    dm.QuestionTable->setRequired(words("QuizID QuestionID Question"));
    dm.AnswersTable->setRequired(words("QuizID QuestionID AnswerID Answer AnswerTrueFalse Point"));
    dm.AuthorityTable->setRequired({QStringLiteral("UserName")});
}
