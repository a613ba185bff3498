/*
 * Writes an ExportTable as JSON by handing writeTextTable three parts: a head, a builder called
 * with each row index, and a fixed tail. head names the table and lists each column's field, title
 * and type name. row turns one row into an object keyed by field name, with jsonValue choosing the
 * JSON form from the column type and jsonString quoting and escaping texts. Lines end in CR LF.
 * Whether a comma comes first depends only on the row or column index, so the pieces join into
 * valid JSON when row 0 comes first.
 */
#include "exchange/JsonTableWriter.h"

#include "exchange/ExportNames.h"
#include "exchange/ExportText.h"
#include "exchange/ExportTextFile.h"

#include <cmath>

namespace {

QString jsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            // arg pads the code to four hex digits with zeros.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString jsonValue(const QVariant& value, ColumnType type) {
    // An invalid QVariant is NULL and becomes null whatever the column type.
    if (!value.isValid())
        return QStringLiteral("null");
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return ExportText::whole(value.toLongLong());
    case ColumnType::Float:
    case ColumnType::Money:
        // JSON has no NaN or infinity.
        return std::isfinite(value.toDouble()) ? ExportText::number(value.toDouble())
                                               : QStringLiteral("null");
    case ColumnType::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ColumnType::DateTime:
        // Date-times are quoted strings, since JSON has no date type.
        return jsonString(ExportNames::isoDateTime(value.toDateTime()));
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    // Text, Memo and Blob columns, and any type no case covers, are written as quoted strings of
    // toString.
    return jsonString(value.toString());
}

QString head(const ExportTable& table, const QString& tableName) {
    QString json = QStringLiteral("{\"table\": %1,\r\n \"columns\": [").arg(jsonString(tableName));
    for (int column = 0; column < table.columnCount(); ++column) {
        const ExportColumn& c = table.column(column);
        // A comma goes before every column entry except the first.
        json += QStringLiteral("%1\r\n  {\"field\": %2, \"title\": %3, \"type\": %4}")
                    .arg(column > 0 ? QStringLiteral(",") : QString(), jsonString(c.field),
                         jsonString(c.title), jsonString(ExportNames::typeName(c.type)));
    }
    return json + QStringLiteral("],\r\n \"rows\": [");
}

QString row(const ExportTable& table, int row) {
    // Every row but row 0 starts with a comma, so the rows array stays valid JSON.
    QString json = row > 0 ? QStringLiteral(",\r\n  {") : QStringLiteral("\r\n  {");
    for (int column = 0; column < table.columnCount(); ++column) {
        if (column > 0)
            json += QStringLiteral(", ");
        json += jsonString(table.column(column).field) + QStringLiteral(": ") +
                jsonValue(table.value(row, column), table.column(column).type);
    }
    return json + QLatin1Char('}');
}

} // namespace

bool JsonTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                            const ExportRowProgress& progress, QString* error) const {
    // The lambda holds table by reference, which is enough because writeTextTable runs before
    // write returns. The tail closes the rows array and the outer object.
    const TextTableParts parts{head(table, options.tableName), [&](int at) { return row(table, at); },
                               QStringLiteral("]}\r\n")};
    return writeTextTable(path, table, progress, parts, error);
}
