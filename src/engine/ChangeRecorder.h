#pragma once

#include "engine/TableCatalogue.h"

#include <QString>
#include <QVariant>
#include <vector>

// One row a data set stored or deleted, as a change history sees it: the table, the row's key
// (its key columns, or for a row without a key the master row it belongs to), and each column
// with its value before and after.
struct RowChange {
    enum class Kind { Insert, Update, Delete };
    struct Column {
        QString name;
        QVariant before;
        QVariant after;
    };
    Kind kind = Kind::Insert;
    const TableDef* table = nullptr;
    QString key;
    std::vector<Column> columns;
};

// Told of every row a data set writes, inside the transaction of the write, so what it records
// stands or falls with the change itself. A recorder that cannot record throws DatabaseError,
// which refuses the change. The data layer plugs one in; the engine knows nothing of users.
class ChangeRecorder {
public:
    virtual ~ChangeRecorder() = default;
    virtual void record(const RowChange& change) = 0;
    // Many rows follow one another (an import): the recorder may keep what it prepared for the
    // first until the run ends.
    virtual void beginBulk() {}
    virtual void endBulk() {}
};
