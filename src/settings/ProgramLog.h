#pragma once

#include <QString>

// The program's log: timestamped lines appended to skillory.log in the user's data folder, and
// passed to qInfo. For what an administrator wants to know afterwards (a read server that could
// not be reached) but no user needs to be asked about. Never give it a password.
class ProgramLog {
public:
    static void note(const QString& text);

    static QString path();
    // Tests point the log elsewhere.
    static void setPath(const QString& path);
};
