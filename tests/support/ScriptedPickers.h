/*
 * Stands in for Pickers in tests: each override notes what was asked in asked, with the current
 * value where one is passed, then returns the field the test set for that type (text for strings,
 * number for integers, date for the date pick).
 */
#pragma once

#include "lookups/Pickers.h"

#include <QDate>
#include <QStringList>

// Answers every pick from what the test put in, and remembers what was asked.
class ScriptedPickers : public Pickers {
public:
    using Pickers::Pickers;
    QString text;
    int number = 0;
    QDate date;
    QStringList asked;

    QString PickCourse(const QString& current) override { return note("course " + current), text; }
    QString PickEmployee(const QString& current) override { return note("employee " + current), text; }
    QString PickEvent(const QString& current) override { return note("event " + current), text; }
    int PickRequest(int current) override { return note("request " + QString::number(current)), number; }
    int PickQuiz(int current) override { return note("quiz " + QString::number(current)), number; }
    int PickPosition() override { return note("position"), number; }
    QString PickResource() override { return note("resource"), text; }
    QString PickDepartment() override { return note("department"), text; }
    QString PickInstructor() override { return note("instructor"), text; }
    QString PickTrainingType() override { return note("training type"), text; }
    QString PickEventType() override { return note("event type"), text; }
    QString PickUser() override { return note("user"), text; }
    QDate PickDate() override { return note("date"), date; }

private:
    // Returns 0 only to serve as the left operand of the comma in each override; trimmed() drops
    // the space left by an empty current value, so "course " is noted as "course".
    int note(const QString& what) {
        asked << what.trimmed();
        return 0;
    }
};
