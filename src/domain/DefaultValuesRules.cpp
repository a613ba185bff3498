/*
 * Registers after-insert rules that give a new request, quiz or question its starting values. They
 * are assigned once the row is inserted, so each value is only a starting point that later edits
 * replace.
 */
#include "domain/DefaultValuesRules.h"

#include "domain/TTrainingDataModule.h"

#include <QDateTime>

void DefaultValuesRules::attach(TTrainingDataModule& dm) {
    using Point = DataSet::RulePoint;
    dm.RequestTable->addRule(Point::AfterInsert, [](DataSet& d) {
        // Local time of the workstation, not UTC.
        d.assignValue(QStringLiteral("RequestDate"), QDateTime::currentDateTime());
    });
    dm.QuizTable->addRule(Point::AfterInsert, [](DataSet& d) {
        d.assignValue(QStringLiteral("Rights"), 10000);
        d.assignValue(QStringLiteral("QuizPassPercent"), QStringLiteral("50%"));
        d.assignValue(QStringLiteral("Active"), 1);
    });
    dm.QuestionTable->addRule(Point::AfterInsert, [](DataSet& d) {
        d.assignValue(QStringLiteral("QuestionType"), 1);
        d.assignValue(QStringLiteral("QuestionTime"), 40);
    });
}
