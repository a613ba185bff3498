#pragma once

#include <QDate>
#include <QString>

// The texts import sources give for the values spreadsheet cells hold: numbers with "." decimals
// and no thousands separator, dates and times in ISO 8601, truth values "True" and "False".
namespace CellText {

// At most 15 significant digits, as spreadsheets show them, so that 0.1 + 0.2 reads "0.3";
// whole numbers without ".0"; an exponent only for the very large and the very small.
QString number(double value);

QString truth(bool value);

// The day a spreadsheet's serial number 0 stands for: 30 December 1899 (Lotus 1-2-3's count,
// which Excel, Quattro Pro and LibreOffice share), or 1 January 1904 in workbooks that count
// from there.
inline QDate serialEpoch(bool from1904 = false) {
    return from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
}

// A serial number (days since the epoch, the time of day as the fraction, to the second) as
// "2024-03-05", or "2024-03-05T14:30:00" when it has a time of day; as "14:30:00" when the cell
// shows a time only. A number no calendar holds stays a number.
QString fromSerial(double serial, bool timeOnly, QDate epoch = serialEpoch());

} // namespace CellText
