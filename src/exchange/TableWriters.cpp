/*
 * Turns an export format into a newly made writer, which the caller owns through the unique_ptr.
 * Each format in the switch has its own writer class, except for two cases. Excel and ExcelOpened
 * share one writer that is told which of the two it serves. The clipboard has no writer, so
 * callers must be ready for a null result.
 */
#include "exchange/DbfWriter.h"
#include "exchange/DelimitedTextWriter.h"
#include "exchange/DifWriter.h"
#include "exchange/DocxTableWriter.h"
#include "exchange/HtmlTableWriter.h"
#include "exchange/JsonTableWriter.h"
#include "exchange/LdifWriter.h"
#include "exchange/OdsTableWriter.h"
#include "exchange/ParadoxWriter.h"
#include "exchange/PdfTableWriter.h"
#include "exchange/RtfTableWriter.h"
#include "exchange/SpssWriter.h"
#include "exchange/SqlScriptWriter.h"
#include "exchange/SylkWriter.h"
#include "exchange/TableWriter.h"
#include "exchange/Wk1Writer.h"
#include "exchange/Wq1Writer.h"
#include "exchange/XlsxTableWriter.h"
#include "exchange/XmlTableWriter.h"

// The writer of each format in the wizard's list; the clipboard has none (see clipboardText).
std::unique_ptr<TableWriter> tableWriterFor(ExportFileFormat format) {
    switch (format) {
    case ExportFileFormat::Paradox:
        return std::make_unique<ParadoxWriter>();
    case ExportFileFormat::DBase:
        return std::make_unique<DbfWriter>();
    case ExportFileFormat::Text:
        return std::make_unique<DelimitedTextWriter>();
    case ExportFileFormat::Html:
        return std::make_unique<HtmlTableWriter>();
    case ExportFileFormat::Excel:
    case ExportFileFormat::ExcelOpened:
        // The format is passed on so that one writer class can report either Excel format as its
        // own.
        return std::make_unique<XlsxTableWriter>(format);
    case ExportFileFormat::Word:
        return std::make_unique<DocxTableWriter>();
    case ExportFileFormat::Sylk:
        return std::make_unique<SylkWriter>();
    case ExportFileFormat::Dif:
        return std::make_unique<DifWriter>();
    case ExportFileFormat::Lotus:
        return std::make_unique<Wk1Writer>();
    case ExportFileFormat::Quattro:
        return std::make_unique<Wq1Writer>();
    case ExportFileFormat::SqlScript:
        return std::make_unique<SqlScriptWriter>();
    case ExportFileFormat::Xml:
        return std::make_unique<XmlTableWriter>();
    case ExportFileFormat::Clipboard:
        // Clipboard export goes through the text functions, not through a writer.
        return nullptr;
    case ExportFileFormat::Rtf:
        return std::make_unique<RtfTableWriter>();
    case ExportFileFormat::Spss:
        return std::make_unique<SpssWriter>();
    case ExportFileFormat::Pdf:
        return std::make_unique<PdfTableWriter>();
    case ExportFileFormat::Ldif:
        return std::make_unique<LdifWriter>();
    case ExportFileFormat::OpenDocumentSpreadsheet:
        return std::make_unique<OdsTableWriter>();
    case ExportFileFormat::Json:
        return std::make_unique<JsonTableWriter>();
    }
    // Every case above returns, so only a value that no case names gets here; it is given no
    // writer, as the clipboard is.
    return nullptr;
}
