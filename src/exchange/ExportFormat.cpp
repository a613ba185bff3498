#include "exchange/ExportFormat.h"

#include <algorithm>
#include <stdexcept>

const std::vector<ExportFormatInfo>& exportFormats() {
    using F = ExportFileFormat;
    static const std::vector<ExportFormatInfo> formats{
        {F::Paradox, QStringLiteral("Paradox table (*.db)"), QStringLiteral("db")},
        {F::DBase, QStringLiteral("dBase table (*.dbf)"), QStringLiteral("dbf")},
        {F::Text, QStringLiteral("Text file (*.csv, *.txt)"), QStringLiteral("csv")},
        {F::Html, QStringLiteral("HTML page (*.html)"), QStringLiteral("html")},
        {F::Excel, QStringLiteral("Excel workbook (*.xlsx)"), QStringLiteral("xlsx")},
        {F::ExcelOpened, QStringLiteral("Excel workbook, opened in the spreadsheet program"),
         QStringLiteral("xlsx")},
        {F::Word, QStringLiteral("Word document (*.docx)"), QStringLiteral("docx")},
        {F::Sylk, QStringLiteral("SYLK file (*.slk)"), QStringLiteral("slk")},
        {F::Dif, QStringLiteral("DIF file (*.dif)"), QStringLiteral("dif")},
        {F::Lotus, QStringLiteral("Lotus 1-2-3 worksheet (*.wk1)"), QStringLiteral("wk1")},
        {F::Quattro, QStringLiteral("Quattro Pro worksheet (*.wq1)"), QStringLiteral("wq1")},
        {F::SqlScript, QStringLiteral("SQL script (*.sql)"), QStringLiteral("sql")},
        {F::Xml, QStringLiteral("XML file (*.xml)"), QStringLiteral("xml")},
        {F::Clipboard, QStringLiteral("Clipboard"), QString()},
        {F::Rtf, QStringLiteral("Rich text document (*.rtf)"), QStringLiteral("rtf")},
        {F::Spss, QStringLiteral("SPSS data file (*.sav)"), QStringLiteral("sav")},
        {F::Pdf, QStringLiteral("PDF file (*.pdf)"), QStringLiteral("pdf")},
        {F::Ldif, QStringLiteral("LDIF file (*.ldif)"), QStringLiteral("ldif")},
        {F::OpenDocumentSpreadsheet, QStringLiteral("OpenDocument spreadsheet (*.ods)"),
         QStringLiteral("ods")},
        {F::Json, QStringLiteral("JSON file (*.json)"), QStringLiteral("json")},
    };
    return formats;
}

const ExportFormatInfo& exportFormatInfo(ExportFileFormat format) {
    const auto& all = exportFormats();
    const auto found =
        std::find_if(all.begin(), all.end(), [format](const auto& info) { return info.format == format; });
    if (found == all.end())
        throw std::out_of_range("unknown export format");
    return *found;
}
