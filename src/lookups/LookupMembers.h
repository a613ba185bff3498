/*
 * Declares twelve lookup classes. Each derives from TLookupDialog with the same constructor shape
 * and a static describe. Each constructor only forwards describe(), the database, the dialect and
 * the parent to TLookupDialog. Q_OBJECT gives every class a meta-object of its own, and describe's
 * objectName repeats the class name.
 */
#pragma once

#include "lookups/TLookupDialog.h"

// The lookup members. Each is only its description (LookupMembers.cpp); TLookupDialog does
// the work. They are classes of their own so that callers, tests and the language files can
// tell them apart.

class TRequestLookup : public TLookupDialog {
    Q_OBJECT
public:
    // db and dialect pass straight through to TLookupDialog, which reads the request rows with
    // them.
    TRequestLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    // Static, so the description can be built without a dialog or a database connection.
    static LookupDescription describe();
};

class TEventLookup : public TLookupDialog {
    Q_OBJECT
public:
    TEventLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    // The only event description that groups by a column as well as opening on the caller's value.
    static LookupDescription describe();
};

class TCourseLookup : public TLookupDialog {
    Q_OBJECT
public:
    TCourseLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TEmployeeLookup : public TLookupDialog {
    Q_OBJECT
public:
    TEmployeeLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TDepartmentLookup : public TLookupDialog {
    Q_OBJECT
public:
    TDepartmentLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TPositionLookup : public TLookupDialog {
    Q_OBJECT
public:
    // Picks return its ID column, which Pickers::PickPosition turns into an int.
    TPositionLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TResourceLookup : public TLookupDialog {
    Q_OBJECT
public:
    TResourceLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TInstructorLookup : public TLookupDialog {
    Q_OBJECT
public:
    TInstructorLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TTrainingTypeLookup : public TLookupDialog {
    Q_OBJECT
public:
    TTrainingTypeLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TEventTypeLookup : public TLookupDialog {
    Q_OBJECT
public:
    TEventTypeLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TQuizLookup : public TLookupDialog {
    Q_OBJECT
public:
    // The only member with a fixed window size.
    TQuizLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};

class TUserLookup : public TLookupDialog {
    Q_OBJECT
public:
    // The only member whose description turns on the "Select" button strip.
    TUserLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent = nullptr);
    static LookupDescription describe();
};
