// XML files: any bytes read as our own export and by the element that repeats most (and by
// the input's first element name); and (first byte 0x01) a table written by our writer and
// read back, cell for cell.
#include "FuzzCheck.h"
#include "ScratchFiles.h"
#include "SourceTables.h"

#include "exchange/XmlSource.h"
#include "exchange/XmlTableWriter.h"

namespace {

void readAnyBytes(const QByteArray& bytes) {
    const QString path = ScratchFiles::write(QStringLiteral("any.xml"), bytes);
    XmlSource own(path, QString());
    SourceTables::readChecked(own);
    QString error;
    const std::optional<QStringList> rowElements = XmlSource::rowElements(path, &error);
    FUZZ_CHECK(rowElements || !error.isEmpty(), QStringLiteral("no row elements and no reason"));
    if (rowElements) {
        FUZZ_CHECK(!rowElements->isEmpty(), QStringLiteral("an empty list of row elements"));
        XmlSource byRows(path, rowElements->first());
        SourceTables::readChecked(byRows);
    }
}

void roundTrip(FuzzInput& input) {
    const SourceTables::TextTable table = SourceTables::tableFrom(input, 40);
    SourceTables::Fidelity fidelity;
    // XML cannot hold most control characters, lone surrogates, U+FFFE and U+FFFF; the writer
    // puts the replacement character in their place.
    fidelity.cell = [](const QString& text) {
        QString kept;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                kept += c;
                kept += text.at(++i);
            } else if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
                        c != QLatin1Char('\r')) ||
                       c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
                kept += QChar(QChar::ReplacementCharacter);
            } else {
                kept += c;
            }
        }
        return kept;
    };
    fidelity.titles = SourceTables::Fidelity::Titles::FieldNames;
    SourceTables::roundTrip(
        table, XmlTableWriter(), ExportOptions(), QStringLiteral("table.xml"),
        [](const QString& path) { return std::make_unique<XmlSource>(path, QString()); }, fidelity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return SourceTables::fuzzOneInput(data, size, roundTrip, readAnyBytes);
}
