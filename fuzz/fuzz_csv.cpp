// Delimited text: any bytes read as a file, with the delimiter and encoding the reader detects;
// and (first byte 0x01) a table written by our writer and read back, cell for cell.
#include "FuzzCheck.h"
#include "SourceTables.h"

#include "exchange/DelimitedTextReader.h"
#include "exchange/DelimitedTextWriter.h"

#include <QBuffer>

namespace {

// The source over bytes in memory, so the raw case needs no file.
class BytesSource : public ImportSource {
public:
    BytesSource(QByteArray bytes, const DelimitedTextOptions& options)
        : bytes_(std::move(bytes)), options_(options) {}
    bool read(const SourceRowHandler& row, QString* error) override {
        QBuffer buffer(&bytes_);
        buffer.open(QIODevice::ReadOnly);
        return DelimitedTextReader::read(buffer, options_, row, error);
    }

private:
    QByteArray bytes_;
    DelimitedTextOptions options_;
};

void readAnyBytes(const QByteArray& bytes) {
    DelimitedTextOptions options = DelimitedTextReader::detect(bytes.left(64 * 1024));
    // The choices the wizard offers besides what is detected, taken from the input's size.
    options.headerRow = bytes.size() % 2 == 0;
    options.skipRows = int(bytes.size() / 2 % 3);
    if (bytes.size() % 7 == 0)
        options.quote = QChar();
    BytesSource source(bytes, options);
    SourceTables::readChecked(source);
}

void roundTrip(FuzzInput& input) {
    static const QChar delimiters[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t'),
                                       QLatin1Char('|')};
    ExportOptions options;
    options.delimiter = delimiters[input.below(4)];
    options.byteOrderMark = input.below(2) == 0;
    const SourceTables::TextTable table = SourceTables::tableFrom(input, 40);
    DelimitedTextOptions readOptions;
    readOptions.delimiter = options.delimiter;
    SourceTables::roundTrip(
        table, DelimitedTextWriter(), options, QStringLiteral("table.csv"),
        [&](const QString& path) { return std::make_unique<DelimitedTextSource>(path, readOptions); }, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return SourceTables::fuzzOneInput(data, size, roundTrip, readAnyBytes);
}
