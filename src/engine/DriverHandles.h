#pragma once

#include <libpq-fe.h>
#include <sqlite3.h>

class QSqlDatabase;
class QSqlDriver;

// The native connection under a QtSql driver, for the few things QtSql does not ask of it (a
// streaming read, whether a transaction is still open, whether a file was moved). Null when the
// driver is another kind or the connection is not open.
namespace DriverHandles {

sqlite3* sqlite(const QSqlDriver* driver);
PGconn* postgres(const QSqlDriver* driver);

sqlite3* sqlite(const QSqlDatabase& db);
PGconn* postgres(const QSqlDatabase& db);

} // namespace DriverHandles
