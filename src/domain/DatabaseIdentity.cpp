/*
 * Returns the database's id from the property table, making and storing a new one when none is
 * stored yet. If another workstation's insert wins, our insert fails and both then read back the
 * same stored id.
 */
#include "domain/DatabaseIdentity.h"

#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

#include <QCoreApplication>
#include <QUuid>

namespace {
const QString Table = QStringLiteral("DatabaseProperty");
const QString IdName = QStringLiteral("DatabaseId");
} // namespace

QString DatabaseIdentity::of(const QSqlDatabase& db, const SqlDialect& dialect) {
    SchemaInstaller::ensureTable(db, dialect, Table);
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(dialect.quote(QStringLiteral("PropertyValue")), dialect.table(Table),
                                    dialect.quote(QStringLiteral("PropertyName")));
    // A blank or whitespace-only value counts as no id.
    QString id = Sql::scalar(db, select, {IdName}).toString().trimmed();
    if (!id.isEmpty())
        return id;
    try {
        Sql::run(db,
                 QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                     .arg(dialect.table(Table), dialect.quote(QStringLiteral("PropertyName")),
                          dialect.quote(QStringLiteral("PropertyValue"))),
                 {IdName, QUuid::createUuid().toString(QUuid::Id128)});
    } catch (const DatabaseError&) {
        // Refused as a second row of the same name: another workstation stored its id first.
    }
    // Read again rather than returning our own uuid, because the stored id may be another
    // workstation's.
    id = Sql::scalar(db, select, {IdName}).toString().trimmed();
    if (id.isEmpty())
        throw DatabaseError(QCoreApplication::translate("DatabaseIdentity",
                                                        "The database's id could not be stored in dbo.%1.")
                                .arg(Table));
    return id;
}
