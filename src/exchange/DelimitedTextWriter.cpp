/*
 * Writes an ExportTable as text, either delimited (a field quoted only when it needs to be, each
 * record ending in CR LF) or as fixed-width columns, and builds tab-delimited clipboard text with
 * the same quoting. write picks one record function, formats the title row once, and hands a
 * per-row formatter to writeTextTable, which handles the file, encoding and byte order mark.
 * FixedColumns must make a full pass over every row to measure widths before any record is
 * formatted.
 */
#include "exchange/DelimitedTextWriter.h"

#include "exchange/ExportNames.h"
#include "exchange/ExportText.h"
#include "exchange/ExportTextFile.h"

#include <optional>
#include <vector>

namespace {

const QString recordEnd = QStringLiteral("\r\n");

QStringList titlesOf(const ExportTable& table) {
    QStringList titles;
    for (const ExportColumn& column : table.columns())
        titles << column.title;
    return titles;
}

QStringList textsOf(const ExportTable& table, int row) {
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << ExportText::of(table.value(row, column), table.column(column).type);
    return texts;
}

// Quoted only when the text holds the delimiter, a quote, CR or LF, with inner quotes doubled:
// a"b,c becomes "a""b,c". Blanks at either end are left unquoted.
QString delimitedField(const QString& text, QChar delimiter) {
    const bool quoted = text.contains(delimiter) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString delimitedRecord(const QStringList& texts, QChar delimiter) {
    QString record;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            record += delimiter;
        record += delimitedField(texts.at(i), delimiter);
    }
    return record + recordEnd;
}

// Characters as a reader counts them: a pair of surrogates is one.
int characterCount(const QString& text) {
    int count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// CR LF is replaced first so that it becomes one blank, not two.
QString withoutLineBreaks(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Columns of fixed width, each as wide as its widest text or title.
class FixedColumns {
public:
    // Widths start from the titles; numeric columns are right-aligned.
    explicit FixedColumns(const ExportTable& table) {
        for (const ExportColumn& column : table.columns()) {
            widths_.push_back(characterCount(column.title));
            rightAligned_.push_back(isNumeric(column.type));
        }
        for (int row = 0; row < table.rowCount(); ++row) {
            const QStringList texts = textsOf(table, row);
            for (qsizetype i = 0; i < texts.size(); ++i)
                widths_[size_t(i)] =
                    std::max(widths_[size_t(i)], characterCount(withoutLineBreaks(texts.at(i))));
        }
    }

    // Columns are separated by one blank and padded to the measured width on the side away from
    // the alignment.
    QString record(const QStringList& texts) const {
        QString record;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i > 0)
                record += QLatin1Char(' ');
            const QString text = withoutLineBreaks(texts.at(i));
            const QString blanks(widths_[size_t(i)] - characterCount(text), QLatin1Char(' '));
            record += rightAligned_[size_t(i)] ? blanks + text : text + blanks;
        }
        return record + recordEnd;
    }

private:
    std::vector<int> widths_;
    std::vector<bool> rightAligned_;
};

} // namespace

bool DelimitedTextWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                                const ExportRowProgress& progress, QString* error) const {
    std::function<QString(const QStringList&)> record;
    // fixed lives in write's frame and the lambda refers to it, so record is used only during this
    // call.
    std::optional<FixedColumns> fixed;
    if (options.layout == TextLayout::FixedWidth) {
        fixed.emplace(table);
        record = [&fixed](const QStringList& texts) { return fixed->record(texts); };
    } else {
        record = [&options](const QStringList& texts) { return delimitedRecord(texts, options.delimiter); };
    }
    // The title record, then a formatter that writeTextTable calls for each row.
    const TextTableParts parts{
        record(titlesOf(table)), [&](int row) { return record(textsOf(table, row)); }, {}};
    return writeTextTable(path, table, progress, parts, error, options.encoding, options.byteOrderMark);
}

// The whole table in one string, tab-delimited, with each record ending in CR LF.
QString clipboardText(const ExportTable& table) {
    const QChar tab = QLatin1Char('\t');
    QString text = delimitedRecord(titlesOf(table), tab);
    for (int row = 0; row < table.rowCount(); ++row)
        text += delimitedRecord(textsOf(table, row), tab);
    return text;
}
