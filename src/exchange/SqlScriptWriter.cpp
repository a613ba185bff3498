/*
 * Writes the table as an SQL script for SQL Server, PostgreSQL or SQLite: a CREATE TABLE, then one
 * INSERT per row, grouped into transactions. Script fixes the backend, dialect and the quoted,
 * unique table and column names once in its constructor. head() gives the preamble and table
 * definition, and row() gives each row's statements with the transaction boundaries.
 * writeTextTable writes them as UTF-8, with a last flag that is true only for SQL Server.
 */
#include "exchange/SqlScriptWriter.h"

#include "engine/SqlDialect.h"
#include "exchange/ExportNames.h"
#include "exchange/ExportText.h"
#include "exchange/ExportTextFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Every statement ends with a semicolon and a CRLF line end.
const QString statementEnd = QStringLiteral(";\r\n");
constexpr int rowsPerTransaction = 500;
// The widest varying character column every backend takes (SQL Server's nvarchar).
constexpr int widestText = 4000;

// Any dialect other than SQL Server and PostgreSQL is written for SQLite.
Backend backendOf(ScriptDialect dialect) {
    switch (dialect) {
    case ScriptDialect::SqlServer:
        return Backend::SqlServer;
    case ScriptDialect::PostgreSql:
        return Backend::PostgreSql;
    case ScriptDialect::Sqlite:
        break;
    }
    return Backend::Sqlite;
}

// The longest identifier a backend keeps, in bytes; 0 for no limit.
int identifierLimit(Backend backend) {
    switch (backend) {
    case Backend::PostgreSql:
        return 63;
    case Backend::SqlServer:
        return 128;
    case Backend::Sqlite:
        break;
    }
    return 0;
}

class Script {
public:
    Script(const ExportTable& table, const ExportOptions& options)
        : table_(table), backend_(backendOf(options.dialect)), dialect_(SqlDialect::of(backend_)) {
        // Unquoted names fold on PostgreSQL and compare without case on the others.
        const ExportNames::Rules rules{Qt::CaseInsensitive, identifierLimit(backend_), QLatin1Char('_'), {}};
        // The table name goes through the same rules on its own, so only its length and characters
        // are fitted.
        tableName_ = dialect_.quote(ExportNames::unique({options.tableName}, rules).front());
        QStringList fields;
        for (const ExportColumn& column : table.columns())
            fields << column.field;
        // Unique without regard to case, so fields Name and NAME get different names before
        // quoting.
        for (const QString& name : ExportNames::unique(fields, rules))
            columnNames_ << dialect_.quote(name);
    }

    QString head() const {
        QString sql;
        if (backend_ == Backend::PostgreSql)
            sql += QStringLiteral("SET client_encoding = 'UTF8'") + statementEnd +
                   QStringLiteral("SET standard_conforming_strings = on") + statementEnd;
        sql += QStringLiteral("CREATE TABLE %1 (").arg(tableName_);
        for (int column = 0; column < table_.columnCount(); ++column)
            sql += QStringLiteral("%1\r\n  %2 %3")
                       .arg(column > 0 ? QStringLiteral(",") : QString(), columnNames_.at(column),
                            dialect_.typeName(declared(column)));
        return sql + QStringLiteral("\r\n)") + statementEnd;
    }

    QString row(int row) const {
        QString sql;
        // Transactions begin at rows 0, 500, 1000 and so on.
        if (row % rowsPerTransaction == 0)
            sql += dialect_.beginWriteTransaction() + statementEnd;
        QStringList values;
        for (int column = 0; column < table_.columnCount(); ++column)
            values << literal(table_.value(row, column), table_.column(column).type);
        sql +=
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tableName_, columnNames_.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))) +
            statementEnd;
        // They commit after rows 499, 999, ... and after the last row, so 1203 rows give
        // transactions 0–499, 500–999 and 1000–1202.
        if (row % rowsPerTransaction == rowsPerTransaction - 1 || row == table_.rowCount() - 1)
            sql += dialect_.commitTransaction() + statementEnd;
        return sql;
    }

private:
    // The column as the script declares it: texts wide enough for every value.
    ColumnDef declared(int column) const {
        const ExportColumn& c = table_.column(column);
        switch (c.type) {
        case ColumnType::Identity:
            // Declared a plain integer, since each INSERT gives this column's values explicitly.
            return {c.field, ColumnType::Integer, 0};
        case ColumnType::Blob:
            // Binary values are declared as memo text and written as text literals.
            return {c.field, ColumnType::Memo, 0};
        case ColumnType::Text: {
            // The declared width widened to the longest value in characters: declared 50 with a
            // 60-character value gives Text(60); a 5000-character value, or width 0, gives Memo.
            int width = c.width;
            for (int row = 0; row < table_.rowCount(); ++row)
                width = std::max(width, int(table_.value(row, column).toString().size()));
            if (width == 0 || width > widestText)
                return {c.field, ColumnType::Memo, 0};
            return {c.field, ColumnType::Text, width};
        }
        default:
            return {c.field, c.type, c.width};
        }
    }

    QString textLiteral(const QString& text) const {
        // Quotes are doubled, so O'Brien becomes 'O''Brien'.
        const QString quoted = QLatin1Char('\'') +
                               QString(text).replace(QLatin1String("'"), QLatin1String("''")) +
                               QLatin1Char('\'');
        const bool beyondAscii =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
        // On SQL Server, text with any character beyond ASCII gets the N prefix, so café becomes
        // N'café'; plain ASCII text stays unprefixed.
        return backend_ == Backend::SqlServer && beyondAscii ? QLatin1Char('N') + quoted : quoted;
    }

    QString literal(const QVariant& value, ColumnType type) const {
        // A null value is NULL for every type.
        if (!value.isValid())
            return QStringLiteral("NULL");
        switch (type) {
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::Identity:
            return ExportText::whole(value.toLongLong());
        case ColumnType::Float:
        case ColumnType::Money:
            // NaN and infinities become NULL, since SQL has no literal for them.
            return std::isfinite(value.toDouble()) ? ExportText::number(value.toDouble())
                                                   : QStringLiteral("NULL");
        case ColumnType::Boolean:
            // PostgreSQL gets TRUE and FALSE; SQL Server and SQLite get 1 and 0.
            if (backend_ == Backend::PostgreSql)
                return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case ColumnType::DateTime:
            // Date-times are written as quoted ISO texts.
            return QLatin1Char('\'') + ExportNames::isoDateTime(value.toDateTime()) + QLatin1Char('\'');
        case ColumnType::Text:
        case ColumnType::Memo:
        case ColumnType::Blob:
            break;
        }
        return textLiteral(value.toString());
    }

    // Held by reference, so a Script must not outlive the table it was built from.
    const ExportTable& table_;
    Backend backend_;
    const SqlDialect& dialect_;
    QString tableName_;
    QStringList columnNames_;
};

} // namespace

bool SqlScriptWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                            const ExportRowProgress& progress, QString* error) const {
    const Script script(table, options);
    // The row lambda captures script by reference, so parts is used only while script lives,
    // inside this call.
    const TextTableParts parts{script.head(), [&](int row) { return script.row(row); }, {}};
    return writeTextTable(path, table, progress, parts, error, TextEncoding::Utf8,
                          options.dialect == ScriptDialect::SqlServer);
}
