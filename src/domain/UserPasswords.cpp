/*
 * Holds a password typed for the user row being edited and writes its hash into the row just
 * before the row is posted. setPending checks that the column is wide enough, marks the row
 * changed and keeps the text. The BeforePost rule then hashes it. Returning to Browse, or changing
 * rows while browsing, clears the text, so it never reaches another row.
 */
#include "domain/UserPasswords.h"

#include "domain/PasswordHasher.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/SchemaUpgrade.h"
#include "engine/UserPrompt.h"
#include <QCoreApplication>

namespace {
const QString User = QStringLiteral("User");
const QString Password = QStringLiteral("Password");

// 0 stands for a column without a limit.
bool holdsHashes(int width) {
    // A column exactly MaxHashLength wide still holds hashes.
    return width == 0 || width >= PasswordHasher::MaxHashLength;
}
} // namespace

UserPasswords::UserPasswords(TTrainingDataModule& dm) : dm_(dm) {
    DataSet* users = dm.AuthorityTable;
    users->addRule(DataSet::RulePoint::BeforePost, [this](DataSet& row) {
        if (!pending_.isEmpty())
            row.assignValue(Password, PasswordHasher::hash(pending_));
    });
    // A password belongs to the row it was typed for: it goes when that row is stored,
    // cancelled or left.
    QObject::connect(users, &DataSet::stateChanged, &dm, [this](DataSet::State state) {
        if (state == DataSet::State::Browse)
            pending_.clear();
    });
    QObject::connect(users, &DataSet::currentRowChanged, &dm, [this, users] {
        if (users->state() == DataSet::State::Browse)
            pending_.clear();
    });
}

bool UserPasswords::columnHoldsHashes(const QSqlDatabase& db, const SqlDialect& dialect) {
    return holdsHashes(SchemaUpgrade::storedWidth(db, dialect, User, Password));
}

bool UserPasswords::canStoreHashes() const {
    // The width is read from the database on the first call only; later calls reuse it.
    if (!storedWidth_)
        storedWidth_ = SchemaUpgrade::storedWidth(dm_.database(), dm_.dialect(), User, Password);
    return holdsHashes(*storedWidth_);
}

QString UserPasswords::narrowColumnMessage(int width) {
    return QCoreApplication::translate(
               "UserPasswords",
               "This database keeps only %1 characters of a password, too few for a protected "
               "password, so a new password cannot be stored. Ask your administrator to upgrade "
               "the database (skillory-create-db --upgrade).")
        .arg(width);
}

void UserPasswords::setPending(const QString& password) {
    // An empty password skips the width check. When the check runs, canStoreHashes has just filled
    // storedWidth_, so dereferencing it below is valid.
    if (!password.isEmpty() && !canStoreHashes()) {
        dm_.prompt().warning(narrowColumnMessage(*storedWidth_));
        throw Abort();
    }
    DataSet* users = dm_.AuthorityTable;
    // Writing the stored value back changes nothing but marks the row as changed.
    users->assignValue(Password, users->value(Password));
    pending_ = password;
}
