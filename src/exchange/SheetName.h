#pragma once

#include <QString>

// The most rows a worksheet holds in Excel and in LibreOffice Calc, the title row included.
constexpr int mostSheetRows = 1048576;

// A worksheet's name as spreadsheet programs accept it: at most 31 characters, none of
// [ ] : * ? / \, no apostrophe at either end, never empty (then "dbo"). The name of each
// further sheet of a table that fills several sheets ends in " (2)", " (3)", ..., cutting the name to make
// room.
QString sheetName(const QString& wanted, int part = 1);
