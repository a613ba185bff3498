#pragma once

#include "exchange/TableWriter.h"

// An XML file in UTF-8 with an XML Schema beside it (same name, ".xsd") that describes it, named
// in the root's xsi:noNamespaceSchemaLocation:
//
//   <dbo>                                   the table's name, made a valid XML name
//     <columns>
//       <column name="Code" field="Code" title="Code" type="text"/>   one per column
//     </columns>
//     <row>                                 one per row, every column in order
//       <Code>R1</Code>                     element named by the column's name attribute
//       <Count xsi:nil="true"/>             NULL
//       <Started iso="2024-03-07T00:00:00">3/7/2024</Started>
//     </row>
//   </dbo>
//
// Element names come from the field names: characters an XML name cannot hold become '_' and
// names are made unique ("Name_2"). Values are in the fixed text of the text formats, numbers
// without thousands separators; dates also carry their ISO 8601 form in the iso attribute. The
// schema types whole numbers as xs:long, numbers as xs:decimal, money as "$" and two decimals,
// Booleans as True or False.
class XmlTableWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Xml; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
    QStringList companions(const QString& path) const override;

    static QString schemaPathFor(const QString& path);
};
