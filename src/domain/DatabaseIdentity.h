#pragma once

#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>

// A random id the database gets once and keeps, so that what we hand out (calendar UIDs) is
// the same from every workstation of one database and never meets another database's.
class DatabaseIdentity {
public:
    // 32 hexadecimal digits. Made and stored on first use; when two workstations make one at
    // the same moment, the first stored wins and both return it.
    static QString of(const QSqlDatabase& db, const SqlDialect& dialect);
};
