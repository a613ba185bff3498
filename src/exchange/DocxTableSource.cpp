/*
 * Reads tables out of a .docx package by streaming its main document part with QXmlStreamReader.
 * forEachTable opens the package, checks the part and hands each top-level w:tbl to a callback,
 * which must read or skip that table to its end tag. tableNames only counts the tables; read picks
 * one by its name, or the first, and lets TableReader turn each w:tr into a record passed to
 * TitledRows. Cell text is gathered by readContent, which walks the runs recursively and shares
 * one paragraph counter per cell.
 */
#include "exchange/DocxTableSource.h"

#include "exchange/OfficePackage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <functional>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DocxTableSource", text);
}

constexpr int mostColumns = 1000; // Word itself stops at 63
const QLatin1String wordSpace("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Always returns false, so callers can return it directly; only the file name, not the whole path,
// goes into the message.
bool failWith(QString* error, const QString& path, const QString& reason) {
    *error = tr("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}

// Names are translated, so a name given to `read` must come from tableNames under the same
// translation to match.
QString tableName(int number) {
    return tr("Table %1").arg(number);
}

// What a cell holds besides its text: a table inside it, text boxes, moved-away text (deleted
// text is in elements of its own), the alternative a newer drawing repeats for older readers,
// and the properties (whose tab stops are no tabs).
bool leftOut(QStringView name) {
    static const QStringList names{QStringLiteral("tbl"),      QStringLiteral("txbxContent"),
                                   QStringLiteral("moveFrom"), QStringLiteral("Fallback"),
                                   QStringLiteral("pPr"),      QStringLiteral("rPr"),
                                   QStringLiteral("tcPr"),     QStringLiteral("sectPr")};
    return names.contains(name);
}

// The text of an element's content, from its start to its end.
bool readContent(QXmlStreamReader& xml, QString* text, int* paragraphs) {
    // Called just after an element's start tag; children that are read whole, skipped or recursed
    // into consume their own end tags, so the first EndElement met here is this element's own and
    // yields true. Running out of input first yields false, as for a cut or broken part.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return true;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        // readElementText also consumes the end tag of w:t.
        if (name == QLatin1String("t")) {
            *text += xml.readElementText();
        } else if (name == QLatin1String("tab") || name == QLatin1String("br") ||
                   name == QLatin1String("cr") || name == QLatin1String("noBreakHyphen")) {
            *text += name == QLatin1String("tab")             ? QLatin1Char('\t')
                     : name == QLatin1String("noBreakHyphen") ? QLatin1Char('-')
                                                              : QLatin1Char('\n');
            // These elements carry no text of their own; skipping them consumes their end tags,
            // which would otherwise be taken as the end of the enclosing content.
            xml.skipCurrentElement();
        } else if (leftOut(name)) {
            xml.skipCurrentElement();
        } else {
            // The counter is shared by the whole cell and tested before it is raised, so the first
            // w:p adds nothing and each later one a line break first: paragraphs a and b give a, a
            // line break, b.
            if (name == QLatin1String("p") && (*paragraphs)++ > 0)
                *text += QLatin1Char('\n');
            // Any other element, such as w:r or w:sdt, is walked into for its text.
            if (!readContent(xml, text, paragraphs))
                return false;
        }
    }
    return false;
}

// Wrappers that may stand around rows and cells: content controls and custom markup.
bool isWrapper(QStringView name) {
    // Rows and cells may sit inside these; readRows and readCells descend into them as if they
    // were not there.
    return name == QLatin1String("sdt") || name == QLatin1String("sdtContent") ||
           name == QLatin1String("customXml");
}

// Reads a table's rows as records, each row from its start to its end.
class TableReader {
public:
    // rows_ is borrowed and must outlive the reader; every row of the table is handed to it.
    explicit TableReader(TitledRows& rows) : rows_(rows) {}

    // From the table's start to its end; false on an XML fault, a row too wide, or a stop.
    bool readRows(QXmlStreamReader& xml) {
        // readNextStartElement returns false at the table's end tag, so the loop reads exactly the
        // table's children; w:tblPr, w:tblGrid and the like are skipped.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("tr")) {
                QStringList record;
                if (!readCells(xml, &record))
                    return false;
                // row_ counts finished rows, so while a row's cells are read, row_ + 1 is that
                // row's number in error messages.
                ++row_;
                // A refusal from TitledRows is marked as a stop, so the caller takes the reason
                // from rows rather than from error_.
                if (!rows_.take(record)) {
                    stopped_ = true;
                    return false;
                }
            } else if (isWrapper(xml.name())) {
                // The wrapper's other children, such as its properties, pass through the same loop
                // and are skipped; only w:tr among them becomes a row.
                if (!readRows(xml))
                    return false;
            } else {
                xml.skipCurrentElement();
            }
        }
        // readNextStartElement also stops on an XML error, so this tells a proper end tag from a
        // broken part.
        return !xml.hasError();
    }

    const QString& error() const { return error_; }
    bool stopped() const { return stopped_; }

private:
    bool readCells(QXmlStreamReader& xml, QStringList* record) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("tc")) {
                if (!readCell(xml, record))
                    return false;
            } else if (isWrapper(xml.name())) {
                if (!readCells(xml, record))
                    return false;
            } else {
                xml.skipCurrentElement();
            }
        }
        return !xml.hasError();
    }

    bool readCell(QXmlStreamReader& xml, QStringList* record) {
        // span stays 1 unless w:gridSpan says more.
        int span = 1;
        QString text;
        int paragraphs = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("tcPr")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("gridSpan"))
                        span = std::max(xml.attributes().value(wordSpace, QLatin1String("val")).toInt(), 1);
                    // Skipping every property child, gridSpan included, leaves the inner loop to
                    // end at the tcPr end tag.
                    xml.skipCurrentElement();
                }
            } else if (leftOut(xml.name())) {
                xml.skipCurrentElement();
            } else {
                if (xml.name() == QLatin1String("p") && paragraphs++ > 0)
                    text += QLatin1Char('\n');
                // A failure here means the part ended or broke inside the cell.
                if (!readContent(xml, &text, &paragraphs))
                    return false;
            }
        }
        if (xml.hasError())
            return false;
        // Word ends a cell holding a table with an empty paragraph; empty last paragraphs are no text.
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        // The limit counts spanned cells too: with 998 cells so far and a span of 3, 1001 columns
        // exceed 1000 and the row is refused.
        if (record->size() + span > mostColumns) {
            error_ = tr("Table row %1 has more than %2 columns.").arg(row_ + 1).arg(mostColumns);
            return false;
        }
        *record << text;
        // A span of 3 adds the text and two empty cells, keeping later cells under their own grid
        // columns.
        for (int i = 1; i < span; ++i)
            *record << QString();
        return true;
    }

    TitledRows& rows_;
    int row_ = 0;
    QString error_;
    bool stopped_ = false;
};

// Streams the document, calling `atTable` at the start of each table not inside another with
// its number (from 1); it reads the table to its end or skips it, and returns false to stop.
bool forEachTable(const QString& path, QString* error,
                  const std::function<bool(QXmlStreamReader&, int)>& atTable) {
    OfficePackage package(path);
    QString reason;
    if (!package.open(&reason))
        return failWith(error, path, reason);
    // mainDocument is given word/document.xml and returns the name of the part to read, or nothing
    // with the reason set.
    const std::optional<QString> document =
        package.mainDocument(QStringLiteral("word/document.xml"), &reason);
    if (!document)
        return failWith(error, path, reason);
    if (!package.zip().contains(*document))
        return failWith(
            error, path,
            tr("The file is a zip archive but not a Word document: it holds no %1.").arg(*document));
    const std::unique_ptr<QIODevice> device = package.zip().entry(*document, &reason);
    if (!device)
        return failWith(error, path, reason);
    QXmlStreamReader xml(device.get());
    // Only a first element other than w:document is refused here; an empty or broken part falls
    // through and is reported by hasError below.
    if (xml.readNextStartElement() && xml.name() != QLatin1String("document"))
        return failWith(error, path, tr("The file is not a Word document."));
    int number = 0;
    // Every token of the part is examined, but the callback reads or skips each table to its end
    // tag, so a w:tbl inside a cell never reaches this loop and the numbers count top-level tables
    // only.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("tbl"))
            continue;
        if (!atTable(xml, ++number))
            break;
    }
    if (xml.hasError())
        return failWith(error, path, xmlPartError(xml, package.zip().fault(), *document));
    return true;
}

} // namespace

std::optional<QStringList> DocxTableSource::tableNames(const QString& path, QString* error) {
    QStringList names;
    // Each table is skipped whole; only its number is needed.
    const bool read = forEachTable(path, error, [&](QXmlStreamReader& xml, int number) {
        names << tableName(number);
        xml.skipCurrentElement();
        return true;
    });
    if (!read)
        return std::nullopt;
    return names;
}

bool DocxTableSource::read(const SourceRowHandler& row, QString* error) {
    TitledRows rows(layout_, row);
    bool found = false;
    QString tableError;
    const bool read = forEachTable(path_, error, [&](QXmlStreamReader& xml, int number) {
        const QString name = tableName(number);
        // An empty table_ takes the first table; otherwise tables are matched by their translated
        // names.
        if (!table_.isEmpty() && name != table_) {
            xml.skipCurrentElement();
            return true;
        }
        found = true;
        TableReader reader(rows);
        // On an XML error tableError stays empty and forEachTable reports the fault. Otherwise the
        // reason comes from TitledRows when it stopped the reading, else from the reader for a row
        // too wide; an empty reason, as from a stop without error, lets read return true.
        if (!reader.readRows(xml) && !xml.hasError()) {
            const QString& reason = reader.stopped() ? rows.error() : reader.error();
            if (!reason.isEmpty())
                tableError = tr("%1: %2").arg(name, reason);
        }
        // Returning false ends the scan after the chosen table, whether it was read to its end or
        // not.
        return false;
    });
    if (!read)
        return false;
    if (!tableError.isEmpty())
        return failWith(error, path_, tableError);
    // found stays false only when no table matched: the document holds none, or none of that name.
    if (!found)
        return failWith(error, path_,
                        table_.isEmpty() ? tr("The document holds no table.")
                                         : tr("The document has no table called \"%1\".").arg(table_));
    return true;
}
