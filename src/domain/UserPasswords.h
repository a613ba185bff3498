#pragma once

#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

class TTrainingDataModule;

// The password of the user row shown for administration. A password typed for it waits
// here and is stored, hashed, together with the row; the stored value is never read back.
// A database whose password column is too narrow for a hash refuses new passwords and says
// why, until it is upgraded.
class UserPasswords {
public:
    explicit UserPasswords(TTrainingDataModule& dm);
    UserPasswords(const UserPasswords&) = delete;
    UserPasswords& operator=(const UserPasswords&) = delete;

    // Takes the password typed so far for the current user; from the first keystroke the row
    // counts as changed, so moving away stores it rather than dropping it. An empty text
    // keeps the stored password. Throws Abort (after a message) when the database cannot
    // hold a hashed password, or when the row may not be edited.
    void setPending(const QString& password);
    bool hasPending() const { return !pending_.isEmpty(); }

    // Whether the database's password column holds a hash; asked once.
    bool canStoreHashes() const;
    static bool columnHoldsHashes(const QSqlDatabase& db, const SqlDialect& dialect);
    // What the user is told when the column cannot.
    static QString narrowColumnMessage(int width);

private:
    TTrainingDataModule& dm_;
    QString pending_;
    mutable std::optional<int> storedWidth_;
};
