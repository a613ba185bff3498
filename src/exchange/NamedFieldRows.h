#pragma once

#include "exchange/ImportSource.h"

// The rows of a source that names its own fields (a table file, another database): the field
// names are the titles, the first skipRows records are left out, and the rest are numbered from
// 1 and handed on as TitledRows does.
class NamedFieldRows {
public:
    NamedFieldRows(int skipRows, const SourceRowHandler& handler);

    // False when the handler said stop.
    bool titles(const QStringList& names);
    // False when the record is in error (see error()) or the handler said stop.
    bool take(const QStringList& record);
    const QString& error() const { return rows_.error(); }
    // What read() returns once take() said false: true when the handler said stop.
    bool stopped(QString* error) const;

private:
    int toSkip_;
    TitledRows rows_;
};
