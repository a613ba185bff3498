#pragma once

#include <QDateTime>
#include <xlsxwriter.h>

// Moments as Excel cells take them. Excel counts days from 1900 on: an earlier moment can only be
// shown as text. A moment at midnight is shown as a date alone.
namespace ExcelDates {

enum class Kind { Text, Date, DateTime };

Kind kindOf(const QDateTime& moment);
lxw_datetime excelDateTime(const QDateTime& moment);

} // namespace ExcelDates
