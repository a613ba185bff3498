#pragma once

#include <QSqlDatabase>
#include <functional>
#include <memory>

// An open connection of its own, for work off the window's thread: made, used and closed in the
// thread that runs the work, as QtSql requires. Destroying it closes and removes the connection.
class QueryConnection {
public:
    virtual ~QueryConnection() = default;
    virtual QSqlDatabase database() const = 0;
};

// Opens a new connection under the given name; throws DatabaseError (or ConnectionError) when
// it cannot.
using ConnectionFactory = std::function<std::unique_ptr<QueryConnection>(const QString& connectionName)>;
