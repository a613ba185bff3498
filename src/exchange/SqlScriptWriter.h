#pragma once

#include "exchange/TableWriter.h"

// An SQL script (UTF-8) for SQL Server, PostgreSQL or SQLite that makes the table and fills it:
// CREATE TABLE with a column per field, typed and quoted as the program itself does for that
// backend, then one INSERT per row in transactions of a few hundred rows.
// Texts are literals with their quotes doubled and their line breaks kept (SQL Server: N'...'
// when they hold letters beyond ASCII; PostgreSQL: the script turns standard_conforming_strings
// on, so backslashes are plain characters); NULL is NULL; dates are ISO 8601 literals
// ('2024-03-07T08:05:09'), which every backend reads whatever its date settings; Booleans are
// TRUE/FALSE on PostgreSQL and 1/0 elsewhere; numbers and money are plain numbers.
// A text column is declared wide enough for its longest value, as a memo when that is beyond
// what a varying character column holds; identity columns become plain integers, since the rows
// bring their own values. Names are cut and made unique where a backend limits them.
// SQL Server scripts start with the UTF-8 byte order mark, which its script tools need to read
// the file as UTF-8; the others have none.
class SqlScriptWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::SqlScript; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
