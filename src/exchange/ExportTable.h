#pragma once

#include "engine/ResultStore.h"
#include "engine/TableCatalogue.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// One column of an export: the field it reads, the title written for it (the field's display
// name) and the type its values are written as.
struct ExportColumn {
    QString field;
    QString title;
    ColumnType type = ColumnType::Text;
    int width = 0; // declared width of a text field; 0 for other types and long texts
};

// The rows an export writes: a held result's rows in its own order (never the grid's), through
// the chosen columns in the chosen order. Values keep their types: whole numbers as qlonglong,
// numbers and money as double, date-times as QDateTime, Booleans as bool; NULL is an invalid
// QVariant.
class ExportTable {
public:
    // Columns naming a field the rows do not hold are left out.
    ExportTable(std::shared_ptr<const ResultStore> rows, std::vector<ExportColumn> columns);

    int rowCount() const { return rows_->rowCount(); }
    int columnCount() const { return int(columns_.size()); }
    const ExportColumn& column(int index) const { return columns_[size_t(index)]; }
    const std::vector<ExportColumn>& columns() const { return columns_; }

    bool isNull(int row, int column) const;
    QVariant value(int row, int column) const;

private:
    std::shared_ptr<const ResultStore> rows_;
    std::vector<ExportColumn> columns_;
    std::vector<int> storeColumns_; // of each column, in the rows
};
