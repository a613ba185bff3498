/*
 * Builds the fixed table of import formats once and answers lookups in it, by enum value or by the
 * stable key that saved choices carry. importFormats keeps the table in a function-local static
 * vector, so every caller shares the same entries, and the references and pointers handed out stay
 * valid for the rest of the program. importFormatInfo throws std::out_of_range for a value the
 * table lacks, while importFormatOfKey returns null instead, since keys come from saved text.
 */
#include "exchange/ImportFormat.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>

namespace {

// Every name in the table is translated under the "ImportFormat" context.
QString tr(const char* text) {
    return QCoreApplication::translate("ImportFormat", text);
}

} // namespace

const std::vector<ImportFormatInfo>& importFormats() {
    using F = ImportFileFormat;
    // Turns the suffix literals into a QStringList while the table is first built.
    const auto list = [](std::initializer_list<const char*> suffixes) {
        QStringList all;
        for (const char* suffix : suffixes)
            all << QString::fromLatin1(suffix);
        return all;
    };
    // Built on the first call only, so the names carry the translation in effect at that moment.
    // Entries follow the enum's order, and the Database entry has no suffixes because it reads no
    // file.
    static const std::vector<ImportFormatInfo> formats{
        {F::Paradox, QStringLiteral("paradox"), tr("Paradox table (*.db)"), list({"db"}), {}, true},
        {F::DBase, QStringLiteral("dbase"), tr("dBase table (*.dbf)"), list({"dbf"}), {}, true},
        {F::Text,
         QStringLiteral("text"),
         tr("Text file (*.csv *.txt)"),
         list({"csv", "txt", "tab", "asc"}),
         {},
         false},
        {F::Html, QStringLiteral("html"), tr("HTML page (*.html *.htm)"), list({"html", "htm"}), tr("Table"),
         false},
        {F::Xlsx, QStringLiteral("xlsx"), tr("Excel workbook (*.xlsx)"), list({"xlsx"}), tr("Sheet"), false},
        {F::Xls, QStringLiteral("xls"), tr("Excel 97-2003 workbook (*.xls)"), list({"xls"}), tr("Sheet"),
         false},
        {F::Ods, QStringLiteral("ods"), tr("OpenDocument spreadsheet (*.ods)"), list({"ods"}), tr("Sheet"),
         false},
        {F::Lotus, QStringLiteral("wk1"), tr("Lotus 1-2-3 worksheet (*.wk1)"), list({"wk1"}), {}, false},
        {F::Quattro, QStringLiteral("wq1"), tr("Quattro Pro worksheet (*.wq1)"), list({"wq1"}), {}, false},
        {F::Xml, QStringLiteral("xml"), tr("XML file (*.xml)"), list({"xml"}), tr("Row element"), true},
        {F::Access, QStringLiteral("access"), tr("Access database (*.mdb *.accdb)"), list({"mdb", "accdb"}),
         tr("Table"), true},
        {F::Word, QStringLiteral("docx"), tr("Word document (*.docx)"), list({"docx"}), tr("Table"), false},
        {F::Database,
         QStringLiteral("database"),
         tr("Another database (SQLite, PostgreSQL, ODBC)"),
         {},
         tr("Table"),
         true},
    };
    return formats;
}

const ImportFormatInfo& importFormatInfo(ImportFileFormat format) {
    const auto& all = importFormats();
    // A linear search over the thirteen entries.
    const auto found =
        std::find_if(all.begin(), all.end(), [format](const auto& info) { return info.format == format; });
    if (found == all.end())
        throw std::out_of_range("unknown import format");
    return *found;
}

// Keys are compared exactly, case included; an unknown or empty key gives null.
const ImportFormatInfo* importFormatOfKey(const QString& key) {
    for (const ImportFormatInfo& info : importFormats())
        if (info.key == key)
            return &info;
    return nullptr;
}
