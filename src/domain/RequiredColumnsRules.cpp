/*
 * Attaches the checks that stop a post while required columns are empty. Requests and events get a
 * before-post rule that collects every empty required column into one warning and then aborts the
 * post. The other tables are given their required columns through setRequired and report them with
 * the data layer's own message. Each caption is registered with the module before its rule is
 * added, so the warning can name columns by caption.
 */
#include "domain/RequiredColumnsRules.h"

#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/ColumnValues.h"
#include "engine/UserPrompt.h"

namespace {
// Splits a space-separated list of column names; SkipEmptyParts keeps doubled spaces from
// producing an empty column name.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Only empty columns add their captions inside the braces, in the order given; when none is empty
// it returns without a prompt, otherwise it warns once and throws Abort, which stops the post.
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
    // Each record's columns in the order the message names them, with their English captions.
    struct Required {
        DataSet* dataSet;
        std::vector<std::pair<const char*, const char*>> columns; // column, caption
    };
    const Required records[] = {
        {dm.RequestTable,
         {{"EmployeeNo", "Employee No"}, {"CourseCode", "Course Code"}, {"Instructor", "Instructor"}}},
        {dm.EventTable,
         {{"EventNo", "Event No"}, {"CourseCode", "Course Code"}, {"InstructorCode", "Instructor"}}},
    };
    for (const Required& record : records) {
        QStringList columns;
        for (const auto& [column, caption] : record.columns) {
            columns << QString::fromLatin1(column);
            dm.setRequiredCaption(record.dataSet->name(), columns.last(), QString::fromLatin1(caption));
        }
        // The lambda copies the column list, which is rebuilt for each record, and holds dm by
        // reference, so the module must outlive its data sets' rules.
        record.dataSet->addRule(DataSet::RulePoint::BeforePost,
                                [&dm, columns](DataSet& d) { requireColumns(dm, d, columns); });
    }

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
