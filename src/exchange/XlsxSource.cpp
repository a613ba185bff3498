/*
 * Reads one sheet of an .xlsx workbook as import rows. It opens the workbook, picks the named or
 * first sheet, and loads the shared strings and cell styles whole. It then streams the sheet's XML
 * through SheetReader, which turns each row element into a list of cell texts placed by column and
 * hands it to GridRecords, which feeds TitledRows and so the caller's row handler. A handler that
 * says stop ends reading without failure unless TitledRows holds an error. Every failure message
 * names the file through failWith.
 */
#include "exchange/XlsxSource.h"

#include "exchange/CellText.h"
#include "exchange/GridRecords.h"
#include "exchange/XlsxCellStyles.h"
#include "exchange/XlsxText.h"
#include "exchange/XlsxWorkbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <memory>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("XlsxSource", text);
}

// Excel's sheet limits; a row number or column beyond them makes a reference invalid.
constexpr int mostRows = 1048576;
constexpr int mostColumns = 16384;
const QString phoneticRun = QStringLiteral("rPh"); // reading aids under East Asian text, not the text

// Returns false so callers can hand its result straight back as their own.
bool failWith(QString* error, const QString& path, const QString& reason) {
    *error = tr("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}

// "B7" as column 1 and row 6 (both from 0); false for a reference that is not one.
bool parseReference(QStringView reference, int* column, int* row) {
    qsizetype i = 0;
    int letters = 0;
    // Letters count in bijective base 26: "B" gives 2, "AA" gives 27, so "B7" gives letters 2 and
    // number 7, which becomes column 1, row 6.
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        const char16_t c = reference.at(i).toUpper().unicode();
        // isLetter also passes non-Latin letters, and this range check turns them away.
        if (c < u'A' || c > u'Z')
            return false;
        letters = letters * 26 + (c - u'A' + 1);
        // Checked on each letter so that a long run of letters is refused before the sum can
        // overflow.
        if (letters > mostColumns)
            return false;
    }
    bool ok = false;
    const int number = reference.mid(i).toInt(&ok);
    // i == 0 refuses a reference with no letters ("7"); toInt refuses one with no digits ("B") or
    // anything after them.
    if (i == 0 || !ok || number < 1 || number > mostRows)
        return false;
    *column = letters - 1;
    *row = number - 1;
    return true;
}

// The shared strings, each as its runs' text joined.
std::optional<QStringList> readSharedStrings(ZipReader& zip, const QString& part, QString* error) {
    QStringList strings;
    const std::unique_ptr<QIODevice> device = zip.entry(part, error);
    if (!device)
        return std::nullopt;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        // Each si element is one string, and its position in the part is the index cells name it
        // by.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("si"))
            continue;
        QString text;
        if (!readInnerText(xml, &text, phoneticRun))
            break;
        // Turns the "_xHHHH_" spellings back into the characters they stand for.
        strings << XlsxText::unescaped(text);
    }
    if (xml.hasError()) {
        *error = xmlPartError(xml, zip.fault(), part);
        return std::nullopt;
    }
    return strings;
}

// Reads a sheet's rows as they stream in and tells them to the grid.
class SheetReader {
public:
    // Holds references only, so the strings, styles and grid must outlive the reader.
    SheetReader(const QStringList& strings, const XlsxCellStyles& styles, QDate epoch, GridRecords& grid)
        : strings_(strings), styles_(styles), epoch_(epoch), grid_(grid) {}

    // False with the reason in error_ when the sheet is damaged, or stopped_ when the rows said stop.
    bool read(QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            // readNext walks every token, so row elements are found wherever they stand and
            // everything else is passed over.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("row"))
                if (!readRow(xml))
                    return false;
        }
        return !xml.hasError();
    }

    const QString& error() const { return error_; }
    bool stopped() const { return stopped_; }

private:
    bool readRow(QXmlStreamReader& xml) {
        // A row without an r attribute takes the grid's next row.
        int row = grid_.nextRow();
        const QStringView number = xml.attributes().value(QLatin1String("r"));
        if (!number.isEmpty()) {
            bool ok = false;
            row = number.toInt(&ok) - 1;
            // r is counted from 1, so r="3" gives row 2; a row below the grid's next row, or past
            // Excel's last, is refused.
            if (!ok || row < grid_.nextRow() || row >= mostRows)
                return fail(
                    tr("Row number %1 is out of place (after row %2).").arg(number).arg(grid_.nextRow()));
        }
        QStringList record;
        // After each cell the column advances by one, so a cell without r sits just after the one
        // before; a cell with r resets it from its reference.
        int column = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("c")) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView reference = attributes.value(QLatin1String("r"));
            int cellRow = row;
            // The cell's reference must name this same row.
            if (!reference.isEmpty() && (!parseReference(reference, &column, &cellRow) || cellRow != row))
                return fail(tr("Row %1 holds a cell with the reference \"%2\".").arg(row + 1).arg(reference));
            // Reached when cells without r run on past the last column a reference can name.
            if (column >= mostColumns)
                return fail(tr("Row %1 has more than %2 columns.").arg(row + 1).arg(mostColumns));
            const std::optional<QString> text =
                readCell(xml, attributes, columnName(column) + QString::number(row + 1));
            if (!text)
                return false;
            // Empty texts are not placed, so the record keeps gaps for them.
            if (!text->isEmpty())
                GridRecords::place(record, column, *text);
            ++column;
        }
        if (xml.hasError())
            return false;
        // The grid refusing a row means stop, not damage; stopped_ tells read's caller which it
        // was.
        if (!grid_.take(row, record)) {
            stopped_ = true;
            return false;
        }
        return true;
    }

    // The cell's text, from the element's start to its end.
    std::optional<QString> readCell(QXmlStreamReader& xml, const QXmlStreamAttributes& attributes,
                                    const QString& cellName) {
        const QStringView type = attributes.value(QLatin1String("t"));
        // A missing or non-numeric s gives style 0.
        const int style = attributes.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                if (!readInnerText(xml, &value, phoneticRun))
                    return std::nullopt;
                hasValue = true;
            } else {
                xml.skipCurrentElement(); // the formula and whatever else
            }
        }
        if (xml.hasError())
            return std::nullopt;
        // A cell with neither v nor is, such as a styled empty cell, reads as empty text.
        if (!hasValue)
            return QString();
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // Index out of range or not a number fails with the cell's name, e.g. "B7" naming
            // shared text 40 in a workbook of 12.
            if (!ok || index < 0 || index >= strings_.size()) {
                fail(tr("Cell %1 names shared text %2; the workbook holds %3.")
                         .arg(cellName, value)
                         .arg(strings_.size()));
                return std::nullopt;
            }
            return strings_.at(index);
        }
        if (type == QLatin1String("b"))
            return CellText::truth(value.trimmed() == QLatin1String("1"));
        if (type == QLatin1String("inlineStr") || type == QLatin1String("str"))
            return XlsxText::unescaped(value);
        // Error cells and cells typed d keep their text as written.
        if (type == QLatin1String("e") || type == QLatin1String("d"))
            return value;
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that is not a number is kept as it stands.
        if (!ok)
            return value;
        switch (styles_.kindOf(style)) {
        case XlsxCellStyles::Kind::Number:
            return CellText::number(number);
        case XlsxCellStyles::Kind::Time:
            // The flag is true only for serials below 1, which have no day part: 0.5 gives true,
            // 1.5 gives false.
            return CellText::fromSerial(number, number < 1, epoch_);
        case XlsxCellStyles::Kind::Date:
        case XlsxCellStyles::Kind::DateTime:
            break;
        }
        // Date and DateTime styles both fall through to here.
        return CellText::fromSerial(number, false, epoch_);
    }

    static QString columnName(int column) {
        QString name;
        // Bijective base 26 again: column 27 gives n = 28, so 'B', then n = 1, so 'A', making
        // "AB".
        for (int n = column + 1; n > 0; n = (n - 1) / 26)
            name.prepend(QChar(u'A' + (n - 1) % 26));
        return name;
    }

    bool fail(const QString& reason) {
        error_ = reason;
        return false;
    }

    const QStringList& strings_;
    const XlsxCellStyles& styles_;
    QDate epoch_;
    GridRecords& grid_;
    QString error_;
    bool stopped_ = false;
};

} // namespace

std::optional<QStringList> XlsxSource::sheetNames(const QString& path, QString* error) {
    XlsxWorkbook book(path);
    // The reason open left in error is read into the message before the message replaces it.
    if (!book.open(error)) {
        failWith(error, path, *error);
        return std::nullopt;
    }
    QStringList names;
    for (const XlsxWorkbook::Sheet& sheet : book.sheets())
        names << sheet.name;
    return names;
}

bool XlsxSource::read(const SourceRowHandler& row, QString* error) {
    XlsxWorkbook book(path_);
    QString reason;
    if (!book.open(&reason))
        return failWith(error, path_, reason);
    const auto& sheets = book.sheets();
    // An empty sheet name takes the first sheet; open fails on a workbook without sheets, so
    // begin() is a sheet here.
    const auto sheet = sheet_.isEmpty()
                           ? sheets.begin()
                           : std::find_if(sheets.begin(), sheets.end(),
                                          [this](const auto& sheet) { return sheet.name == sheet_; });
    if (sheet == sheets.end())
        return failWith(error, path_, tr("The workbook has no sheet named \"%1\".").arg(sheet_));
    ZipReader& zip = book.package().zip();
    QStringList strings;
    // Both parts are optional; without shared strings the list stays empty, and any cell naming
    // shared text then fails.
    if (!book.sharedStringsPart().isEmpty() && zip.contains(book.sharedStringsPart())) {
        const std::optional<QStringList> shared = readSharedStrings(zip, book.sharedStringsPart(), &reason);
        if (!shared)
            return failWith(error, path_, reason);
        strings = *shared;
    }
    XlsxCellStyles styles;
    if (!book.stylesPart().isEmpty() && zip.contains(book.stylesPart())) {
        const std::optional<QByteArray> bytes = book.package().readPart(book.stylesPart(), &reason);
        const std::optional<XlsxCellStyles> read =
            bytes ? XlsxCellStyles::read(*bytes, book.stylesPart(), &reason) : std::nullopt;
        if (!read)
            return failWith(error, path_, reason);
        styles = *read;
    }
    const std::unique_ptr<QIODevice> device = zip.entry(sheet->part, &reason);
    if (!device)
        return failWith(error, path_, reason);
    TitledRows rows(layout_, row);
    GridRecords grid(rows);
    // The workbook's 1904 flag chooses the day the serial numbers count from.
    SheetReader reader(strings, styles, CellText::serialEpoch(book.dates1904()), grid);
    QXmlStreamReader xml(device.get());
    if (reader.read(xml))
        return true;
    // A stop is success unless TitledRows recorded an error, which is then reported under the
    // sheet's name.
    if (reader.stopped())
        return rows.error().isEmpty() ||
               failWith(error, path_, tr("Sheet \"%1\": %2").arg(sheet->name, rows.error()));
    if (!reader.error().isEmpty())
        return failWith(error, path_, tr("Sheet \"%1\": %2").arg(sheet->name, reader.error()));
    // Left over is a failure of the XML reader or of the archive under it.
    return failWith(error, path_, xmlPartError(xml, zip.fault(), sheet->part));
}
