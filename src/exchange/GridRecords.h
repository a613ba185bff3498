#pragma once

#include "exchange/ImportSource.h"

#include <QString>
#include <QStringList>

// Records of a grid whose cells are placed by row and column (a worksheet's rows as they come,
// a row's cells by their column), told to TitledRows in order: a row the grid leaves out is an
// empty record, a column left out an empty cell.
class GridRecords {
public:
    explicit GridRecords(TitledRows& rows) : rows_(rows) {}

    // Tells the rows before `row` (counted from 0) that were left out, then the record. False
    // when the rows are in error or the handler said stop.
    bool take(int row, const QStringList& record);

    // The row the next record is taken as, when it is not placed.
    int nextRow() const { return nextRow_; }

    // Puts the text in the record's column, with empty cells before it where there are none.
    static void place(QStringList& record, int column, const QString& text);

private:
    TitledRows& rows_;
    int nextRow_ = 0;
};
