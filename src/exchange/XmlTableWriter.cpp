/*
 * Writes a table as an XML file plus an XML Schema file beside it. write builds the root name and
 * one element name per column, writes the schema first, then hands writeTextTable a head, a
 * per-row builder and a closing tag. The schema, the column list and every row index the same
 * elements list by column position, so a column's element name is the same everywhere. Every line
 * written ends in CR LF.
 */
#include "exchange/XmlTableWriter.h"

#include "exchange/ExportNames.h"
#include "exchange/ExportText.h"
#include "exchange/ExportTextFile.h"
#include "exchange/MarkupEscape.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Names come back in column order, so elements.at(column) always belongs to table.column(column);
// ExportNames::unique is what keeps two fields that map to the same XML name apart.
QStringList elementNames(const ExportTable& table) {
    QStringList names;
    for (const ExportColumn& column : table.columns())
        names << ExportNames::xmlName(column.field);
    return ExportNames::unique(names, {});
}

// The schema's type of a column's values.
QString schemaType(ColumnType type) {
    // Text, Memo and Blob break out of the switch and reach the final return, as does any value
    // the switch does not list, so all of them are typed "text". For example, Identity gives
    // "whole", which the schema restricts to xs:long.
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return QStringLiteral("whole");
    case ColumnType::Float:
        return QStringLiteral("number");
    case ColumnType::Money:
        return QStringLiteral("money");
    case ColumnType::Boolean:
        return QStringLiteral("boolean");
    case ColumnType::DateTime:
        return QStringLiteral("datetime");
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    return QStringLiteral("text");
}

// columnTypes lists all ten type names as the allowed values of each column's type attribute.
// fields declares one nillable element per column, so a row holding xsi:nil validates. The single
// three-argument arg call fills %1, %2 and %3 in one pass, so a "%" inside the root name or the
// fields is not taken as a marker.
QString schema(const ExportTable& table, const QString& root, const QStringList& elements) {
    QString columnTypes;
    for (ColumnType type : {ColumnType::Text, ColumnType::Integer, ColumnType::SmallInt, ColumnType::Identity,
                            ColumnType::Float, ColumnType::Money, ColumnType::DateTime, ColumnType::Memo,
                            ColumnType::Boolean, ColumnType::Blob})
        columnTypes +=
            QStringLiteral("      <xs:enumeration value=\"%1\"/>\r\n").arg(ExportNames::typeName(type));
    QString fields;
    for (int column = 0; column < table.columnCount(); ++column)
        fields += QStringLiteral("              <xs:element name=\"%1\" type=\"%2\" nillable=\"true\"/>\r\n")
                      .arg(elements.at(column), schemaType(table.column(column).type));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
               "  <xs:element name=\"%1\">\r\n"
               "    <xs:complexType>\r\n"
               "      <xs:sequence>\r\n"
               "        <xs:element name=\"columns\">\r\n"
               "          <xs:complexType>\r\n"
               "            <xs:sequence>\r\n"
               "              <xs:element name=\"column\" minOccurs=\"0\" maxOccurs=\"unbounded\">\r\n"
               "                <xs:complexType>\r\n"
               "                  <xs:attribute name=\"name\" type=\"xs:NCName\" use=\"required\"/>\r\n"
               "                  <xs:attribute name=\"field\" type=\"xs:string\" use=\"required\"/>\r\n"
               "                  <xs:attribute name=\"title\" type=\"xs:string\" use=\"required\"/>\r\n"
               "                  <xs:attribute name=\"type\" type=\"columnType\" use=\"required\"/>\r\n"
               "                </xs:complexType>\r\n"
               "              </xs:element>\r\n"
               "            </xs:sequence>\r\n"
               "          </xs:complexType>\r\n"
               "        </xs:element>\r\n"
               "        <xs:element name=\"row\" minOccurs=\"0\" maxOccurs=\"unbounded\">\r\n"
               "          <xs:complexType>\r\n"
               "            <xs:sequence>\r\n"
               "%2"
               "            </xs:sequence>\r\n"
               "          </xs:complexType>\r\n"
               "        </xs:element>\r\n"
               "      </xs:sequence>\r\n"
               "    </xs:complexType>\r\n"
               "  </xs:element>\r\n"
               "  <xs:simpleType name=\"columnType\">\r\n"
               "    <xs:restriction base=\"xs:string\">\r\n"
               "%3"
               "    </xs:restriction>\r\n"
               "  </xs:simpleType>\r\n"
               "  <xs:simpleType name=\"text\">\r\n"
               "    <xs:restriction base=\"xs:string\"/>\r\n"
               "  </xs:simpleType>\r\n"
               "  <xs:simpleType name=\"whole\">\r\n"
               "    <xs:restriction base=\"xs:long\"/>\r\n"
               "  </xs:simpleType>\r\n"
               "  <xs:simpleType name=\"number\">\r\n"
               "    <xs:restriction base=\"xs:decimal\"/>\r\n"
               "  </xs:simpleType>\r\n"
               "  <xs:simpleType name=\"money\">\r\n"
               "    <xs:restriction base=\"xs:string\">\r\n"
               "      <xs:pattern value=\"-?[$][0-9]+\\.[0-9]{2}\"/>\r\n"
               "    </xs:restriction>\r\n"
               "  </xs:simpleType>\r\n"
               "  <xs:simpleType name=\"boolean\">\r\n"
               "    <xs:restriction base=\"xs:string\">\r\n"
               "      <xs:enumeration value=\"True\"/>\r\n"
               "      <xs:enumeration value=\"False\"/>\r\n"
               "    </xs:restriction>\r\n"
               "  </xs:simpleType>\r\n"
               "  <xs:simpleType name=\"dateText\">\r\n"
               "    <xs:restriction base=\"xs:string\">\r\n"
               "      <xs:pattern value=\"[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}( "
               "[0-9]{1,2}:[0-9]{2}:[0-9]{2})?\"/>\r\n"
               "    </xs:restriction>\r\n"
               "  </xs:simpleType>\r\n"
               "  <xs:complexType name=\"datetime\">\r\n"
               "    <xs:simpleContent>\r\n"
               "      <xs:extension base=\"dateText\">\r\n"
               "        <xs:attribute name=\"iso\" type=\"xs:dateTime\"/>\r\n"
               "      </xs:extension>\r\n"
               "    </xs:simpleContent>\r\n"
               "  </xs:complexType>\r\n"
               "</xs:schema>\r\n")
        .arg(root, fields, columnTypes);
}

// The schema location is a URI, so the file name is percent-encoded before it is escaped for the
// attribute; "my data.xsd" becomes "my%20data.xsd". Field and title may hold any text and are
// escaped. Element names come from elementNames and are inserted as they are.
QString head(const ExportTable& table, const QString& root, const QStringList& elements,
             const QString& schemaFile) {
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<%1 xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:noNamespaceSchemaLocation=\"%2\">\r\n  <columns>\r\n")
            .arg(root, MarkupEscape::xmlAttribute(QString::fromLatin1(QUrl::toPercentEncoding(schemaFile))));
    for (int column = 0; column < table.columnCount(); ++column) {
        const ExportColumn& c = table.column(column);
        xml += QStringLiteral("    <column name=\"%1\" field=\"%2\" title=\"%3\" type=\"%4\"/>\r\n")
                   .arg(elements.at(column), MarkupEscape::xmlAttribute(c.field),
                        MarkupEscape::xmlAttribute(c.title), ExportNames::typeName(c.type));
    }
    return xml + QStringLiteral("  </columns>\r\n");
}

// An invalid QVariant marks NULL and becomes an empty element with xsi:nil; the xsi prefix is
// declared on the root element by head. Any other value is turned into text by ExportText::of and
// escaped for element content. A DateTime value also gets its ISO form in the iso attribute.
QString row(const ExportTable& table, const QStringList& elements, int row) {
    QString xml = QStringLiteral("  <row>\r\n");
    for (int column = 0; column < table.columnCount(); ++column) {
        const QString& name = elements.at(column);
        const QVariant value = table.value(row, column);
        if (!value.isValid()) {
            xml += QStringLiteral("    <%1 xsi:nil=\"true\"/>\r\n").arg(name);
            continue;
        }
        const ColumnType type = table.column(column).type;
        const QString iso =
            type == ColumnType::DateTime
                ? QStringLiteral(" iso=\"%1\"").arg(ExportNames::isoDateTime(value.toDateTime()))
                : QString();
        xml += QStringLiteral("    <%1%2>%3</%1>\r\n")
                   .arg(name, iso, MarkupEscape::xmlText(ExportText::of(value, type)));
    }
    return xml + QStringLiteral("  </row>\r\n");
}

} // namespace

// completeBaseName drops only the last suffix, so "data.xml" gives "data.xsd". When the export
// itself ends in ".xsd", as "data.xsd" does, the plain swap would name the export file again, so
// "data.xsd.xsd" is used instead. The schema always lands in the export's own directory.
QString XmlTableWriter::schemaPathFor(const QString& path) {
    const QFileInfo file(path);
    QString name = file.completeBaseName() + QStringLiteral(".xsd");
    if (name == file.fileName())
        name = file.fileName() + QStringLiteral(".xsd");
    return file.dir().filePath(name);
}

// The schema is the one extra file that write creates beside path.
QStringList XmlTableWriter::companions(const QString& path) const {
    return {schemaPathFor(path)};
}

// The schema is written and closed before the XML file is touched, so a failure there returns
// false with no XML written. The head refers to the schema by its bare file name because both
// files share a directory. The row lambda captures table and elements by reference, so it can be
// used only while this call runs.
bool XmlTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                           const ExportRowProgress& progress, QString* error) const {
    const QString root = ExportNames::xmlName(options.tableName);
    const QStringList elements = elementNames(table);
    const QString schemaPath = schemaPathFor(path);
    ExportTextFile schemaFile(schemaPath);
    if (!schemaFile.open(error))
        return false;
    schemaFile << schema(table, root, elements);
    if (!schemaFile.close(error))
        return false;
    const TextTableParts parts{head(table, root, elements, QFileInfo(schemaPath).fileName()),
                               [&](int at) { return row(table, elements, at); },
                               QStringLiteral("</%1>\r\n").arg(root)};
    return writeTextTable(path, table, progress, parts, error);
}
