#include "exchange/DocxTableWriter.h"
#include "exchange/OdsTableWriter.h"
#include "exchange/RtfTableWriter.h"
#include "exchange/TableWriter.h"
#include "exchange/XlsxTableWriter.h"

// One line per format as its writer comes; a format without a writer yet gives null.
std::unique_ptr<TableWriter> tableWriterFor(ExportFileFormat format) {
    switch (format) {
    case ExportFileFormat::Excel:
    case ExportFileFormat::ExcelOpened:
        return std::make_unique<XlsxTableWriter>(format);
    case ExportFileFormat::Word:
        return std::make_unique<DocxTableWriter>();
    case ExportFileFormat::Rtf:
        return std::make_unique<RtfTableWriter>();
    case ExportFileFormat::OpenDocumentSpreadsheet:
        return std::make_unique<OdsTableWriter>();
    default:
        return nullptr;
    }
}
