#include "exchange/DelimitedTextWriter.h"
#include "exchange/DocxTableWriter.h"
#include "exchange/HtmlTableWriter.h"
#include "exchange/JsonTableWriter.h"
#include "exchange/LdifWriter.h"
#include "exchange/OdsTableWriter.h"
#include "exchange/PdfTableWriter.h"
#include "exchange/RtfTableWriter.h"
#include "exchange/SqlScriptWriter.h"
#include "exchange/TableWriter.h"
#include "exchange/XlsxTableWriter.h"
#include "exchange/XmlTableWriter.h"

// One line per format as its writer comes; a format without a writer yet gives null.
std::unique_ptr<TableWriter> tableWriterFor(ExportFileFormat format) {
    switch (format) {
    case ExportFileFormat::Text:
        return std::make_unique<DelimitedTextWriter>();
    case ExportFileFormat::Html:
        return std::make_unique<HtmlTableWriter>();
    case ExportFileFormat::Excel:
    case ExportFileFormat::ExcelOpened:
        return std::make_unique<XlsxTableWriter>(format);
    case ExportFileFormat::Word:
        return std::make_unique<DocxTableWriter>();
    case ExportFileFormat::SqlScript:
        return std::make_unique<SqlScriptWriter>();
    case ExportFileFormat::Xml:
        return std::make_unique<XmlTableWriter>();
    case ExportFileFormat::Rtf:
        return std::make_unique<RtfTableWriter>();
    case ExportFileFormat::Pdf:
        return std::make_unique<PdfTableWriter>();
    case ExportFileFormat::Ldif:
        return std::make_unique<LdifWriter>();
    case ExportFileFormat::OpenDocumentSpreadsheet:
        return std::make_unique<OdsTableWriter>();
    case ExportFileFormat::Json:
        return std::make_unique<JsonTableWriter>();
    default:
        return nullptr;
    }
}
