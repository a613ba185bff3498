#pragma once

#include "exchange/ImportSource.h"
#include "exchange/TableWriter.h"

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// How a delimited text file is read: its delimiter and quote, its encoding, whether its first
// record holds the column titles, and how many lines before that are left out (a report's
// heading, say). A null quote reads every character as it stands.
struct DelimitedTextOptions {
    QChar delimiter = QLatin1Char(',');
    QChar quote = QLatin1Char('"');
    TextEncoding encoding = TextEncoding::Utf8;
    bool headerRow = true;
    int skipRows = 0;
};

// Reads delimited text (RFC 4180 and what spreadsheets and databases write besides): fields in
// quotes may hold the delimiter, line breaks (kept as they are) and doubled quotes; fields
// outside quotes are kept as they stand, blanks included. Records end with CR LF, LF or CR.
//
// Rows are numbered from 1 after the skipped lines and the title row, one number per record (a
// record whose quoted fields span several lines is one row); blank lines are passed over but
// keep their number. Without a title row the first record decides how many columns there are
// and the titles are "Column 1", "Column 2", ... A row with fewer fields than columns is
// padded with empty texts; one with more is an error, and so is a quote never closed.
// Skipped lines are plain lines: quotes in them mean nothing.
class DelimitedTextReader {
public:
    // The encoding (UTF-8 when the bytes start with its byte order mark or are valid UTF-8,
    // otherwise Windows-1252) and the delimiter (the one of , ; tab | that splits the first
    // records into the most consistent number of fields, more than one) of a file that starts
    // with `head`. A head cut anywhere is fine.
    static DelimitedTextOptions detect(const QByteArray& head);

    // Reads the device to its end a piece at a time, telling `row` the titles and every row.
    // True when the text was read to its end or `row` said stop; false, with the reason (naming
    // the row and line) in error, when the device cannot be read or the text is not well formed.
    static bool read(QIODevice& device, const DelimitedTextOptions& options, const SourceRowHandler& row,
                     QString* error);

    // The titles and at most maxRows rows of the file (every row when maxRows is negative);
    // nothing, with the reason in error, when it cannot be read.
    static std::optional<SourceTable> readAll(const QString& path, const DelimitedTextOptions& options,
                                              int maxRows, QString* error);
};

// A delimited text file as an import source.
class DelimitedTextSource : public ImportSource {
public:
    DelimitedTextSource(QString path, const DelimitedTextOptions& options)
        : path_(std::move(path)), options_(options) {}
    bool read(const SourceRowHandler& row, QString* error) override;

private:
    QString path_;
    DelimitedTextOptions options_;
};
