/*
 * Before each placed record, fills the skipped row numbers with empty records, and pads a record
 * with empty cells up to a given column.
 */
#include "exchange/GridRecords.h"

bool GridRecords::take(int row, const QStringList& record) {
    for (; nextRow_ < row; ++nextRow_)
        if (!rows_.take({}))
            return false;
    nextRow_ = row + 1;
    return rows_.take(record);
}

void GridRecords::place(QStringList& record, int column, const QString& text) {
    while (record.size() <= column)
        record << QString();
    record[column] = text;
}
