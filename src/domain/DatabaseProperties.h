#pragma once

#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>

// Settings that belong to the database rather than to a workstation (the options every user
// of one database shares), kept as named texts in the database's own property table. The
// table is made on first use where an older database lacks it.
class DatabaseProperties {
public:
    DatabaseProperties(const QSqlDatabase& db, const SqlDialect& dialect);

    // The stored text, or fallback when the name has no row.
    QString value(const QString& name, const QString& fallback = {}) const;
    int intValue(const QString& name, int fallback) const;
    bool boolValue(const QString& name, bool fallback) const;

    // Stores or replaces the text in its own transaction (a savepoint inside an open one).
    void setValue(const QString& name, const QString& value) const;
    void setValue(const QString& name, int value) const;
    void setValue(const QString& name, bool value) const;

private:
    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
