/*
 * Holds the single list of export formats, each with the name the wizard shows and its file
 * suffix, and finds a format's entry in it.
 */
#include "exchange/ExportFormat.h"

#include <algorithm>
#include <stdexcept>

const std::vector<ExportFormatInfo>& exportFormats() {
    using F = ExportFileFormat;
    // Built once on the first call and shared by every caller. The order here is the wizard's
    // order, and the names double as the keys saved choices store. QT_TR_NOOP only marks a name
    // for translation, so the stored text stays untranslated.
    static const std::vector<ExportFormatInfo> formats{
        {F::Paradox, QT_TR_NOOP("Paradox table (*.db)"), QStringLiteral("db")},
        {F::DBase, QT_TR_NOOP("dBase table (*.dbf)"), QStringLiteral("dbf")},
        {F::Text, QT_TR_NOOP("Text file (*.csv, *.txt)"), QStringLiteral("csv")},
        {F::Html, QT_TR_NOOP("HTML page (*.html)"), QStringLiteral("html")},
        {F::Excel, QT_TR_NOOP("Excel workbook (*.xlsx)"), QStringLiteral("xlsx")},
        {F::ExcelOpened, QT_TR_NOOP("Excel workbook, opened in the spreadsheet program"),
         QStringLiteral("xlsx")},
        {F::Word, QT_TR_NOOP("Word document (*.docx)"), QStringLiteral("docx")},
        {F::Sylk, QT_TR_NOOP("SYLK file (*.slk)"), QStringLiteral("slk")},
        {F::Dif, QT_TR_NOOP("DIF file (*.dif)"), QStringLiteral("dif")},
        {F::Lotus, QT_TR_NOOP("Lotus 1-2-3 worksheet (*.wk1)"), QStringLiteral("wk1")},
        {F::Quattro, QT_TR_NOOP("Quattro Pro worksheet (*.wq1)"), QStringLiteral("wq1")},
        {F::SqlScript, QT_TR_NOOP("SQL script (*.sql)"), QStringLiteral("sql")},
        {F::Xml, QT_TR_NOOP("XML file (*.xml)"), QStringLiteral("xml")},
        {F::Clipboard, QT_TR_NOOP("Clipboard"), QString()},
        {F::Rtf, QT_TR_NOOP("Rich text document (*.rtf)"), QStringLiteral("rtf")},
        {F::Spss, QT_TR_NOOP("SPSS data file (*.sav)"), QStringLiteral("sav")},
        {F::Pdf, QT_TR_NOOP("PDF file (*.pdf)"), QStringLiteral("pdf")},
        {F::Ldif, QT_TR_NOOP("LDIF file (*.ldif)"), QStringLiteral("ldif")},
        {F::OpenDocumentSpreadsheet, QT_TR_NOOP("OpenDocument spreadsheet (*.ods)"), QStringLiteral("ods")},
        {F::Json, QT_TR_NOOP("JSON file (*.json)"), QStringLiteral("json")},
    };
    return formats;
}

// A linear search; a format missing from the list throws std::out_of_range rather than returning a
// default.
const ExportFormatInfo& exportFormatInfo(ExportFileFormat format) {
    const auto& all = exportFormats();
    const auto found =
        std::find_if(all.begin(), all.end(), [format](const auto& info) { return info.format == format; });
    if (found == all.end())
        throw std::out_of_range("unknown export format");
    return *found;
}
