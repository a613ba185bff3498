#include "domain/LoginService.h"

#include "engine/DatabaseError.h"

#include "domain/PasswordHasher.h"
#include "domain/ScreenKeys.h"
#include "domain/UserPasswords.h"
#include "engine/Sql.h"

LoginService::LoginService(const QSqlDatabase& db, const SqlDialect& dialect) : db_(db), dialect_(dialect) {}

QStringList LoginService::userNames() const {
    QStringList names;
    QSqlQuery query = Sql::run(
        db_, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                 .arg(dialect_.quote(QStringLiteral("UserName")), dialect_.table(QStringLiteral("User"))));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

std::optional<SignedInUser> LoginService::signIn(const QString& typedUserName, const QString& typedPassword,
                                                 const MsgLangRes& screenTexts) const {
    const QString userName = dialect_.quote(QStringLiteral("UserName"));
    QSqlQuery user = Sql::run(db_,
                              QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?")
                                  .arg(userName, dialect_.quote(QStringLiteral("Password")),
                                       dialect_.table(QStringLiteral("User"))),
                              {typedUserName});
    if (!user.next())
        return std::nullopt;
    const QString storedUserName = user.value(0).toString();
    const QVariant storedPassword = user.value(1);
    user.finish();
    if (!PasswordHasher::matches(storedPassword, typedPassword))
        return std::nullopt;

    SignedInUser signedIn;
    // The table has no row order of its own, and backends sort texts each their own way. Sorted
    // here by screen, then level, in character order, a user with two rows for one screen gets
    // the same right on every backend: the level that comes last.
    const QString screenColumn = dialect_.quote(QStringLiteral("ScreenName"));
    const QString authorityColumn = dialect_.quote(QStringLiteral("Authority"));
    QSqlQuery rights = Sql::run(db_,
                                QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                    .arg(screenColumn, authorityColumn,
                                         dialect_.table(QStringLiteral("TrainingAuthority")), userName),
                                {storedUserName});
    std::vector<std::pair<QString, QString>> rows;
    while (rights.next())
        rows.emplace_back(rights.value(0).toString(), rights.value(1).toString());
    rights.finish();
    std::sort(rows.begin(), rows.end());
    const QStringList screenKeys = ScreenKeys::all();
    for (const auto& [screenName, level] : rows)
        for (const QString& key : screenKeys)
            if (screenName == screenTexts.text(key))
                signedIn.rights.insert(key, level); // a later row for the same screen wins
    signedIn.UserName = typedUserName;

    const QString stored = storedPassword.toString();
    if (!stored.isEmpty() && !PasswordHasher::isHashed(stored))
        upgradePlainPassword(storedUserName, stored);
    return signedIn;
}

void LoginService::upgradePlainPassword(const QString& storedUserName, const QString& plain) const {
    // The upgrade is a favour of the sign-in, never a condition of it.
    try {
        if (!UserPasswords::columnHoldsHashes(db_, dialect_)) {
            qInfo("The password of user \"%s\" stays unprotected: the database's password column is too "
                  "narrow for a hash. skillory-create-db --upgrade widens it.",
                  qUtf8Printable(storedUserName));
            return;
        }
    } catch (const DatabaseError& e) {
        qInfo("The password of user \"%s\" stays unprotected for now: the password column's width could not "
              "be read (%s).",
              qUtf8Printable(storedUserName), qUtf8Printable(e.text()));
        return;
    }
    // Naming the old value too means a password changed meanwhile elsewhere is left alone.
    QSqlQuery update(db_);
    if (!update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                            .arg(dialect_.table(QStringLiteral("User")),
                                 dialect_.quote(QStringLiteral("Password")),
                                 dialect_.quote(QStringLiteral("UserName")))))
        return;
    update.addBindValue(PasswordHasher::hash(plain));
    update.addBindValue(storedUserName);
    update.addBindValue(plain);
    update.exec(); // a login without write permission still signs in with the plain value
}
