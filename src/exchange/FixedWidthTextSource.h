#pragma once

#include "exchange/ImportSource.h"
#include "exchange/TableWriter.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How a fixed-width text file is cut into columns: the character positions (from 0, a letter
// beyond U+FFFF counting as one) where the second, third, ... column start; its encoding; its
// title row and leading lines left out.
struct FixedWidthTextOptions {
    QList<int> columnStarts;
    TextEncoding encoding = TextEncoding::Utf8;
    RecordLayout layout;
};

// A text file whose columns stand at fixed positions, one record a line (lines end with CR LF, LF
// or CR). Each line is cut at the column starts and every cell trimmed of the blanks around it;
// a line shorter than a column start leaves that column empty. The file is read a piece at a
// time; errors name the line.
class FixedWidthTextSource : public ImportSource {
public:
    FixedWidthTextSource(QString path, FixedWidthTextOptions options)
        : path_(std::move(path)), options_(std::move(options)) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // Reads the device to its end as above.
    static bool read(QIODevice& device, const FixedWidthTextOptions& options, const SourceRowHandler& row,
                     QString* error);

    // The first maxLines lines of the file as they stand, for the person to place the column
    // starts on; nothing, with the reason in error, when the file cannot be read.
    static std::optional<QStringList> firstLines(const QString& path, TextEncoding encoding, int maxLines,
                                                 QString* error);

    // Column starts proposed for these lines: wherever a character stands after a position that
    // is blank (or past the end) on every line, unless that blank looks like the space between
    // two words of a text only a few lines have. Empty lines do not count.
    static QList<int> guessColumnStarts(const QStringList& lines);

private:
    QString path_;
    FixedWidthTextOptions options_;
};
