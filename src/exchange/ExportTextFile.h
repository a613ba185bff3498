#pragma once

#include "exchange/TableWriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

// Text in the bytes of an encoding: UTF-8, or Windows-1252 where every character that code page
// lacks becomes '?'.
QByteArray encodedText(const QString& text, TextEncoding encoding);

// A text file as the text formats write it: opened, filled piece by piece in one encoding (with
// the UTF-8 byte order mark when asked for), closed; whatever failed on the way is told at close.
class ExportTextFile {
public:
    explicit ExportTextFile(const QString& path, TextEncoding encoding = TextEncoding::Utf8,
                            bool byteOrderMark = false);

    // False, with the reason in error, when the file cannot be made.
    bool open(QString* error);
    ExportTextFile& operator<<(const QString& text);
    // False, with the reason in error, when anything could not be written.
    bool close(QString* error);

private:
    QFile file_;
    TextEncoding encoding_;
    bool byteOrderMark_;
    bool failed_ = false;
};

// What a text format writes of a table: a head, a text per row, a tail.
struct TextTableParts {
    QString head;
    std::function<QString(int row)> row;
    QString tail;
};

// Writes the parts into the file, telling progress as the rows go, and closes it. False, with the
// reason in error, when the file cannot be written or progress said stop.
bool writeTextTable(const QString& path, const ExportTable& table, const ExportRowProgress& progress,
                    const TextTableParts& parts, QString* error, TextEncoding encoding = TextEncoding::Utf8,
                    bool byteOrderMark = false);
