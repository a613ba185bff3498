/*
 * Writes an export table as an OpenDocument spreadsheet inside a zip archive. The mimetype,
 * manifest and styles parts are built in memory and added whole, then content.xml is streamed row
 * by row through OdsContent straight into the archive. OdsContent first writes the automatic
 * styles: date, money, title, wrapped text and one per column. Then, for each sheet, it writes the
 * column definitions, a title row and the data rows, turning each value into a typed cell by its
 * column type. Rows are split over sheets of at most m_sheetRows rows including the title, and
 * progress is reported after each row.
 */
#include "exchange/OdsTableWriter.h"

#include "exchange/ContentWidths.h"
#include "exchange/ExportText.h"
#include "exchange/RowProgress.h"
#include "exchange/XmlText.h"
#include "exchange/ZipWriter.h"

#include <QCoreApplication>
#include <QStringTokenizer>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("OdsTableWriter", text);
}

// The mimetype entry and the manifest's root entry both carry this media type.
const QString mediaType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
const QString odfVersion = QStringLiteral("1.2");

const struct {
    const char* prefix;
    const char* uri;
} namespaces[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
};

// Starts an OpenDocument part: its root element with every namespace the parts use.
void startPart(QXmlStreamWriter& xml, const QString& root) {
    // Every namespace is declared on the root of each part, whether that part uses it or not, so
    // styles.xml and content.xml share one set of prefixes.
    xml.writeStartDocument();
    xml.writeStartElement(root);
    for (const auto& space : namespaces)
        xml.writeAttribute(QStringLiteral("xmlns:") + QLatin1String(space.prefix), QLatin1String(space.uri));
    xml.writeAttribute(QStringLiteral("office:version"), odfVersion);
}

QByteArray manifest() {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("manifest:manifest"));
    xml.writeAttribute(QStringLiteral("xmlns:manifest"),
                       QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"));
    xml.writeAttribute(QStringLiteral("manifest:version"), odfVersion);
    const auto entry = [&](const QString& path, const QString& type) {
        xml.writeEmptyElement(QStringLiteral("manifest:file-entry"));
        xml.writeAttribute(QStringLiteral("manifest:full-path"), path);
        // Only the root entry, "/", carries the version. The other entries name content.xml and
        // styles.xml, the two XML parts written besides the manifest.
        if (path == QLatin1String("/"))
            xml.writeAttribute(QStringLiteral("manifest:version"), odfVersion);
        xml.writeAttribute(QStringLiteral("manifest:media-type"), type);
    };
    entry(QStringLiteral("/"), mediaType);
    for (const char* part : {"content.xml", "styles.xml"})
        entry(QLatin1String(part), QStringLiteral("text/xml"));
    xml.writeEndDocument();
    return bytes;
}

QByteArray styles() {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startPart(xml, QStringLiteral("office:document-styles"));
    // styles.xml holds no common styles: every style the cells use is an automatic style inside
    // content.xml.
    xml.writeEmptyElement(QStringLiteral("office:styles"));
    xml.writeEndDocument();
    return bytes;
}

// Cell styles of content.xml, by name.
const QString titleStyle = QStringLiteral("title");
const QString linesStyle = QStringLiteral("lines");
const QString moneyStyle = QStringLiteral("money");
const QString dateStyle = QStringLiteral("date");
const QString dateTimeStyle = QStringLiteral("datetime");

// Column widths in centimetres: about two millimetres a character.
constexpr double centimetresPerCharacter = 0.21;
constexpr double narrowestColumn = 1.5;
constexpr double widestColumn = 12;

// content.xml: the sheets with the rows, written as they come.
class OdsContent {
public:
    // m_xml writes into the device it is given. Calls must come in a fixed order, because each
    // opens or closes the elements the next one nests in: begin, then startSheet, writeRow for
    // each row and endSheet for each sheet, then end.
    OdsContent(QIODevice& out, const ExportTable& table) : m_xml(&out), m_table(table) {}

    void begin() {
        startPart(m_xml, QStringLiteral("office:document-content"));
        writeStyles();
        m_xml.writeStartElement(QStringLiteral("office:body"));
        m_xml.writeStartElement(QStringLiteral("office:spreadsheet"));
    }

    void startSheet(const QString& name) {
        m_xml.writeStartElement(QStringLiteral("table:table"));
        m_xml.writeAttribute(QStringLiteral("table:name"), name);
        // The column definitions come before any row, one per export column, each with its own coN
        // style made by writeStyles.
        for (int column = 0; column < m_table.columnCount(); ++column) {
            m_xml.writeEmptyElement(QStringLiteral("table:table-column"));
            m_xml.writeAttribute(QStringLiteral("table:style-name"), columnStyle(column));
        }
        // The titles form one bold row inside table-header-rows, written again at the top of every
        // sheet.
        m_xml.writeStartElement(QStringLiteral("table:table-header-rows"));
        m_xml.writeStartElement(QStringLiteral("table:table-row"));
        for (const ExportColumn& column : m_table.columns()) {
            startCell(QStringLiteral("string"), titleStyle);
            writeText(column.title);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void endSheet() { m_xml.writeEndElement(); }

    void writeRow(int record) {
        m_xml.writeStartElement(QStringLiteral("table:table-row"));
        for (int column = 0; column < m_table.columnCount(); ++column)
            writeCell(m_table.value(record, column), m_table.column(column).type);
        m_xml.writeEndElement();
    }

    void end() { m_xml.writeEndDocument(); }

    bool failed() const { return m_xml.hasError(); }

private:
    // Column styles are numbered from 1, so column 0 uses co1.
    static QString columnStyle(int column) { return QStringLiteral("co%1").arg(column + 1); }

    void startStyle(const QString& name, const QString& family) {
        m_xml.writeStartElement(QStringLiteral("style:style"));
        m_xml.writeAttribute(QStringLiteral("style:name"), name);
        m_xml.writeAttribute(QStringLiteral("style:family"), family);
    }

    void numberText(const QString& text) { m_xml.writeTextElement(QStringLiteral("number:text"), text); }

    // "M/D/YYYY", then " H:MM:SS" when withTime.
    void writeDateFormat(const QString& name, bool withTime) {
        m_xml.writeStartElement(QStringLiteral("number:date-style"));
        m_xml.writeAttribute(QStringLiteral("style:name"), name);
        m_xml.writeEmptyElement(QStringLiteral("number:month"));
        numberText(QStringLiteral("/"));
        m_xml.writeEmptyElement(QStringLiteral("number:day"));
        numberText(QStringLiteral("/"));
        m_xml.writeEmptyElement(QStringLiteral("number:year"));
        m_xml.writeAttribute(QStringLiteral("number:style"), QStringLiteral("long"));
        if (withTime) {
            numberText(QStringLiteral(" "));
            m_xml.writeEmptyElement(QStringLiteral("number:hours"));
            for (const char* part : {"number:minutes", "number:seconds"}) {
                numberText(QStringLiteral(":"));
                m_xml.writeEmptyElement(QLatin1String(part));
                m_xml.writeAttribute(QStringLiteral("number:style"), QStringLiteral("long"));
            }
        }
        m_xml.writeEndElement();
    }

    // "$1,234.50", and "-$12.25" below zero.
    void writeMoneyFormat(const QString& name, const QString& positiveName) {
        m_xml.writeStartElement(QStringLiteral("number:currency-style"));
        m_xml.writeAttribute(QStringLiteral("style:name"), name);
        // Giving a positive style's name marks the negative format. It gets a leading minus and,
        // below, a map that sends values of 0 and above to the positive one.
        if (!positiveName.isEmpty())
            numberText(QStringLiteral("-"));
        m_xml.writeStartElement(QStringLiteral("number:currency-symbol"));
        m_xml.writeAttribute(QStringLiteral("number:language"), QStringLiteral("en"));
        m_xml.writeAttribute(QStringLiteral("number:country"), QStringLiteral("US"));
        m_xml.writeCharacters(QStringLiteral("$"));
        m_xml.writeEndElement();
        m_xml.writeEmptyElement(QStringLiteral("number:number"));
        m_xml.writeAttribute(QStringLiteral("number:decimal-places"), QStringLiteral("2"));
        m_xml.writeAttribute(QStringLiteral("number:min-integer-digits"), QStringLiteral("1"));
        m_xml.writeAttribute(QStringLiteral("number:grouping"), QStringLiteral("true"));
        if (!positiveName.isEmpty()) {
            m_xml.writeEmptyElement(QStringLiteral("style:map"));
            m_xml.writeAttribute(QStringLiteral("style:condition"), QStringLiteral("value()>=0"));
            m_xml.writeAttribute(QStringLiteral("style:apply-style-name"), positiveName);
        }
        m_xml.writeEndElement();
    }

    void writeCellStyle(const QString& name, const QString& dataStyle) {
        startStyle(name, QStringLiteral("table-cell"));
        m_xml.writeAttribute(QStringLiteral("style:data-style-name"), dataStyle);
        m_xml.writeEndElement();
    }

    void writeStyles() {
        m_xml.writeStartElement(QStringLiteral("office:automatic-styles"));
        writeDateFormat(QStringLiteral("N1"), false);
        writeDateFormat(QStringLiteral("N2"), true);
        // N3P0 is the plain positive format. N3, the one cells use, adds the minus and switches to
        // N3P0 for values of 0 and above.
        writeMoneyFormat(QStringLiteral("N3P0"), {});
        writeMoneyFormat(QStringLiteral("N3"), QStringLiteral("N3P0"));
        writeCellStyle(dateStyle, QStringLiteral("N1"));
        writeCellStyle(dateTimeStyle, QStringLiteral("N2"));
        writeCellStyle(moneyStyle, QStringLiteral("N3"));

        startStyle(titleStyle, QStringLiteral("table-cell"));
        m_xml.writeEmptyElement(QStringLiteral("style:text-properties"));
        for (const char* weight : {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"})
            m_xml.writeAttribute(QLatin1String(weight), QStringLiteral("bold"));
        m_xml.writeEndElement();

        startStyle(linesStyle, QStringLiteral("table-cell"));
        m_xml.writeEmptyElement(QStringLiteral("style:table-cell-properties"));
        m_xml.writeAttribute(QStringLiteral("fo:wrap-option"), QStringLiteral("wrap"));
        m_xml.writeEndElement();

        // Widths come from the table's contents before any row is written, since the automatic
        // styles precede the body.
        const std::vector<int> widths = contentWidths(m_table);
        for (int column = 0; column < m_table.columnCount(); ++column) {
            startStyle(columnStyle(column), QStringLiteral("table-column"));
            // Two characters are added as margin and the result is clamped. A width of 10 gives 12
            // * 0.21 = 2.52cm, 3 gives 1.05 and so 1.5cm, and 80 gives 17.22 and so 12cm.
            const double centimetres = std::clamp((widths[size_t(column)] + 2) * centimetresPerCharacter,
                                                  narrowestColumn, widestColumn);
            m_xml.writeEmptyElement(QStringLiteral("style:table-column-properties"));
            m_xml.writeAttribute(QStringLiteral("style:column-width"),
                                 QString::number(centimetres, 'f', 2) + QStringLiteral("cm"));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void startCell(const QString& type, const QString& style = {}) {
        m_xml.writeStartElement(QStringLiteral("table:table-cell"));
        m_xml.writeAttribute(QStringLiteral("office:value-type"), type);
        if (!style.isEmpty())
            m_xml.writeAttribute(QStringLiteral("table:style-name"), style);
    }

    // A number cell: its value, and the text it shows.
    void writeNumber(double value, const QString& shown, const QString& style = {}) {
        // A value that is NaN or infinite becomes a text cell holding its shown text, with no
        // numeric value.
        if (!std::isfinite(value)) {
            writeTextCell(shown);
            return;
        }
        // Only the money style makes a currency cell, with USD as its currency; every other number
        // is a float.
        const bool money = style == moneyStyle;
        startCell(money ? QStringLiteral("currency") : QStringLiteral("float"), style);
        if (money)
            m_xml.writeAttribute(QStringLiteral("office:currency"), QStringLiteral("USD"));
        m_xml.writeAttribute(QStringLiteral("office:value"), ExportText::number(value));
        m_xml.writeTextElement(QStringLiteral("text:p"), shown);
        m_xml.writeEndElement();
    }

    void writeMoment(const QDateTime& moment) {
        if (!moment.isValid()) {
            m_xml.writeEmptyElement(QStringLiteral("table:table-cell"));
            return;
        }
        // A moment at exactly midnight is taken as a date alone, so its value is the ISO day and
        // its style shows no time. Any other time gives a value like "2024-03-05T14:30:00" and the
        // date-and-time style.
        const bool midnight = moment.time() == QTime(0, 0);
        startCell(QStringLiteral("date"), midnight ? dateStyle : dateTimeStyle);
        const QString day = moment.date().toString(Qt::ISODate);
        m_xml.writeAttribute(QStringLiteral("office:date-value"),
                             midnight ? day : day + QLatin1Char('T') + moment.time().toString(Qt::ISODate));
        m_xml.writeTextElement(QStringLiteral("text:p"), ExportText::date(moment));
        m_xml.writeEndElement();
    }

    void writeTextCell(const QString& text) {
        startCell(QStringLiteral("string"), text.contains(QLatin1Char('\n')) ? linesStyle : QString());
        // LibreOffice Calc reads a tab element in a cell as nothing: the value says it in full.
        if (text.contains(QLatin1Char('\t')))
            m_xml.writeAttribute(QStringLiteral("office:string-value"), xmlSafe(text));
        writeText(text);
        m_xml.writeEndElement();
    }

    void writeCell(const QVariant& value, ColumnType type) {
        // A null value leaves the cell empty, with no type, as an invalid moment does in
        // writeMoment.
        if (!value.isValid()) {
            m_xml.writeEmptyElement(QStringLiteral("table:table-cell"));
            return;
        }
        using G = ExportText::Grouping;
        switch (type) {
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::Identity:
            // Whole numbers pass through double for office:value and are shown with thousands
            // grouping.
            writeNumber(double(value.toLongLong()), ExportText::whole(value.toLongLong(), G::Thousands));
            return;
        case ColumnType::Float:
            writeNumber(value.toDouble(), ExportText::number(value.toDouble(), G::Thousands));
            return;
        case ColumnType::Money:
            writeNumber(value.toDouble(), ExportText::money(value.toDouble(), G::Thousands), moneyStyle);
            return;
        case ColumnType::Boolean: {
            const bool truth = value.toBool();
            startCell(QStringLiteral("boolean"));
            m_xml.writeAttribute(QStringLiteral("office:boolean-value"),
                                 truth ? QStringLiteral("true") : QStringLiteral("false"));
            m_xml.writeTextElement(QStringLiteral("text:p"), ExportText::boolean(truth));
            m_xml.writeEndElement();
            return;
        }
        case ColumnType::DateTime:
            writeMoment(value.toDateTime());
            return;
        // Text, memo and blob columns fall through to a text cell holding the value's string form.
        case ColumnType::Text:
        case ColumnType::Memo:
        case ColumnType::Blob:
            break;
        }
        writeTextCell(value.toString());
    }

    // A text as paragraphs, one a line. OpenDocument collapses blanks in text and drops them at a
    // paragraph's start, so a run of them is written as a counted space element, and a tab as a
    // tab element.
    void writeText(const QString& text) {
        const QString safe = xmlSafe(text);
        // Each line split on LF becomes its own paragraph, empty lines included, so "a", LF, LF,
        // "b" gives three paragraphs with an empty one in the middle.
        for (const QStringView line : QStringTokenizer(safe, QLatin1Char('\n'))) {
            m_xml.writeStartElement(QStringLiteral("text:p"));
            writeLine(line);
            m_xml.writeEndElement();
        }
    }

    void writeLine(QStringView line) {
        QString run;
        bool afterLetter = false;
        // run gathers plain characters and is flushed with writeCharacters before each tab or
        // space element, so the text keeps its order.
        for (qsizetype at = 0; at < line.size();) {
            const QChar c = line[at];
            if (c == QLatin1Char('\t')) {
                m_xml.writeCharacters(std::exchange(run, {}));
                m_xml.writeEmptyElement(QStringLiteral("text:tab"));
                afterLetter = false;
                ++at;
            } else if (c == QLatin1Char(' ')) {
                qsizetype blanks = 0;
                while (at + blanks < line.size() && line[at + blanks] == QLatin1Char(' '))
                    ++blanks;
                at += blanks;
                // A single blank after a letter is kept as it is. Every other blank goes into the
                // space element, whether it starts the line, follows a tab or comes after the
                // first blank.
                if (afterLetter) {
                    run += QLatin1Char(' '); // the first blank after a letter is kept as it is
                    --blanks;
                }
                // For "a  b", the first blank joins run as "a ", and the one left becomes
                // <text:s/> with no count. A line starting with three blanks gives <text:s
                // text:c="3"/>.
                if (blanks > 0) {
                    m_xml.writeCharacters(std::exchange(run, {}));
                    m_xml.writeEmptyElement(QStringLiteral("text:s"));
                    if (blanks > 1)
                        m_xml.writeAttribute(QStringLiteral("text:c"), QString::number(blanks));
                }
                afterLetter = false;
            } else {
                // A CR is dropped from the text but still counts as a letter for the blank that
                // follows it.
                if (c != QLatin1Char('\r'))
                    run += c;
                afterLetter = true;
                ++at;
            }
        }
        // Flushes whatever is left after the last tab or run of blanks.
        m_xml.writeCharacters(run);
    }

    QXmlStreamWriter m_xml;
    const ExportTable& m_table;
};

} // namespace

bool OdsTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                           const ExportRowProgress& progress, QString* error) const {
    const int count = table.rowCount();
    // The title row takes one row of each sheet, so m_sheetRows of 4 leaves 3 data rows. A limit
    // of 1 or less still allows 1.
    const int rowsPerSheet = std::max(1, m_sheetRows - 1);
    // Rounds up, and an empty table still gets one sheet of titles: 10 rows at 3 a sheet give (10
    // + 2) / 3 = 4 sheets, and 0 rows give 1.
    const int sheetCount = std::max(1, (count + rowsPerSheet - 1) / rowsPerSheet);
    const QString name = options.title.isEmpty() ? options.tableName : options.title;

    ZipWriter zip(path);
    const auto failed = [&] {
        *error = tr("The spreadsheet cannot be written: %1").arg(zip.errorString());
        return false;
    };
    // The mimetype entry is added first and stored uncompressed, as OpenDocument packages require.
    // content.xml is begun last, so it can be streamed row by row.
    if (!zip.add(QStringLiteral("mimetype"), mediaType.toUtf8(), ZipWriter::Method::Stored) ||
        !zip.add(QStringLiteral("META-INF/manifest.xml"), manifest()) ||
        !zip.add(QStringLiteral("styles.xml"), styles()) || !zip.begin(QStringLiteral("content.xml")))
        return failed();

    OdsContent content(zip.entry(), table);
    content.begin();
    for (int sheet = 0; sheet < sheetCount; ++sheet) {
        // sheetName gets the sheet's number counting from 1.
        content.startSheet(sheetName(name, sheet + 1));
        // Sheet s holds rows from s * rowsPerSheet up to, but not including, last. With 10 rows at
        // 3 a sheet, the fourth holds row 9 only.
        const int last = std::min(count, (sheet + 1) * rowsPerSheet);
        for (int row = sheet * rowsPerSheet; row < last; ++row) {
            content.writeRow(row);
            // A write error is checked after every row, so the export stops at the first failure
            // rather than at the end.
            if (content.failed())
                return failed();
            // When progress says stop, false comes back without a reason set in error.
            if (!progressAfter(progress, row + 1, count))
                return false;
        }
        content.endSheet();
    }
    content.end();
    // A write error in the closing elements, or a failure to finish the archive, is still reported
    // here.
    if (content.failed() || !zip.finish())
        return failed();
    return true;
}
