#pragma once

#include "exchange/ImportSource.h"
#include "exchange/ImportSourceChoices.h"

// A table, view or query of another database (SQLite, PostgreSQL, or an ODBC data source) as an
// import source, read through the program's own drivers on a connection of its own that is
// opened read-only for the read and removed after it. The titles are the column names; the first
// skipRows rows are left out. Values become texts as ImportSource describes them; NULL is empty
// and bytes are shown as hexadecimal ("0x1FA0"), there being no text in them to import.
class DatabaseSource : public ImportSource {
public:
    // table: one of tables(); it is read when the choices hold no query of the person's own.
    DatabaseSource(DatabaseSourceChoices choices, QString table, int skipRows)
        : choices_(std::move(choices)), table_(std::move(table)), skipRows_(skipRows) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // The database's tables and views, sorted; empty, with the driver's reason in error, when it
    // cannot be reached.
    static QStringList tables(const DatabaseSourceChoices& choices, QString* error);

private:
    DatabaseSourceChoices choices_;
    QString table_;
    int skipRows_;
};
