#pragma once

#include "domain/TaskKind.h"
#include "engine/RowStatements.h"
#include "engine/SqlDialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <vector>

class MsgLangRes;

// One record behind a task: its key, the day it is about and a line that names it.
struct TaskRow {
    QVariant key; // RequestID or EventNo
    QDate date;
    QString text;
};

// The task list's counts and rows, computed by the database: one statement counts every kind
// at once, and a kind's rows are read only when asked for, the first few at a time.
class TaskListQuery {
public:
    TaskListQuery(const QSqlDatabase& db, const SqlDialect& dialect, const MsgLangRes& messages)
        : db_(db), dialect_(dialect), messages_(messages) {}

    // The departments whose expiring qualifications are counted and listed.
    void setQualificationDepartments(QStringList departments) { departments_ = std::move(departments); }

    // One count per kind, in the given order. Throws DatabaseError.
    std::vector<int> counts(const std::vector<TaskKind::Kind>& kinds, const QDate& today) const;
    // The first `limit` records of a kind, oldest first. Throws DatabaseError.
    std::vector<TaskRow> rows(TaskKind::Kind kind, const QDate& today, int limit) const;

    // The one statement that counts the kinds the task list counts itself (all but the
    // expiring qualifications).
    BoundStatement countStatement(const std::vector<TaskKind::Kind>& kinds, const QDate& today) const;

private:
    // "<table> <alias> WHERE <condition>" of a kind, with its bound values.
    BoundStatement selection(TaskKind::Kind kind, const QDate& today) const;
    std::vector<TaskRow> expiringRows(const QDate& today, int limit) const;

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    const MsgLangRes& messages_;
    QStringList departments_;
};
