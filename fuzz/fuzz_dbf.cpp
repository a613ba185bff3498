// dBase tables: any bytes read as a .dbf table, with the bytes after a line "--memo--" as the
// memo file beside it; and (first byte 0x01) a table written by our writer and read back.
#include "FuzzCheck.h"
#include "ScratchFiles.h"
#include "SourceTables.h"

#include "exchange/CodePage.h"
#include "exchange/DbfSource.h"
#include "exchange/DbfWriter.h"

namespace {

void readAnyBytes(const QByteArray& bytes) {
    static const QByteArray memoMark = QByteArrayLiteral("\n--memo--\n");
    const qsizetype mark = bytes.indexOf(memoMark);
    const QString path = ScratchFiles::write(QStringLiteral("any.dbf"), mark < 0 ? bytes : bytes.left(mark));
    if (mark < 0)
        ScratchFiles::remove(QStringLiteral("any.dbt"));
    else
        ScratchFiles::write(QStringLiteral("any.dbt"), bytes.mid(mark + memoMark.size()));
    DbfSource source(path, int(bytes.size() % 3));
    SourceTables::readChecked(source);
}

void roundTrip(FuzzInput& input) {
    // Long enough for a text to become a memo now and then.
    const SourceTables::TextTable table = SourceTables::tableFrom(input, 300);
    ExportOptions options;
    options.encoding = TextEncoding::Windows1252;
    SourceTables::Fidelity fidelity;
    // dBase pads texts with blanks (some programs with NULs), so trailing ones are not compared;
    // the byte that ends a memo stands as a blank in one, so it is compared as a blank.
    const auto compared = [](QString text) {
        text.replace(QChar(0x1A), QLatin1Char(' '));
        while (text.endsWith(QLatin1Char(' ')) || text.endsWith(QChar(0)))
            text.chop(1);
        return text;
    };
    // Windows-1252 writes what it lacks as '?'.
    fidelity.cell = [compared](const QString& text) {
        return compared(CodePage::fromWindows1252(CodePage::windows1252(text)));
    };
    fidelity.compared = compared;
    // Field names are the titles cut to ten characters and made unique.
    fidelity.titles = SourceTables::Fidelity::Titles::Unchecked;
    SourceTables::roundTrip(
        table, DbfWriter(), options, QStringLiteral("table.dbf"),
        [](const QString& path) { return std::make_unique<DbfSource>(path, 0); }, fidelity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return SourceTables::fuzzOneInput(data, size, roundTrip, readAnyBytes);
}
