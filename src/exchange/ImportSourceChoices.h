#pragma once

#include "exchange/DelimitedTextReader.h"
#include "exchange/ImportFormat.h"
#include "exchange/ImportSource.h"

#include <QList>
#include <QString>

// Another database an import reads from, reached through the program's own drivers.
struct DatabaseSourceChoices {
    enum class Driver { Sqlite, Postgres, Odbc };
    Driver driver = Driver::Sqlite;
    QString file;         // SQLite: the database file
    QString host;         // PostgreSQL
    int port = 5432;      // PostgreSQL
    QString databaseName; // PostgreSQL: the database; ODBC: the data source name
    QString userName;     // PostgreSQL, ODBC
    QString password;     // asked each time; never saved
    QString query;        // a SELECT the person wrote; when empty the chosen table is read
};

// Everything that says which rows a source gives: the format, the file, and each format's
// options. A format reads the options it has and passes over the others.
struct ImportSourceChoices {
    ImportFileFormat format = ImportFileFormat::Text;
    QString path;        // the file; empty for a database
    QString part;        // the sheet, table or row element chosen (see ImportFormatInfo::partTitle);
                         // empty: the first, or for XML the program's own export format
    RecordLayout layout; // title row and leading rows left out, where the format has them

    // Text
    bool fixedWidth = false;
    QList<int> columnStarts; // fixed width: the character positions where the second, third, ... column start
    QChar delimiter = QLatin1Char(',');
    QChar quote = QLatin1Char('"'); // null: none
    TextEncoding encoding = TextEncoding::Utf8;

    DatabaseSourceChoices database;

    // The delimited text options these choices give.
    DelimitedTextOptions delimitedText() const {
        DelimitedTextOptions options;
        options.delimiter = delimiter;
        options.quote = quote;
        options.encoding = encoding;
        options.headerRow = layout.headerRow;
        options.skipRows = layout.skipRows;
        return options;
    }
};
