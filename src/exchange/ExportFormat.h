#pragma once

#include <QString>
#include <vector>

// The file formats a search result can be exported to, in the order the export wizard offers
// them. Microsoft Access tables are not among them: nothing on this platform writes them.
enum class ExportFileFormat {
    Paradox,
    DBase,
    Text,
    Html,
    Excel,
    ExcelOpened, // the workbook, opened at once in the desktop's spreadsheet program
    Word,
    Sylk,
    Dif,
    Lotus,
    Quattro,
    SqlScript,
    Xml,
    Clipboard,
    Rtf,
    Spss,
    Pdf,
    Ldif,
    OpenDocumentSpreadsheet,
    Json,
};

struct ExportFormatInfo {
    ExportFileFormat format;
    QString name;   // as the wizard lists it: "Paradox table (*.db)"
    QString suffix; // of the file written, without the dot; empty for the clipboard
};

// Every format, in the wizard's order.
const std::vector<ExportFormatInfo>& exportFormats();
const ExportFormatInfo& exportFormatInfo(ExportFileFormat format);
