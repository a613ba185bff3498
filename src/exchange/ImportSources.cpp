/*
 * Maps the chosen format to the reader that handles it, and to the calls that list a file's parts
 * or preview a text file's lines. open builds a new reader from the choices; each format takes
 * only the options it uses, so the dBase, Paradox, Access and database readers get the skip count
 * without the title-row choice, and XML gets neither. parts asks the format's reader for its
 * sheet, table or row-element names, from which the person fills ImportSourceChoices::part.
 * textLines does not look at the format and reads the path as plain text.
 */
#include "exchange/ImportSources.h"

#include "exchange/AccessSource.h"
#include "exchange/DatabaseSource.h"
#include "exchange/DbfSource.h"
#include "exchange/DelimitedTextReader.h"
#include "exchange/DocxTableSource.h"
#include "exchange/FixedWidthTextSource.h"
#include "exchange/HtmlTableSource.h"
#include "exchange/LotusWorksheetSource.h"
#include "exchange/OdsSource.h"
#include "exchange/ParadoxSource.h"
#include "exchange/XlsSource.h"
#include "exchange/XlsxSource.h"
#include "exchange/XmlSource.h"

#include <stdexcept>

namespace ImportSources {

std::unique_ptr<ImportSource> open(const ImportSourceChoices& choices) {
    using F = ImportFileFormat;
    switch (choices.format) {
    case F::Text:
        // Fixed-width and delimited text share the Text format; this flag picks the reader, and
        // only the delimited one uses the delimiter and quote.
        if (choices.fixedWidth)
            return std::make_unique<FixedWidthTextSource>(
                choices.path, FixedWidthTextOptions{choices.columnStarts, choices.encoding, choices.layout});
        return std::make_unique<DelimitedTextSource>(choices.path, choices.delimitedText());
    case F::Html:
        return std::make_unique<HtmlTableSource>(choices.path, choices.part, choices.layout);
    case F::Xml:
        return std::make_unique<XmlSource>(choices.path, choices.part);
    case F::DBase:
        return std::make_unique<DbfSource>(choices.path, choices.layout.skipRows);
    case F::Paradox:
        return std::make_unique<ParadoxSource>(choices.path, choices.layout.skipRows);
    case F::Access:
        return std::make_unique<AccessSource>(choices.path, choices.part, choices.layout.skipRows);
    case F::Database:
        return std::make_unique<DatabaseSource>(choices.database, choices.part, choices.layout.skipRows);
    case F::Xlsx:
        return std::make_unique<XlsxSource>(choices.path, choices.part, choices.layout);
    case F::Xls:
        return std::make_unique<XlsSource>(choices.path, choices.part, choices.layout);
    case F::Ods:
        return std::make_unique<OdsSource>(choices.path, choices.part, choices.layout);
    case F::Lotus:
    // Lotus and Quattro worksheets go to the same reader.
    case F::Quattro:
        return std::make_unique<LotusWorksheetSource>(choices.path, choices.layout);
    case F::Word:
        return std::make_unique<DocxTableSource>(choices.path, choices.part, choices.layout);
    }
    // Reached only for a value outside the enum's members, since each member returns above.
    throw std::out_of_range("unknown import format");
}

QStringList parts(const ImportSourceChoices& choices, QString* error) {
    using F = ImportFileFormat;
    std::optional<QStringList> names;
    // The spreadsheet and Word listings land in names; HTML and XML return at once from their own
    // optionals; Access and another database give a list directly. Text, dBase, Paradox, Lotus and
    // Quattro fall to default and get an empty list with error left as it was.
    switch (choices.format) {
    case F::Xlsx:
        names = XlsxSource::sheetNames(choices.path, error);
        break;
    case F::Xls:
        names = XlsSource::sheetNames(choices.path, error);
        break;
    case F::Ods:
        names = OdsSource::tableNames(choices.path, error);
        break;
    case F::Word:
        names = DocxTableSource::tableNames(choices.path, error);
        break;
    case F::Html:
        return HtmlTableSource::tables(choices.path, error).value_or(QStringList());
    case F::Xml:
        return XmlSource::rowElements(choices.path, error).value_or(QStringList());
    case F::Access:
        return AccessSource::tables(choices.path, error);
    case F::Database:
        return DatabaseSource::tables(choices.database, error);
    default:
        return {};
    }
    // A listing that failed leaves names empty, so the caller gets an empty list and finds the
    // reason in error.
    return names.value_or(QStringList());
}

std::optional<QStringList> textLines(const ImportSourceChoices& choices, int count, QString* error) {
    // Uses only the path and the encoding from the choices.
    return FixedWidthTextSource::firstLines(choices.path, choices.encoding, count, error);
}

} // namespace ImportSources
