#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// Bytes of an old table format as text, in the code page the table names by its Windows number
// (1252, 437, 850, 1251, ...). Windows-1252 is read by our own table, the others through Qt's
// converters; a code page this system cannot convert is read as Windows-1252. A table that does
// not say (unknown) is read as UTF-8 when its first text beyond ASCII is valid UTF-8 (what our
// own exports write when asked for UTF-8) and as Windows-1252 otherwise; that choice then holds
// for the rest of the table.
class CodePageText {
public:
    static constexpr int unknown = 0;
    static constexpr int windows1252 = 1252;
    static constexpr int utf8 = 65001;

    explicit CodePageText(int codePage);

    QString operator()(QByteArrayView bytes);

private:
    enum class Kind { Undecided, Utf8, Windows1252, Converter };

    Kind kind_ = Kind::Windows1252;
    QStringDecoder converter_;
};
