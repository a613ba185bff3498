// Excel workbooks: any bytes read as an .xlsx file (its sheet names, then its first sheet); and
// (first byte 0x01) a table written by our writer and read back, cell for cell.
#include "FuzzCheck.h"
#include "ScratchFiles.h"
#include "SourceTables.h"

#include "exchange/XlsxSource.h"
#include "exchange/XlsxTableWriter.h"

namespace {

void readAnyBytes(const QByteArray& bytes) {
    const QString path = ScratchFiles::write(QStringLiteral("any.xlsx"), bytes);
    QString error;
    const std::optional<QStringList> sheets = XlsxSource::sheetNames(path, &error);
    FUZZ_CHECK(sheets || !error.isEmpty(), QStringLiteral("no sheet names and no reason"));
    const RecordLayout layout{bytes.size() % 2 == 0, int(bytes.size() / 2 % 3)};
    XlsxSource first(path, {}, layout);
    SourceTables::readChecked(first);
    if (sheets && sheets->size() > 1) {
        XlsxSource last(path, sheets->last(), layout);
        SourceTables::readChecked(last);
    }
}

void roundTrip(FuzzInput& input) {
    const SourceTables::TextTable table = SourceTables::tableFrom(input, 40);
    SourceTables::Fidelity fidelity;
    // No workbook holds a NUL; the writer leaves it out.
    fidelity.cell = [](const QString& text) { return QString(text).remove(QChar(0)); };
    SourceTables::roundTrip(
        table, XlsxTableWriter(), ExportOptions(), QStringLiteral("table.xlsx"),
        [](const QString& path) { return std::make_unique<XlsxSource>(path, QString(), RecordLayout{}); },
        fidelity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return SourceTables::fuzzOneInput(data, size, roundTrip, readAnyBytes);
}
