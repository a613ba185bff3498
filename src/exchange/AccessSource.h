#pragma once

#include "exchange/ImportSource.h"

// A table of an Access database (.mdb, .accdb) as an import source, read through mdbtools. The
// titles are the column names; the first skipRows rows are left out. Dates become ISO 8601, yes/no
// columns True or False; OLE objects and binary columns give empty cells, and a memo longer than
// 64 KB is cut there.
class AccessSource : public ImportSource {
public:
    // table: one of tables(); empty: the first.
    AccessSource(QString path, QString table, int skipRows)
        : path_(std::move(path)), table_(std::move(table)), skipRows_(skipRows) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // The database's own tables (no system tables), in the order it lists them; empty, with the
    // reason in error, when the file cannot be read.
    static QStringList tables(const QString& path, QString* error);

private:
    QString path_;
    QString table_;
    int skipRows_;
};
