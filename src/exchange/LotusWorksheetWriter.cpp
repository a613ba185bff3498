/*
 * Writes an ExportTable through LotusRecords for the dialect the subclass passes in. First it
 * checks the size limits. Then it writes BOF, the range used, the titles as labels in row 0 and
 * each row's non-NULL values in the row below, followed by EOF. writeValue chooses a number or
 * label record from the column type. Progress is reported after each row, and a false answer ends
 * the write before the EOF record.
 */
#include "exchange/LotusWorksheetWriter.h"

#include "exchange/ExportText.h"
#include "exchange/RowProgress.h"
#include "exchange/SpreadsheetSerial.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("LotusWorksheetWriter", text);
}

// Values are written by column type: numbers and dates as numbers, and everything else as labels.
void writeValue(LotusRecords& records, int column, int row, const QVariant& value, ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
    case ColumnType::Float:
        // Whole values that fit 16 bits become INTEGER records inside LotusRecords::number. Larger
        // ones and fractions become NUMBER records.
        records.number(column, row, value.toDouble());
        return;
    case ColumnType::Money:
        records.number(column, row, value.toDouble(), LotusRecords::currencyTwoDecimals);
        return;
    case ColumnType::DateTime:
        // The date only: these worksheets have no format showing a date with its time, and
        // readers that round would show the next day for an afternoon.
        records.number(column, row, spreadsheetSerial(value.toDateTime().date().startOfDay()),
                       LotusRecords::dateFormat);
        return;
    case ColumnType::Boolean:
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        // Booleans become labels too, in the fixed text of ExportText::of.
        records.label(column, row, ExportText::of(value, type));
        return;
    }
}

} // namespace

bool LotusWorksheetWriter::write(const ExportTable& table, const ExportOptions&, const QString& path,
                                 const ExportRowProgress& progress, QString* error) const {
    // The +1 counts the title row: 8191 data rows fit exactly in 8192 rows, but 8192 data rows do
    // not.
    if (table.rowCount() + 1 > LotusRecords::maxRows || table.columnCount() > LotusRecords::maxColumns) {
        *error = tr("A worksheet holds %1 rows and %2 columns; this export has %3 rows (with the titles) "
                    "and %4 columns.")
                     .arg(LotusRecords::maxRows)
                     .arg(LotusRecords::maxColumns)
                     .arg(table.rowCount() + 1)
                     .arg(table.columnCount());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    LotusRecords records(file, dialect_);
    records.beginFile();
    // The range includes the title row.
    records.dimensions(table.columnCount(), table.rowCount() + 1);
    for (int column = 0; column < table.columnCount(); ++column)
        records.label(column, 0, table.column(column).title);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QVariant value = table.value(row, column);
            if (value.isValid())
                writeValue(records, column, row + 1, value, table.column(column).type);
        }
        // When progress answers false, write returns false without writing EOF or setting error.
        if (!progressAfter(progress, row + 1, table.rowCount()))
            return false;
    }
    records.endFile();
    // Closing flushes the data first, so the error check after it also catches failed writes that
    // LotusRecords does not report.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
