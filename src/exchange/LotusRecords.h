#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The records of the DOS worksheet files Lotus 1-2-3 (.wk1) and Quattro Pro (.wq1) share: a
// record is its type and length (little-endian 16-bit words) and its data; a cell record starts
// with a format byte, the column and the row. The two differ in the version the BOF record
// names and in how a label holds its text: Lotus ends it with a zero byte, Quattro Pro counts
// its bytes in the byte after the alignment prefix. Labels are Windows-1252, at most 240 bytes,
// and hold no control characters: a line break or a tab becomes a blank.
class LotusRecords {
public:
    enum class Dialect { Lotus123, QuattroPro };

    // The format byte of a cell: bit 7 protection, bits 4-6 the kind, bits 0-3 decimals or the
    // special format.
    static constexpr quint8 generalFormat = 0xFF;
    static constexpr quint8 currencyTwoDecimals = 0xA2;
    static constexpr quint8 dateFormat = 0xF9; // special format D4, month/day/year
    static constexpr int maxLabelBytes = 240;
    static constexpr int maxRows = 8192;
    static constexpr int maxColumns = 256;

    LotusRecords(QIODevice& device, Dialect dialect) : device_(device), dialect_(dialect) {}

    void beginFile();
    void dimensions(int columns, int rows); // the range in use, from A1
    void label(int column, int row, const QString& text);
    // An INTEGER record when the value is whole and fits 16 bits, a NUMBER record otherwise.
    void number(int column, int row, double value, quint8 format = generalFormat);
    void endFile();

private:
    void record(quint16 type, const QByteArray& data);
    QByteArray cellStart(quint8 format, int column, int row) const;

    QIODevice& device_;
    Dialect dialect_;
};
