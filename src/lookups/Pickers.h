#pragma once

#include "engine/QueryConnection.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class QWidget;
class SqlDialect;
class TLookupDialog;

// The "?" buttons' picks: each shows its lookup modally over the owner and returns the key
// of the chosen row, or "" / 0 when the user closed it without choosing. A table that cannot
// be read throws DatabaseError before anything is shown. Virtual, so that callers can be
// tested with a subclass that answers from a script.
class Pickers {
public:
    Pickers(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* owner);
    virtual ~Pickers();
    Pickers(const Pickers&) = delete;
    Pickers& operator=(const Pickers&) = delete;

    virtual QString PickCourse(const QString& current);
    virtual QString PickEmployee(const QString& current);
    virtual QString PickEvent(const QString& current);
    virtual int PickRequest(int current);
    virtual int PickQuiz(int current);
    virtual int PickPosition();
    virtual QString PickResource();
    virtual QString PickDepartment();
    virtual QString PickInstructor();
    virtual QString PickTrainingType();
    virtual QString PickEventType();
    virtual QString PickUser();
    virtual QDate PickDate();

    QWidget* owner() const { return owner_; }
    // The lookups read their rows on connections of their own while they show, when given
    // these; without them, every row is read before a lookup shows.
    void setReadingConnections(ConnectionFactory connections) { connections_ = std::move(connections); }

private:
    template <class Lookup> QVariant pick(const QVariant& input = {});

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    QWidget* owner_;
    ConnectionFactory connections_;
};
