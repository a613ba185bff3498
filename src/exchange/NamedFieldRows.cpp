/*
 * Passes a titled source's names and records on to a TitledRows with layout {true, 0}, dropping
 * the first skipRows records before any reach it.
 */
#include "exchange/NamedFieldRows.h"

NamedFieldRows::NamedFieldRows(int skipRows, const SourceRowHandler& handler)
    : toSkip_(skipRows), rows_(RecordLayout{true, 0}, handler) {}

bool NamedFieldRows::titles(const QStringList& names) {
    return rows_.take(names);
}

bool NamedFieldRows::take(const QStringList& record) {
    // A skipped record still counts as accepted.
    if (toSkip_ > 0) {
        --toSkip_;
        return true;
    }
    return rows_.take(record);
}

bool NamedFieldRows::stopped(QString* error) const {
    if (rows_.error().isEmpty())
        return true;
    *error = rows_.error();
    return false;
}
