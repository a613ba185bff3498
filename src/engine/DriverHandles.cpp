/*
 * Pulls the native SQLite or libpq connection out of a QtSql driver, returning null unless the
 * driver's type matches and, for SQLite, the connection is open. The QSqlDatabase overloads pass
 * on its driver.
 */
#include "engine/DriverHandles.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace {

// The handle's QVariant is read only when its type name matches, so a handle of another type
// yields null.
template <typename Handle> Handle handleOf(const QSqlDriver* driver, const char* typeName) {
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<const Handle*>(handle.constData());
}

} // namespace

namespace DriverHandles {

sqlite3* sqlite(const QSqlDriver* driver) {
    if (!driver || driver->dbmsType() != QSqlDriver::SQLite || !driver->isOpen())
        return nullptr;
    return handleOf<sqlite3*>(driver, "sqlite3*");
}

PGconn* postgres(const QSqlDriver* driver) {
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL)
        return nullptr;
    PGconn* handle = handleOf<PGconn*>(driver, "PGconn*");
    return handle ? handle : handleOf<PGconn*>(driver, "pg_conn*");
}

sqlite3* sqlite(const QSqlDatabase& db) {
    return sqlite(db.driver());
}

PGconn* postgres(const QSqlDatabase& db) {
    return postgres(db.driver());
}

} // namespace DriverHandles
