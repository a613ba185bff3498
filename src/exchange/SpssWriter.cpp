/*
 * Writes an SPSS .sav file through ReadStat. write opens the QFile and gives ReadStat a callback
 * that appends to it, then declares one variable per column with addVariables. It begins writing
 * with the row count, inserts one value per variable for each row between begin_row and end_row,
 * ends writing and closes the file. The Variable list, in column order, ties each column to its
 * ReadStat handle and to how its values are stored.
 */
#include "exchange/SpssWriter.h"

#include "exchange/CodePage.h"
#include "exchange/ColumnMeasure.h"
#include "exchange/ExportText.h"
#include "exchange/FieldNames.h"
#include "exchange/RowProgress.h"
#include "exchange/SpreadsheetSerial.h"

#include <QCoreApplication>
#include <QFile>
#include <readstat.h>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SpssWriter", text);
}

// Byte limits for string values, variable labels and names, and the most decimals a number format
// shows.
constexpr int maxStringBytes = 32767;
constexpr int maxLabelBytes = 255;
constexpr int maxNameBytes = 64;
constexpr int maxDecimals = 16;

// How a column's values are stored: numbers, 1 and 0, SPSS seconds, or strings.
enum class Kind { Number, Boolean, Moment, Text };

struct Variable {
    Kind kind = Kind::Text;
    // Points into the ReadStat writer and is used only while that writer is alive.
    readstat_variable_t* handle = nullptr;
};

// Whole numbers, floats and money become Number; text, memo and blob, and any value outside the
// listed cases, become Text.
Kind kindOf(ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
    case ColumnType::Float:
    case ColumnType::Money:
        return Kind::Number;
    case ColumnType::Boolean:
        return Kind::Boolean;
    case ColumnType::DateTime:
        return Kind::Moment;
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    return Kind::Text;
}

// Seconds since the start of the Gregorian calendar, where SPSS counts dates from.
double spssSeconds(const QDateTime& moment) {
    // 15 October 1582 at 06:00 gives 1 × 86400 + 21600 = 108000 seconds.
    static const QDate epoch(1582, 10, 14);
    const QTime time = moment.time();
    return double(epoch.daysTo(moment.date())) * 86400.0 +
           (time.isValid() ? time.msecsSinceStartOfDay() / 1000.0 : 0);
}

// The print format of a numeric column: as many decimals as its values show.
QByteArray numberFormat(const ExportTable& table, int column) {
    const ColumnType type = table.column(column).type;
    // Money is always DOLLAR18.2, and other non-float numbers are whole F12.0.
    if (type == ColumnType::Money)
        return "DOLLAR18.2";
    if (type != ColumnType::Float)
        return "F12.0";
    // Each value is printed in its shortest form and its decimals counted, so 2.5 and 0.125 give 3
    // decimals and the format F23.3; null values are skipped.
    int decimals = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant value = table.value(row, column);
        if (!value.isValid())
            continue;
        const QString text = ExportText::number(value.toDouble());
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point >= 0)
            decimals = std::max(decimals, int(text.size() - point - 1));
    }
    // Capped at 16, so a float column's format is at most F36.16.
    decimals = std::min(decimals, maxDecimals);
    return "F" + QByteArray::number(20 + decimals) + "." + QByteArray::number(decimals);
}

QByteArray momentFormat(const ExportTable& table, int column) {
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant value = table.value(row, column);
        // The first value with a time of day picks DATETIME20; otherwise, including a column of
        // nulls only, ADATE10 shows dates alone.
        if (value.isValid() && hasTimeOfDay(value.toDateTime()))
            return "DATETIME20";
    }
    return "ADATE10";
}

// The data writer ReadStat calls with each block of bytes; the QFile arrives through the user
// pointer given to readstat_begin_writing_sav, and QFile's -1 on failure is passed straight back.
ssize_t writeToFile(const void* data, size_t length, void* file) {
    return ssize_t(static_cast<QFile*>(file)->write(static_cast<const char*>(data), qint64(length)));
}

// The ReadStat writer, freed whatever happens.
class SavWriter {
public:
    // The destructor frees the writer on every return path out of write, successful or not.
    SavWriter() : writer_(readstat_writer_init()) {}
    ~SavWriter() { readstat_writer_free(writer_); }
    SavWriter(const SavWriter&) = delete;
    SavWriter& operator=(const SavWriter&) = delete;
    readstat_writer_t* get() const { return writer_; }

private:
    readstat_writer_t* writer_;
};

std::vector<Variable> addVariables(readstat_writer_t* writer, const ExportTable& table) {
    QStringList titles;
    for (const ExportColumn& column : table.columns())
        titles << column.title;
    FieldNameRules rules;
    rules.maxLength = maxNameBytes;
    rules.blank = QStringLiteral("_");
    rules.fallbackPrefix = QStringLiteral("V");
    rules.reservedWords = {"ALL", "AND", "BY", "EQ", "GE", "GT", "LE", "LT", "NE", "NOT", "OR", "TO", "WITH"};
    const QStringList names = fittedFieldNames(titles, rules);
    // One label set, created at the first Boolean column and shared by every Boolean column after
    // it.
    readstat_label_set_t* truth = nullptr;
    std::vector<Variable> variables;
    for (int column = 0; column < table.columnCount(); ++column) {
        const Kind kind = kindOf(table.column(column).type);
        const QByteArray name = names[column].toLatin1();
        readstat_variable_t* handle = nullptr;
        if (kind == Kind::Text) {
            // The larger of the declared width and the longest UTF-8 value, clamped to 1..32767:
            // declared 10 with a 14-byte value gives 14, and declared 0 with only empty values
            // gives 1.
            const int width = std::clamp(
                std::max(table.column(column).width, longestEncodedText(table, column, TextEncoding::Utf8)),
                1, maxStringBytes);
            handle = readstat_add_variable(writer, name.constData(), READSTAT_TYPE_STRING, size_t(width));
        } else {
            handle = readstat_add_variable(writer, name.constData(), READSTAT_TYPE_DOUBLE, 0);
        }
        // The label is the full title, cut to 255 encoded bytes.
        readstat_variable_set_label(
            handle,
            CodePage::encodedCut(table.column(column).title, TextEncoding::Utf8, maxLabelBytes).constData());
        // Numbers and moments are scale measures; Booleans and texts are nominal.
        readstat_variable_set_measure(handle, kind == Kind::Number || kind == Kind::Moment
                                                  ? READSTAT_MEASURE_SCALE
                                                  : READSTAT_MEASURE_NOMINAL);
        if (kind == Kind::Number)
            readstat_variable_set_format(handle, numberFormat(table, column).constData());
        if (kind == Kind::Moment)
            readstat_variable_set_format(handle, momentFormat(table, column).constData());
        if (kind == Kind::Boolean) {
            if (!truth) {
                truth = readstat_add_label_set(writer, READSTAT_TYPE_DOUBLE, "truth");
                readstat_label_double_value(truth, 1, "True");
                readstat_label_double_value(truth, 0, "False");
            }
            // One digit, no decimals, shown through the True/False labels.
            readstat_variable_set_format(handle, "F1.0");
            readstat_variable_set_label_set(handle, truth);
        }
        // Kept in column order, so write indexes this list by column number.
        variables.push_back({kind, handle});
    }
    return variables;
}

readstat_error_t insertValue(readstat_writer_t* writer, const Variable& variable, const QVariant& value) {
    // A null value becomes a missing value for every kind.
    if (!value.isValid())
        return readstat_insert_missing_value(writer, variable.handle);
    switch (variable.kind) {
    case Kind::Number:
        return readstat_insert_double_value(writer, variable.handle, value.toDouble());
    case Kind::Boolean:
        return readstat_insert_double_value(writer, variable.handle, value.toBool() ? 1 : 0);
    case Kind::Moment:
        return readstat_insert_double_value(writer, variable.handle, spssSeconds(value.toDateTime()));
    case Kind::Text:
        break;
    }
    // Longer texts are cut to 32,767 UTF-8 bytes.
    const QByteArray text = CodePage::encodedCut(value.toString(), TextEncoding::Utf8, maxStringBytes);
    return readstat_insert_string_value(writer, variable.handle, text.constData());
}

} // namespace

bool SpssWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                       const ExportRowProgress& progress, QString* error) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    SavWriter sav;
    readstat_set_data_writer(sav.get(), &writeToFile);
    // Rows are compressed in the file.
    readstat_writer_set_compression(sav.get(), READSTAT_COMPRESS_ROWS);
    if (!options.title.isEmpty())
        readstat_writer_set_file_label(
            sav.get(), CodePage::encodedCut(options.title, TextEncoding::Utf8, 64).constData());
    const std::vector<Variable> variables = addVariables(sav.get(), table);
    const auto failed = [&](readstat_error_t code) {
        *error = tr("%1 cannot be written: %2").arg(path, QString::fromUtf8(readstat_error_message(code)));
        return false;
    };
    // The row count is given before any row; the loop below inserts exactly that many rows.
    readstat_error_t code = readstat_begin_writing_sav(sav.get(), &file, table.rowCount());
    if (code != READSTAT_OK)
        return failed(code);
    for (int row = 0; row < table.rowCount(); ++row) {
        if ((code = readstat_begin_row(sav.get())) != READSTAT_OK)
            return failed(code);
        for (int column = 0; column < table.columnCount(); ++column)
            if ((code = insertValue(sav.get(), variables[size_t(column)], table.value(row, column))) !=
                READSTAT_OK)
                return failed(code);
        if ((code = readstat_end_row(sav.get())) != READSTAT_OK)
            return failed(code);
        // Stopping on request returns false without setting error.
        if (!progressAfter(progress, row + 1, table.rowCount()))
            return false;
    }
    if ((code = readstat_end_writing(sav.get())) != READSTAT_OK)
        return failed(code);
    // Closing flushes what QFile still holds, so the error check that follows also covers those
    // last bytes.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
