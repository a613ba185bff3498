#pragma once

#include "FuzzCheck.h"

#include "exchange/ExportTable.h"
#include "exchange/ImportSource.h"
#include "exchange/TableWriter.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// What the import harnesses share: reading a source while checking the promises every source
// makes, and the round trip of a table through one of our writers and back through the reader.
namespace SourceTables {

struct NumberedRows {
    QStringList titles;
    std::map<int, QStringList> rows; // by row number
};

// Reads the source, checking that the titles come first (row 0), rows are numbered upward from
// 1 and every row is as long as the titles. Nothing when the source said it cannot be read.
std::optional<NumberedRows> readChecked(ImportSource& source);

// A table of texts to write, its titles never empty.
struct TextTable {
    QStringList titles;
    std::vector<QStringList> rows;
};
TextTable tableFrom(FuzzInput& input, int maxTextBytes);

// How a format brings a written text back: `cell` turns a written text into the text read
// (characters the format cannot hold, blanks it pads with); titles come back as written, as
// the fields' names (c0, c1, ...), or in a form of the format's own, not compared.
struct Fidelity {
    std::function<QString(const QString&)> cell = [](const QString& text) { return text; };
    // What of a text read is compared (all of it, unless the format pads its texts).
    std::function<QString(const QString&)> compared = [](const QString& text) { return text; };
    enum class Titles { AsWritten, FieldNames, Unchecked } titles = Titles::AsWritten;
};

using SourceFor = std::function<std::unique_ptr<ImportSource>(const QString& path)>;

// Writes the table with the writer into a scratch file, reads it back with the source and
// checks that the import holds what was written, as the fidelity says.
void roundTrip(const TextTable& table, const TableWriter& writer, const ExportOptions& options,
               const QString& fileName, const SourceFor& source, const Fidelity& fidelity);

// One input of a table format's harness: a first byte 0x01 makes the rest a table written by our
// writer and read back, anything else is read as a file of the format.
int fuzzOneInput(const std::uint8_t* data, std::size_t size, const std::function<void(FuzzInput&)>& roundTrip,
                 const std::function<void(const QByteArray&)>& readAnyBytes);

} // namespace SourceTables
