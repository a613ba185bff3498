/*
 * Checks import sources for the promises the harnesses rely on and drives the write-then-read
 * round trip. tableFrom builds a text table from fuzz bytes; roundTrip writes it through a
 * TableWriter to a scratch path, reads it back through the given source with readChecked, and
 * compares the result with expectedImport, which applies the format's Fidelity to what was
 * written. fuzzOneInput chooses between that round trip and reading arbitrary bytes by the input's
 * first byte.
 */
#include "SourceTables.h"

#include "ScratchFiles.h"

#include <QFile>
#include <algorithm>

namespace SourceTables {

namespace {

QString rowText(const QStringList& cells) {
    return QLatin1Char('[') + cells.join(QStringLiteral("|")) + QLatin1Char(']');
}

// Each title becomes a text column with field name c0, c1, ... and the cells go in as text values
// in the same order.
ExportTable exportTableOf(const TextTable& table) {
    std::vector<ResultStore::Column> columns;
    std::vector<ExportColumn> exportColumns;
    for (qsizetype i = 0; i < table.titles.size(); ++i) {
        const QString field = QStringLiteral("c%1").arg(i);
        columns.push_back({field, ResultStore::Kind::Text});
        exportColumns.push_back({field, table.titles.at(i), ColumnType::Text, 0});
    }
    auto rows = std::make_shared<ResultStore>(columns);
    for (const QStringList& row : table.rows)
        rows->appendRow(std::vector<QVariant>(row.begin(), row.end()));
    return ExportTable(rows, exportColumns);
}

// Derives what a correct reader should return: titles as field names or passed through
// fidelity.cell, a blank title replaced by numberedColumnTitle of its 1-based position (a blank
// third title expects numberedColumnTitle(3)), and rows keyed from 1.
NumberedRows expectedImport(const TextTable& table, const Fidelity& fidelity) {
    NumberedRows expected;
    for (qsizetype i = 0; i < table.titles.size(); ++i) {
        QString title = fidelity.titles == Fidelity::Titles::FieldNames ? QStringLiteral("c%1").arg(i)
                                                                        : fidelity.cell(table.titles.at(i));
        if (title.trimmed().isEmpty())
            title = numberedColumnTitle(int(i) + 1);
        expected.titles << title;
    }
    for (size_t row = 0; row < table.rows.size(); ++row) {
        QStringList cells;
        for (const QString& text : table.rows[row])
            cells << fidelity.cell(text);
        // A row with nothing in it is passed over, but keeps its number.
        if (std::any_of(cells.begin(), cells.end(), [](const QString& cell) { return !cell.isEmpty(); }))
            expected.rows[int(row) + 1] = cells;
    }
    return expected;
}

} // namespace

std::optional<NumberedRows> readChecked(ImportSource& source) {
    NumberedRows read;
    bool titlesSeen = false;
    // Starting at 0 means the first data row must be numbered 1 or higher.
    int lastRow = 0;
    // Each call is checked as it arrives, so a failure stops at the offending row; returning true
    // always lets the source go on.
    const auto take = [&](int rowNumber, const QStringList& cells) {
        if (!titlesSeen) {
            FUZZ_CHECK(rowNumber == 0,
                       QStringLiteral("the first call is row %1, not the titles").arg(rowNumber));
            titlesSeen = true;
            read.titles = cells;
            return true;
        }
        FUZZ_CHECK(rowNumber > lastRow, QStringLiteral("row %1 after row %2").arg(rowNumber).arg(lastRow));
        FUZZ_CHECK(cells.size() == read.titles.size(), QStringLiteral("row %1 has %2 cells for %3 titles")
                                                           .arg(rowNumber)
                                                           .arg(cells.size())
                                                           .arg(read.titles.size()));
        lastRow = rowNumber;
        // A row with nothing in it imports nothing; readers may pass it over or not.
        if (std::any_of(cells.begin(), cells.end(), [](const QString& cell) { return !cell.isEmpty(); }))
            read.rows[rowNumber] = cells;
        return true;
    };
    QString error;
    if (!source.read(take, &error)) {
        // A failed read is accepted for arbitrary bytes, but it must carry a reason.
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a failed read without a reason"));
        return std::nullopt;
    }
    return read;
}

// Columns 1 to 4 and rows 0 to 5 come from the input; once the input runs out, titles are just "T"
// and cells are empty.
TextTable tableFrom(FuzzInput& input, int maxTextBytes) {
    TextTable table;
    const int columns = 1 + input.below(4);
    // Titles are the columns' display names, never empty.
    for (int i = 0; i < columns; ++i)
        table.titles << QLatin1Char('T') + input.text(maxTextBytes);
    const int rows = input.below(6);
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        for (int i = 0; i < columns; ++i)
            cells << input.text(maxTextBytes);
        table.rows.push_back(cells);
    }
    return table;
}

void roundTrip(const TextTable& table, const TableWriter& writer, const ExportOptions& options,
               const QString& fileName, const SourceFor& source, const Fidelity& fidelity) {
    const QString path = ScratchFiles::path(fileName);
    QString error;
    FUZZ_CHECK(writer.write(exportTableOf(table), options, path, {}, &error),
               QStringLiteral("writing failed: ") + error);
    const std::unique_ptr<ImportSource> reader = source(path);
    const std::optional<NumberedRows> read = readChecked(*reader);
    FUZZ_CHECK(read.has_value(), QStringLiteral("what we wrote cannot be read back"));
    const NumberedRows expected = expectedImport(table, fidelity);
    // With Unchecked titles only their count is compared.
    if (fidelity.titles == Fidelity::Titles::Unchecked)
        FUZZ_CHECK(
            read->titles.size() == expected.titles.size(),
            QStringLiteral("titles %1, written %2").arg(rowText(read->titles), rowText(expected.titles)));
    else
        FUZZ_CHECK(
            read->titles == expected.titles,
            QStringLiteral("titles %1, written %2").arg(rowText(read->titles), rowText(expected.titles)));
    // Every expected row must come back under its number with equal cells after compared; the size
    // check afterwards then catches extra non-empty rows the reader produced.
    for (const auto& [number, cells] : expected.rows) {
        const auto found = read->rows.find(number);
        FUZZ_CHECK(found != read->rows.end(),
                   QStringLiteral("row %1 %2 did not come back").arg(number).arg(rowText(cells)));
        QStringList readCells;
        for (const QString& cell : found->second)
            readCells << fidelity.compared(cell);
        FUZZ_CHECK(
            readCells == cells,
            QStringLiteral("row %1 read %2, written %3").arg(number).arg(rowText(readCells), rowText(cells)));
    }
    FUZZ_CHECK(read->rows.size() == expected.rows.size(),
               QStringLiteral("%1 rows read, %2 written").arg(read->rows.size()).arg(expected.rows.size()));
    // Files the writer puts beside the table are removed so a later input does not find them.
    for (const QString& companion : writer.companions(path))
        QFile::remove(companion);
}

int fuzzOneInput(const std::uint8_t* data, std::size_t size, const std::function<void(FuzzInput&)>& roundTrip,
                 const std::function<void(const QByteArray&)>& readAnyBytes) {
    FuzzInput input(data, size);
    // A first byte 0x01 is consumed and selects the round trip; an empty input or any other first
    // byte sends all bytes, that one included, to readAnyBytes.
    if (size > 0 && data[0] == 0x01) {
        input.byte();
        roundTrip(input);
    } else {
        readAnyBytes(input.rest());
    }
    return 0;
}

} // namespace SourceTables
