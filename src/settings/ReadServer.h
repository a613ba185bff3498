#pragma once

#include "settings/DataSourceSettings.h"

#include <QSqlDatabase>
#include <memory>

class WritePosition;

// What the program knows of the read server of one database server, shared by every connection
// to that database in the program: where this user's last write reached, and whether the read
// server could be reached. A read server that failed is left alone for a while, so a dead host
// does not cost every search its connect timeout.
class ReadServer {
public:
    // How long reads stay on the database server after the read server failed to connect.
    static constexpr int RetryAfterMs = 30000;
    // How long a read waits for the read server to replay this user's last write before it
    // reads on the database server instead, and how often it looks meanwhile.
    static constexpr int CatchUpWaitMs = 250;
    static constexpr int CatchUpPollMs = 25;

    // The write position of the database `primary` names (made on first use).
    static std::shared_ptr<WritePosition> positionFor(const DataSourceSettings& primary);

    // Whether a reading connection should try the read server now.
    static bool worthTrying(const DataSourceSettings& primary);
    // The read server could not be opened: noted in the program's log (once until it is
    // reached again) with `reason`, which must hold no password.
    static void unreachable(const DataSourceSettings& primary, const QString& reason);
    static void reached(const DataSourceSettings& primary);

    // Whether `replica` holds everything this program wrote to `primary`; waits a little for it.
    // A server that is no replica holds it all.
    static bool holdsWrites(const QSqlDatabase& replica, const DataSourceSettings& primary);
};
