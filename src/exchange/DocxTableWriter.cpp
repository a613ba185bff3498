/*
 * Writes the table as a small Word package: a zip holding the content types, two relation parts, a
 * style part and word/document.xml. The fixed parts are added whole first; then ZipWriter opens
 * the document entry and DocumentXml streams into it, so rows go out one at a time instead of
 * being gathered. DocumentXml must be called as begin, writeRow for each record, then end; column
 * widths and page come once from tablePage and serve the grid, every cell and the section. Any XML
 * or zip failure ends the write with the zip's error text.
 */
#include "exchange/DocxTableWriter.h"

#include "exchange/ExportText.h"
#include "exchange/RowProgress.h"
#include "exchange/TablePage.h"
#include "exchange/XmlText.h"
#include "exchange/ZipWriter.h"

#include <QCoreApplication>
#include <QStringTokenizer>
#include <QXmlStreamWriter>
#include <utility>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DocxTableWriter", text);
}

const QString wordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Declares each part's type: rels and xml parts by extension, the document and styles parts by
// name.
const QByteArray contentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
</Types>
)";

// Points the package at word/document.xml as its main document.
const QByteArray packageRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>
)";

// Links the document to styles.xml, which defines the Heading1 and TableGrid styles that
// document.xml names.
const QByteArray documentRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>
)";

// Arial text of 9 points without space between paragraphs; the heading in bold Times New Roman of
// 14 points, like the title of a printed grid; a table style with a thin grid.
const QByteArray styles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:docDefaults>
<w:rPrDefault><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:eastAsia="Arial" w:cs="Arial"/><w:sz w:val="18"/><w:szCs w:val="18"/><w:lang w:val="en-US"/></w:rPr></w:rPrDefault>
<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault>
</w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/>
<w:pPr><w:keepNext/><w:spacing w:after="240"/><w:outlineLvl w:val="0"/></w:pPr>
<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/><w:b/><w:bCs/><w:sz w:val="28"/><w:szCs w:val="28"/></w:rPr></w:style>
<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/>
<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>
<w:style w:type="table" w:styleId="TableGrid"><w:name w:val="Table Grid"/><w:basedOn w:val="TableNormal"/>
<w:tblPr><w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:left w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:right w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:insideH w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:insideV w:val="single" w:sz="4" w:space="0" w:color="auto"/></w:tblBorders></w:tblPr></w:style>
</w:styles>
)";

// word/document.xml: the heading, the table with the rows as they come, the page.
class DocumentXml {
public:
    // The device and table are borrowed and must outlive the object; the page layout is worked out
    // once here.
    DocumentXml(QIODevice& out, const ExportTable& table)
        : m_xml(&out), m_table(table), m_page(tablePage(table)) {}

    void begin(const QString& title) {
        // Element names carry the w: prefix as plain text and the namespace is declared as an
        // ordinary attribute, so every name written must keep that prefix.
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("w:document"));
        m_xml.writeAttribute(QStringLiteral("xmlns:w"), wordNamespace);
        m_xml.writeStartElement(QStringLiteral("w:body"));
        // With no title there is no heading paragraph and the table starts the body.
        if (!title.isEmpty()) {
            m_xml.writeStartElement(QStringLiteral("w:p"));
            m_xml.writeStartElement(QStringLiteral("w:pPr"));
            value(QStringLiteral("w:pStyle"), QStringLiteral("Heading1"));
            m_xml.writeEndElement();
            writeRun(title, false);
            m_xml.writeEndElement();
        }
        startTable();
        m_xml.writeStartElement(QStringLiteral("w:tr"));
        m_xml.writeStartElement(QStringLiteral("w:trPr"));
        m_xml.writeEmptyElement(QStringLiteral("w:tblHeader")); // repeated on every page
        m_xml.writeEndElement();
        for (int column = 0; column < m_table.columnCount(); ++column)
            writeCell(column, m_table.column(column).title, true, false);
        m_xml.writeEndElement();
    }

    void writeRow(int record) {
        m_xml.writeStartElement(QStringLiteral("w:tr"));
        for (int column = 0; column < m_table.columnCount(); ++column) {
            const ColumnType type = m_table.column(column).type;
            // Values are written with thousands grouping; numeric types are right-aligned.
            writeCell(column,
                      ExportText::of(m_table.value(record, column), type, ExportText::Grouping::Thousands),
                      false, isNumeric(type));
        }
        m_xml.writeEndElement();
    }

    void end() {
        m_xml.writeEndElement(); // w:tbl
        // Word wants a paragraph between a table and the end of the document.
        m_xml.writeEmptyElement(QStringLiteral("w:p"));
        writeSection();
        // writeEndDocument closes the still open w:body and w:document.
        m_xml.writeEndDocument();
    }

    // True once writing to the device has failed, so a failed write into the zip entry shows here.
    bool failed() const { return m_xml.hasError(); }

private:
    // An element whose one attribute w:val says it all, such as <w:pStyle w:val="Heading1"/>.
    void value(const QString& element, const QString& val) {
        m_xml.writeEmptyElement(element);
        m_xml.writeAttribute(QStringLiteral("w:val"), val);
    }

    // Widths are in twentieths of a point (dxa), so 1440 is one inch.
    void twips(const QString& element, int width) {
        m_xml.writeEmptyElement(element);
        m_xml.writeAttribute(QStringLiteral("w:w"), QString::number(width));
        m_xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }

    void startTable() {
        m_xml.writeStartElement(QStringLiteral("w:tbl"));
        m_xml.writeStartElement(QStringLiteral("w:tblPr"));
        value(QStringLiteral("w:tblStyle"), QStringLiteral("TableGrid"));
        // The table width is the sum of the column widths: columns of 2000 and 3000 give 5000.
        int total = 0;
        for (const int width : m_page.columnWidths)
            total += width;
        twips(QStringLiteral("w:tblW"), total);
        // A fixed layout keeps Word to the given widths instead of fitting columns to their
        // content.
        m_xml.writeEmptyElement(QStringLiteral("w:tblLayout"));
        m_xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("fixed"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("w:tblGrid"));
        // One w:gridCol per column, with the same widths each cell gives as w:tcW.
        for (const int width : m_page.columnWidths) {
            m_xml.writeEmptyElement(QStringLiteral("w:gridCol"));
            m_xml.writeAttribute(QStringLiteral("w:w"), QString::number(width));
        }
        m_xml.writeEndElement();
    }

    void writeCell(int column, const QString& text, bool bold, bool right) {
        m_xml.writeStartElement(QStringLiteral("w:tc"));
        m_xml.writeStartElement(QStringLiteral("w:tcPr"));
        // columnWidths must hold an entry for every column index.
        twips(QStringLiteral("w:tcW"), m_page.columnWidths[size_t(column)]);
        m_xml.writeEndElement();
        // The paragraph is written even for empty text, so each cell holds one.
        m_xml.writeStartElement(QStringLiteral("w:p"));
        if (right) {
            m_xml.writeStartElement(QStringLiteral("w:pPr"));
            value(QStringLiteral("w:jc"), QStringLiteral("right"));
            m_xml.writeEndElement();
        }
        if (!text.isEmpty())
            writeRun(text, bold);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // One run of text; its tabs and line breaks become Word's own.
    void writeRun(const QString& text, bool bold) {
        m_xml.writeStartElement(QStringLiteral("w:r"));
        if (bold) {
            m_xml.writeStartElement(QStringLiteral("w:rPr"));
            m_xml.writeEmptyElement(QStringLiteral("w:b"));
            m_xml.writeEndElement();
        }
        const QString safe = xmlSafe(text);
        bool firstLine = true;
        // Each line after the first is preceded by w:br and each piece after the first by w:tab;
        // empty pieces write no w:t but keep their tab, so a, two tabs, b gives a, w:tab, w:tab,
        // b.
        for (const QStringView line : QStringTokenizer(safe, QLatin1Char('\n'))) {
            // std::exchange returns the old flag and clears it, so the test is true only from the
            // second line on.
            if (!std::exchange(firstLine, false))
                m_xml.writeEmptyElement(QStringLiteral("w:br"));
            bool firstPiece = true;
            for (const QStringView piece : QStringTokenizer(line, QLatin1Char('\t'))) {
                if (!std::exchange(firstPiece, false))
                    m_xml.writeEmptyElement(QStringLiteral("w:tab"));
                if (piece.isEmpty())
                    continue;
                m_xml.writeStartElement(QStringLiteral("w:t"));
                // preserve keeps the piece's leading and trailing blanks.
                m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                // CR is dropped after splitting on LF, so a CR LF pair becomes a single w:br.
                m_xml.writeCharacters(piece.toString().remove(QLatin1Char('\r')));
                m_xml.writeEndElement();
            }
        }
        m_xml.writeEndElement();
    }

    void writeSection() {
        m_xml.writeStartElement(QStringLiteral("w:sectPr"));
        m_xml.writeEmptyElement(QStringLiteral("w:pgSz"));
        m_xml.writeAttribute(QStringLiteral("w:w"), QString::number(m_page.width));
        m_xml.writeAttribute(QStringLiteral("w:h"), QString::number(m_page.height));
        // Portrait is the default, so the orientation is written only for landscape.
        if (m_page.landscape)
            m_xml.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
        m_xml.writeEmptyElement(QStringLiteral("w:pgMar"));
        const QString margin = QString::number(m_page.margin);
        for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"})
            m_xml.writeAttribute(QLatin1String(side), margin);
        // Header and footer sit at two fifths of the margin: a margin of 1440 puts them at 576.
        for (const char* edge : {"w:header", "w:footer"})
            m_xml.writeAttribute(QLatin1String(edge), QString::number(m_page.margin * 2 / 5));
        m_xml.writeAttribute(QStringLiteral("w:gutter"), QStringLiteral("0"));
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
    const ExportTable& m_table;
    const TablePage m_page;
};

} // namespace

bool DocxTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                            const ExportRowProgress& progress, QString* error) const {
    ZipWriter zip(path);
    // Every failure, whether of the zip or of the XML, is reported with the zip's error text.
    const auto failed = [&] {
        *error = tr("The document cannot be written: %1").arg(zip.errorString());
        return false;
    };
    // The fixed parts go first; begin then opens word/document.xml as the entry that DocumentXml
    // streams into.
    if (!zip.add(QStringLiteral("[Content_Types].xml"), contentTypes) ||
        !zip.add(QStringLiteral("_rels/.rels"), packageRelations) ||
        !zip.add(QStringLiteral("word/_rels/document.xml.rels"), documentRelations) ||
        !zip.add(QStringLiteral("word/styles.xml"), styles) ||
        !zip.begin(QStringLiteral("word/document.xml")))
        return failed();

    // zip.entry() is the device of the open entry; it is written to until finish.
    DocumentXml document(zip.entry(), table);
    document.begin(options.title);
    const int count = table.rowCount();
    for (int row = 0; row < count; ++row) {
        document.writeRow(row);
        // Checked after each row, so a failed write stops at once rather than after all rows.
        if (document.failed())
            return failed();
        // A stop from progressAfter returns false without setting error.
        if (!progressAfter(progress, row + 1, count))
            return false;
    }
    document.end();
    // The document is checked once more after end, and finish must also succeed for the file to
    // count as written.
    if (document.failed() || !zip.finish())
        return failed();
    return true;
}
