/*
 * Writes a table as a SYLK file, one text record per line, each encoded with the chosen encoding
 * and ended by CR LF. The records come in a fixed order: the ID header, the number formats (P
 * records, in the order of the Picture enum), the bounds (B), the title row, the cells row by row,
 * and a closing E. cellOf turns each value into the text after K and picks its number format. When
 * a cell uses a format other than General, an F record naming that format comes just before its C
 * record.
 */
#include "exchange/SylkWriter.h"

#include "exchange/CodePage.h"
#include "exchange/ExportText.h"
#include "exchange/RowProgress.h"
#include "exchange/SpreadsheetSerial.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SylkWriter", text);
}

// The number formats of the P records, by their order in the file.
enum Picture { General, Date, DateAndTime, Money };
// Their order must match the Picture enum, since a cell's F record names its format by the enum's
// value: P1 is "m/d/yyyy".
const char* const pictures[] = {"General", "m/d/yyyy", "m/d/yyyy\\ h:mm:ss", "0.00"};

QString escaped(QString text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    text.replace(QLatin1Char(';'), QStringLiteral(";;"));
    // Every kind of line break, CRLF included, becomes the one ESC " : " sequence, so "a\r\nb" and
    // "a\nb" come out the same.
    text.replace(lineBreak, QStringLiteral("\x1b :"));
    return text;
}

struct SylkCell {
    QString content; // after K: a number or a quoted text
    Picture picture = General;
};

SylkCell cellOf(const QVariant& value, ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return {ExportText::whole(value.toLongLong())};
    case ColumnType::Float:
        return {ExportText::number(value.toDouble())};
    case ColumnType::Money:
        return {ExportText::number(value.toDouble()), Money};
    case ColumnType::DateTime: {
        const QDateTime moment = value.toDateTime();
        return {ExportText::number(spreadsheetSerial(moment)), hasTimeOfDay(moment) ? DateAndTime : Date};
    }
    case ColumnType::Boolean:
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    // Booleans, texts, memos and blobs all become quoted texts of ExportText's spelling, after ';'
    // is doubled and line breaks are rewritten.
    return {QLatin1Char('"') + escaped(ExportText::of(value, type)) + QLatin1Char('"')};
}

} // namespace

bool SylkWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                       const ExportRowProgress& progress, QString* error) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    const auto line = [&](const QString& record) {
        file.write(CodePage::encoded(record, options.encoding));
        file.write("\r\n");
    };
    line(QStringLiteral("ID;PSkillory;N;E"));
    for (const char* picture : pictures)
        line(QStringLiteral("P;P") + escaped(QString::fromLatin1(picture)));
    // The extra row is the title row, so a table of 10 rows and 3 columns gives "B;Y11;X3".
    line(QStringLiteral("B;Y%1;X%2").arg(table.rowCount() + 1).arg(table.columnCount()));
    for (int column = 0; column < table.columnCount(); ++column)
        line(QStringLiteral("C;Y1;X%1;K\"%2\"").arg(column + 1).arg(escaped(table.column(column).title)));
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QVariant value = table.value(row, column);
            // NULL values get no record at all, which leaves their cells empty.
            if (!value.isValid())
                continue;
            const SylkCell cell = cellOf(value, table.column(column).type);
            // Row 1 holds the titles, so table row 0, column 0 lands at Y2;X1.
            const QString place = QStringLiteral("Y%1;X%2").arg(row + 2).arg(column + 1);
            if (cell.picture != General)
                line(QStringLiteral("F;P%1;FG0G;").arg(int(cell.picture)) + place);
            line(QStringLiteral("C;") + place + QStringLiteral(";K") + cell.content);
        }
        // Progress is reported after each row. A stop returns at once, without the E record and
        // without closing the file explicitly.
        if (!progressAfter(progress, row + 1, table.rowCount()))
            return false;
    }
    line(QStringLiteral("E"));
    // Closing flushes what is still buffered, so a failed write or flush shows up in error() only
    // after this.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
