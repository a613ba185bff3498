#pragma once

#include "engine/DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>

class QSqlDriver;

// A connection the database went away from: the server stopped or restarted, the network
// dropped, the embedded database's file or its folder was taken away. A statement that finds
// this is reported with one clear text (the user's changes stay on screen) and is never run
// again by itself: its outcome is unknown. The next statement first opens the connection
// again, with the same settings and set-up, so the user stores the record once more without
// a restart.
namespace ConnectionLoss {

// Whether a failed statement's error means the connection is gone, not that it was refused.
bool isLoss(const QSqlDriver* driver, const QSqlError& error);

// Throws the error a failed statement stands for: a lost connection (marked for opening
// again) or the database's refusal.
[[noreturn]] void fail(const QSqlDriver* driver, const QSqlError& error);

// The error of a lost connection: the user's text, then the database's own words.
DatabaseError lost(const QString& detail);

// The user's text. The main window hands over its table's text when its language loads.
QString englishText();
QString text();
void setText(const QString& text);

// Opens a lost connection again, in place: the data sets hold its QSqlDatabase.
using Reopen = std::function<void()>;
// From now on a lost `db` is opened again by `reopen` before its next statement; until forget().
void watch(const QSqlDatabase& db, Reopen reopen);
void forget(const QSqlDatabase& db);

// For a step that runs nothing (preparing a statement, beginning a transaction) and failed:
// when the connection was found gone, it is opened again now and true returned, so the step can
// simply be taken once more. False for any other failure. Throws lost() when it cannot be opened.
bool reopenAfter(const QSqlDatabase& db, const QSqlError& error);

// Before each statement on `db`: a watched connection that was lost, or whose embedded database
// file is no longer where it was opened, is opened again. Throws lost() while that cannot be
// done, and while a write transaction begun before the loss is still open on it.
void ensureOpen(const QSqlDatabase& db);

} // namespace ConnectionLoss
