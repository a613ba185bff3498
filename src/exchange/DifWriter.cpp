/*
 * Writes the table as a DIF file: a header of four items, a tuple of column titles, one tuple per
 * row, then the end-of-data item. Each piece is built as text by the helpers above `write` and
 * encoded with the chosen encoding as it goes out, so the whole file is never held in memory.
 * Progress is reported after each row, and a stop ends the write early.
 */
#include "exchange/DifWriter.h"

#include "exchange/CodePage.h"
#include "exchange/ExportText.h"
#include "exchange/RowProgress.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DifWriter", text);
}

// Each header item is three lines: the topic, then 0 and the number, then an empty quoted string,
// so TABLE 1 gives TABLE, then 0,1, then two quotes.
QString headerItem(const char* topic, int number) {
    return QStringLiteral("%1\r\n0,%2\r\n\"\"\r\n").arg(QLatin1String(topic)).arg(number);
}

QString stringValue(QString text) {
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("1,0\r\n\"") + text + QStringLiteral("\"\r\n");
}

QString numericValue(const QString& number) {
    return QStringLiteral("0,") + number + QStringLiteral("\r\nV\r\n");
}

QString valueOf(const QVariant& value, ColumnType type) {
    // An invalid variant stands for NULL and becomes an empty string, whatever the column's type.
    if (!value.isValid())
        return stringValue(QString());
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return numericValue(ExportText::whole(value.toLongLong()));
    case ColumnType::Float:
    case ColumnType::Money:
        return numericValue(ExportText::number(value.toDouble()));
    case ColumnType::Boolean:
        // Booleans are numeric values whose indicator line is TRUE or FALSE instead of V.
        return value.toBool() ? QStringLiteral("0,1\r\nTRUE\r\n") : QStringLiteral("0,0\r\nFALSE\r\n");
    case ColumnType::DateTime:
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    return stringValue(ExportText::of(value, type));
}

// Every tuple, the title tuple included, starts with this BOT item.
const QString beginningOfTuple = QStringLiteral("-1,0\r\nBOT\r\n");

} // namespace

bool DifWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                      const ExportRowProgress& progress, QString* error) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    const auto put = [&](const QString& text) { file.write(CodePage::encoded(text, options.encoding)); };
    // TUPLES counts the title tuple as well, so a table of 3 rows announces 4.
    put(headerItem("TABLE", 1) + headerItem("VECTORS", table.columnCount()) +
        headerItem("TUPLES", table.rowCount() + 1) + headerItem("DATA", 0));
    QString titles = beginningOfTuple;
    for (const ExportColumn& column : table.columns())
        titles += stringValue(column.title);
    put(titles);
    for (int row = 0; row < table.rowCount(); ++row) {
        QString tuple = beginningOfTuple;
        for (int column = 0; column < table.columnCount(); ++column)
            tuple += valueOf(table.value(row, column), table.column(column).type);
        put(tuple);
        // A stop from progressAfter returns false without setting error.
        if (!progressAfter(progress, row + 1, table.rowCount()))
            return false;
    }
    put(QStringLiteral("-1,0\r\nEOD\r\n"));
    // Closing flushes what QFile still buffers, so a failed last write shows in error() only after
    // it.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
