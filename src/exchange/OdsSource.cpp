/*
 * Streams content.xml out of the .ods archive and meets each table through forEachTable, whose
 * callback must consume the table before it returns. tableNames only gathers the names. read gives
 * the wanted table to a TableReader, which walks its rows, also inside header rows and row groups.
 * The reader turns cells into text with readCell and readParagraph and hands each row with text to
 * GridRecords, which feeds a TitledRows built from the layout and the caller's handler. Repeat
 * counts are honoured, and empty rows and cells only move the position on.
 */
#include "exchange/OdsSource.h"

#include "exchange/CellText.h"
#include "exchange/GridRecords.h"
#include "exchange/OfficePackage.h"
#include "exchange/ZipReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("OdsSource", text);
}

// These are the limits of a table. A row or cell with text beyond them fails the read, while empty
// ones past them are only counted.
constexpr int mostRows = 1048576;
constexpr int mostColumns = 16384;
constexpr int mostSpaces = 1000; // in one text:s
const QString contentPart = QStringLiteral("content.xml");
const QLatin1String officeSpace("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String tableSpace("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1String textSpace("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// LibreOffice keeps a truth value read from another program's file as one of these formulas.
const QLatin1String truthFormulas[] = {QLatin1String("of:=TRUE()"), QLatin1String("of:=FALSE()")};

bool failWith(QString* error, const QString& path, const QString& reason) {
    *error = tr("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}

int repeatCount(const QXmlStreamAttributes& attributes, QLatin1String space, QLatin1String name) {
    const QStringView value = attributes.value(space, name);
    // A missing or empty attribute means once. A count that does not parse, or is zero or
    // negative, also becomes 1: "0" or "x" give 1, while "3" gives 3.
    return value.isEmpty() ? 1 : std::max(value.toInt(), 1);
}

// "PT14H30M05S" (or with days, or fractional seconds) as "14:30:05".
QString timeText(const QString& duration) {
    // Groups 1 to 4 capture days, hours, minutes and whole seconds. A fraction of a second is
    // matched but dropped, and text that does not match comes back unchanged.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^-?P(?:(\d+)D)?T?(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)(?:[.,]\d*)?S)?$)"));
    const QRegularExpressionMatch match = pattern.match(duration);
    if (!match.hasMatch())
        return duration;
    // Days fold into hours, so "P1DT2H3M4S" gives 1 * 24 + 2 = 26 hours and "26:03:04". An absent
    // group reads as 0.
    const qint64 hours = match.captured(1).toLongLong() * 24 + match.captured(2).toLongLong();
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(match.captured(3).toInt(), 2, 10, QLatin1Char('0'))
        .arg(match.captured(4).toInt(), 2, 10, QLatin1Char('0'));
}

// "2024-03-05T00:00:00" as "2024-03-05"; fractions of a second left out.
QString dateText(QString date) {
    const qsizetype fraction = date.indexOf(QLatin1Char('.'));
    // Only a dot after the first character cuts the text, so "2024-03-05T12:30:00.25" keeps
    // "2024-03-05T12:30:00". The midnight check then runs on the cut text.
    if (fraction > 0)
        date.truncate(fraction);
    if (date.endsWith(QLatin1String("T00:00:00")))
        date.chop(9);
    return date;
}

// The text of a paragraph from its start to its end: spaces, tabs and line breaks as the
// elements that stand for them say, spans and links as their text, notes left out.
bool readParagraph(QXmlStreamReader& xml, QString* text) {
    // Called just after a start element. Returns true at the matching end element, and false when
    // the stream ends first, as it does on damaged or cut-off XML.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            *text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("s")) {
                *text += QString(
                    std::min(repeatCount(xml.attributes(), textSpace, QLatin1String("c")), mostSpaces),
                    QLatin1Char(' '));
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("tab")) {
                *text += QLatin1Char('\t');
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("line-break")) {
                *text += QLatin1Char('\n');
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("note") || xml.name() == QLatin1String("annotation")) {
                xml.skipCurrentElement();
            } else if (!readParagraph(xml, text)) { // a span, a link: its text
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The cell's text, from its start to its end.
std::optional<QString> readCell(QXmlStreamReader& xml) {
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView type = attributes.value(officeSpace, QLatin1String("value-type"));
    const auto attribute = [&](const char* name) {
        return attributes.value(officeSpace, QLatin1String(name)).toString();
    };
    std::optional<QString> value;
    const QStringView formula = attributes.value(tableSpace, QLatin1String("formula"));
    // A truth value comes from boolean-value when the type says boolean, and otherwise from which
    // of the two formulas the cell holds.
    if (type == QLatin1String("boolean") || formula == truthFormulas[0] || formula == truthFormulas[1]) {
        const QStringView truth = attributes.value(officeSpace, QLatin1String("boolean-value"));
        value = CellText::truth(type == QLatin1String("boolean") ? truth == QLatin1String("true")
                                                                 : formula == truthFormulas[0]);
    } else if (type == QLatin1String("float") || type == QLatin1String("percentage") ||
               type == QLatin1String("currency")) {
        bool ok = false;
        const double number = attributes.value(officeSpace, QLatin1String("value")).toDouble(&ok);
        value = ok ? CellText::number(number) : attribute("value");
    } else if (type == QLatin1String("date")) {
        value = dateText(attribute("date-value"));
    } else if (type == QLatin1String("time")) {
        value = timeText(attribute("time-value"));
    } else if (attributes.hasAttribute(officeSpace, QLatin1String("string-value"))) {
        value = attribute("string-value");
    }
    QString paragraphs;
    int count = 0;
    while (xml.readNextStartElement()) {
        // Paragraphs and headings count only when no typed value was found. The second and each
        // later one start on a new line, so paragraphs "a" and "b" give "a", LF, "b".
        if (!value && (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h"))) {
            if (count++ > 0)
                paragraphs += QLatin1Char('\n');
            if (!readParagraph(xml, &paragraphs))
                return std::nullopt;
        } else {
            xml.skipCurrentElement(); // notes, pictures, a value's shown text
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return value.value_or(paragraphs);
}

// Reads one table's rows and tells them to the grid.
class TableReader {
public:
    explicit TableReader(GridRecords& grid) : grid_(grid) {}

    // From the table's start to its end. False with the reason in error() when the table is
    // damaged or too large, or stopped() when the rows said stop.
    bool read(QXmlStreamReader& xml) {
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("table-row")) {
                if (!readRow(xml))
                    return false;
            } else if (name == QLatin1String("table-header-rows") ||
                       name == QLatin1String("table-row-group") || name == QLatin1String("table-rows")) {
                if (!read(xml))
                    return false;
            } else {
                xml.skipCurrentElement();
            }
        }
        return !xml.hasError();
    }

    const QString& error() const { return error_; }
    bool stopped() const { return stopped_; }

private:
    bool readRow(QXmlStreamReader& xml) {
        const int repeat = repeatCount(xml.attributes(), tableSpace, QLatin1String("number-rows-repeated"));
        QStringList record;
        qint64 column = 0;
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            if (name != QLatin1String("table-cell") && name != QLatin1String("covered-table-cell")) {
                xml.skipCurrentElement();
                continue;
            }
            const int cells =
                repeatCount(xml.attributes(), tableSpace, QLatin1String("number-columns-repeated"));
            const std::optional<QString> text = readCell(xml);
            // Nothing comes back only when the XML failed or ended inside the cell. error_ stays
            // empty, and the caller reports the reader's error.
            if (!text)
                return false;
            // Only cells with text are placed, each repetition at its own column. Empty cells just
            // advance column, so padding out to the sheet's width never counts against
            // mostColumns. A text repeated 3 times from column 16382 reaches 16385 > 16384 and
            // fails.
            if (!text->isEmpty()) {
                if (column + cells > mostColumns)
                    return fail(tr("Row %1 has more than %2 columns.").arg(row_ + 1).arg(mostColumns));
                for (int i = 0; i < cells; ++i)
                    GridRecords::place(record, int(column + i), *text);
            }
            column += cells;
        }
        if (xml.hasError())
            return false;
        if (record.isEmpty()) {
            row_ += repeat; // only counted: trailing empty rows pad a sheet to a million
            return true;
        }
        // row_ is 64-bit, so many repeated empty rows before this cannot overflow the sum. A row
        // with text that would end past mostRows fails.
        if (row_ + repeat > mostRows)
            return fail(tr("The table has more than %1 rows.").arg(mostRows));
        // A repeated row with text is handed on once per repetition, so repeat 3 at row 10 gives
        // rows 10, 11 and 12. If the handler refuses one, the read stops with stopped_ set.
        for (int i = 0; i < repeat; ++i)
            if (!grid_.take(int(row_ + i), record)) {
                stopped_ = true;
                return false;
            }
        row_ += repeat;
        return true;
    }

    bool fail(const QString& reason) {
        error_ = reason;
        return false;
    }

    GridRecords& grid_;
    qint64 row_ = 0;
    QString error_;
    bool stopped_ = false;
};

// Streams content.xml, calling `atTable` with each top-level table's name at its start; it reads
// the table to its end or skips it, and returns false to stop.
bool forEachTable(const QString& path, QString* error,
                  const std::function<bool(QXmlStreamReader&, const QString&)>& atTable) {
    ZipReader zip(path);
    QString reason;
    if (!zip.open(&reason))
        return failWith(error, path, reason);
    const std::unique_ptr<QIODevice> device = zip.entry(contentPart, &reason);
    if (!device)
        return failWith(error, path, reason);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        // Only start elements named table start a callback. The callback consumes that table, so
        // its inner elements never reach this loop.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("table"))
            continue;
        if (!atTable(xml, xml.attributes().value(tableSpace, QLatin1String("name")).toString()))
            break;
    }
    // The reader keeps an error it met even after the callback broke the loop, so a table that
    // failed in its XML is reported here.
    if (xml.hasError())
        return failWith(error, path, xmlPartError(xml, zip.fault(), contentPart));
    return true;
}

} // namespace

std::optional<QStringList> OdsSource::tableNames(const QString& path, QString* error) {
    QStringList names;
    // Each table is skipped once its name is taken, and returning true keeps the walk going to the
    // last table.
    const bool read = forEachTable(path, error, [&](QXmlStreamReader& xml, const QString& name) {
        names << name;
        xml.skipCurrentElement();
        return true;
    });
    if (!read)
        return std::nullopt;
    return names;
}

bool OdsSource::read(const SourceRowHandler& row, QString* error) {
    TitledRows rows(layout_, row);
    GridRecords grid(rows);
    bool found = false;
    QString tableError;
    const bool read = forEachTable(path_, error, [&](QXmlStreamReader& xml, const QString& name) {
        // When a name is given, other tables are skipped; when none is given, the first table met
        // is read.
        if (!table_.isEmpty() && name != table_) {
            xml.skipCurrentElement();
            return true;
        }
        found = true;
        TableReader reader(grid);
        // Only a read that stopped without an XML error sets tableError. An XML failure falls to
        // the return below, and forEachTable reports it.
        if (!reader.read(xml) && !xml.hasError()) {
            // When the rows refused a record, the reason is the rows' own error. That error is
            // empty for a plain stop by the handler, which then ends the read as a success.
            const QString& reason = reader.stopped() ? rows.error() : reader.error();
            if (!reason.isEmpty())
                tableError = tr("Table \"%1\": %2").arg(name, reason);
            return false;
        }
        // Either way at most one table is read, since returning false stops forEachTable after it.
        return false;
    });
    if (!read)
        return false;
    if (!tableError.isEmpty())
        return failWith(error, path_, tableError);
    if (!found)
        return failWith(error, path_,
                        table_.isEmpty() ? tr("The spreadsheet holds no table.")
                                         : tr("The spreadsheet has no table named \"%1\".").arg(table_));
    return true;
}
