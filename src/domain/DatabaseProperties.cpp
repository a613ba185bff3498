/*
 * Reads and writes named text settings in the DatabaseProperty table, which the constructor
 * creates if it is missing. The typed getters parse the stored text and fall back to the caller's
 * default; the typed setters format the value first. Each setValue deletes any row with the name
 * and inserts the new one, committed together.
 */
#include "domain/DatabaseProperties.h"

#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

namespace {
const QString Table = QStringLiteral("DatabaseProperty");
} // namespace

DatabaseProperties::DatabaseProperties(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect) {
    SchemaInstaller::ensureTable(db_, dialect_, Table);
}

QString DatabaseProperties::value(const QString& name, const QString& fallback) const {
    QSqlQuery query =
        Sql::run(db_,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(dialect_.quote(QStringLiteral("PropertyValue")), dialect_.table(Table),
                          dialect_.quote(QStringLiteral("PropertyName"))),
                 {name});
    // Only the first row with the name is read. A name with no row yields fallback, but a stored
    // empty text comes back empty.
    return query.next() ? query.value(0).toString() : fallback;
}

int DatabaseProperties::intValue(const QString& name, int fallback) const {
    bool ok = false;
    // A missing name gives an empty text, which fails toInt and so returns fallback; so does a
    // text like "12x".
    const int number = value(name).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

bool DatabaseProperties::boolValue(const QString& name, bool fallback) const {
    const QString text = value(name).trimmed();
    // Only True or False, in any letter case and with spaces around them, count; anything else,
    // such as "1", gives fallback.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

void DatabaseProperties::setValue(const QString& name, const QString& value) const {
    // Delete and insert rather than an upsert: the same two statements on every backend.
    WriteTransaction transaction(db_, dialect_);
    Sql::run(db_,
             QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                 .arg(dialect_.table(Table), dialect_.quote(QStringLiteral("PropertyName"))),
             {name});
    Sql::run(db_,
             QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                 .arg(dialect_.table(Table), dialect_.quote(QStringLiteral("PropertyName")),
                      dialect_.quote(QStringLiteral("PropertyValue"))),
             {name, value});
    transaction.commit();
}

void DatabaseProperties::setValue(const QString& name, int value) const {
    setValue(name, QString::number(value));
}

void DatabaseProperties::setValue(const QString& name, bool value) const {
    setValue(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}
