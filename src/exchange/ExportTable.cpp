/*
 * Binds a result store to an export's columns. The constructor resolves each column's field to its
 * index in the store once. The accessors then read through that index and turn each value into the
 * column's declared type.
 */
#include "exchange/ExportTable.h"

#include <QDateTime>

ExportTable::ExportTable(std::shared_ptr<const ResultStore> rows, std::vector<ExportColumn> columns)
    : rows_(std::move(rows)) {
    for (ExportColumn& column : columns) {
        // A negative index marks a field the store lacks. That column is dropped, so later column
        // indices count only the columns kept.
        const int index = rows_->columnIndex(column.field);
        if (index < 0)
            continue;
        storeColumns_.push_back(index);
        columns_.push_back(std::move(column));
    }
}

bool ExportTable::isNull(int row, int column) const {
    // column is an index into the kept columns and is not range-checked.
    return rows_->isNull(row, storeColumns_[size_t(column)]);
}

QVariant ExportTable::value(int row, int column) const {
    const int stored = storeColumns_[size_t(column)];
    // NULL is checked before any conversion, so it never turns into 0, false or an empty string.
    if (rows_->isNull(row, stored))
        return {};
    const QVariant value = rows_->value(row, stored);
    switch (columns_[size_t(column)].type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        // A QVariant that does not convert gives 0, false or an invalid date-time here, rather
        // than failing.
        return value.toLongLong();
    case ColumnType::Float:
    case ColumnType::Money:
        return value.toDouble();
    case ColumnType::Boolean:
        return value.toBool();
    case ColumnType::DateTime:
        return value.toDateTime();
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        return value.toString();
    }
    // Reached only for a type outside the enumerators; the value is passed on as stored.
    return value;
}
