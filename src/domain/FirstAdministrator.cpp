/*
 * Checks whether any user row exists, and creates the first user inside a write transaction. It
 * inserts one user row, then one authority row per screen key through a single prepared statement.
 * The screen and level columns receive the active language's texts, not the keys. The transaction
 * is committed only after every insert has run.
 */
#include "domain/FirstAdministrator.h"

#include "domain/PasswordHasher.h"
#include "domain/ScreenKeys.h"
#include "engine/Sql.h"

bool FirstAdministrator::usersExist(const QSqlDatabase& db, const SqlDialect& dialect) {
    return Sql::scalar(db,
                       QStringLiteral("SELECT count(*) FROM %1").arg(dialect.table(QStringLiteral("User"))))
               .toInt() > 0;
}

void FirstAdministrator::create(const QSqlDatabase& db, const SqlDialect& dialect, const QString& password,
                                const MsgLangRes& texts) {
    WriteTransaction transaction(db, dialect);
    // An empty password is not hashed; an empty string value is bound in its place.
    Sql::run(
        db,
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
            .arg(dialect.table(QStringLiteral("User")), dialect.quote(QStringLiteral("UserName")),
                 dialect.quote(QStringLiteral("Password"))),
        {userName(), password.isEmpty() ? QVariant(QString()) : QVariant(PasswordHasher::hash(password))});
    QSqlQuery right = Sql::prepare(db, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                           .arg(dialect.table(QStringLiteral("TrainingAuthority")),
                                                dialect.quote(QStringLiteral("UserName")),
                                                dialect.quote(QStringLiteral("ScreenName")),
                                                dialect.quote(QStringLiteral("Authority"))));
    // The prepared insert is reused: each pass binds three new values and executes.
    for (const QString& screenKey : ScreenKeys::all()) {
        right.addBindValue(userName());
        right.addBindValue(texts.text(screenKey));
        right.addBindValue(texts.text(LevelKeys::InsertDelete));
        Sql::exec(right);
    }
    transaction.commit();
}
