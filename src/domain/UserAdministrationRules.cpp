#include "domain/UserAdministrationRules.h"

#include "domain/ChangeHistory.h"
#include "domain/ScreenKeys.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/DatabaseError.h"
#include "engine/Sql.h"
#include "engine/StatementQuery.h"
#include "engine/UserPrompt.h"

#include <memory>

namespace {
QList<QVariantList> defaultRightsRows(const TTrainingDataModule& dm, const QString& userName) {
    QList<QVariantList> rows;
    for (const QString& screen : {ScreenKeys::Courses, ScreenKeys::Descriptions, ScreenKeys::Employee,
                                  ScreenKeys::TrainingEvents, ScreenKeys::TrainingRequests})
        rows.append({userName, dm.messages().text(screen), dm.messages().text(LevelKeys::ReadOnly)});
    return rows;
}

QString insertRightSql(const SqlDialect& d) {
    return QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
        .arg(d.table(QStringLiteral("TrainingAuthority")), d.quote(QStringLiteral("UserName")),
             d.quote(QStringLiteral("ScreenName")), d.quote(QStringLiteral("Authority")));
}

// The rights table holds 25 characters of a name: a longer name can own no rows.
bool canOwnRights(const QString& userName) {
    return userName.size() <=
           TableCatalogue::get(QStringLiteral("TrainingAuthority")).column(QStringLiteral("UserName"))->width;
}
} // namespace

namespace {
enum class Refusal { Skip, Throw };

void insertDefaultRights(const TTrainingDataModule& dm, const QString& userName, Refusal refusal) {
    for (const QVariantList& row : defaultRightsRows(dm, userName)) {
        try {
            // Each row on its own: a refused one leaves the others' transaction usable.
            WriteTransaction step(dm.database(), dm.dialect());
            dm.statementQuery().exec(insertRightSql(dm.dialect()), row);
            step.commit();
        } catch (const DatabaseError&) {
            if (refusal == Refusal::Throw)
                throw;
        }
    }
}

// Whether the user's row is still there, locked shared until the transaction ends: another
// workstation may have deleted the user since this one read it.
bool userRowLocked(const TTrainingDataModule& dm, const QString& userName) {
    const SqlDialect& d = dm.dialect();
    return Sql::scalar(dm.database(),
                       d.lockingSelect(d.table(QStringLiteral("User")),
                                       d.quote(QStringLiteral("UserName")) + QStringLiteral(" = ?"),
                                       SqlDialect::RowLock::Share),
                       {userName})
        .isValid();
}
} // namespace

void UserAdministrationRules::addDefaultRights(const TTrainingDataModule& dm, const QString& userName) {
    // Only for a user that is still there, or its rights would outlive it.
    WriteTransaction transaction(dm.database(), dm.dialect());
    if (!userRowLocked(dm, userName))
        return;
    insertDefaultRights(dm, userName, Refusal::Skip); // a refused row is dropped; the next one is tried
    transaction.commit();
}

void UserAdministrationRules::attach(TTrainingDataModule& dm) {
    DataSet* users = dm.AuthorityTable;
    DataSet* rights = dm.TMAuthorityDetailTable;
    // A user shown without any rights rows gets the defaults. A renamed user's rows keep the
    // old name; the new name gets its defaults when it is next selected, not while its own
    // rename is being stored.
    auto nameBeforeEdit = std::make_shared<QString>();
    auto justRenamed = std::make_shared<QString>();
    users->addRule(DataSet::RulePoint::BeforeEdit, [nameBeforeEdit](DataSet& row) {
        *nameBeforeEdit = row.text(QStringLiteral("UserName"));
    });
    users->addRule(DataSet::RulePoint::BeforePost, [nameBeforeEdit, justRenamed](DataSet& row) {
        const QString name = row.text(QStringLiteral("UserName"));
        if (row.state() == DataSet::State::Edit && name != *nameBeforeEdit)
            *justRenamed = name;
    });
    QObject::connect(users, &DataSet::currentRowChanged, &dm, [&dm, users, rights, justRenamed] {
        if (users->state() != DataSet::State::Browse || users->isEmpty() || !rights->isOpen())
            return;
        const QString name = users->text(QStringLiteral("UserName"));
        if (!justRenamed->isEmpty()) {
            if (name == *justRenamed)
                return;
            justRenamed->clear();
        }
        if (rights->rowCount() > 0)
            return;
        addDefaultRights(dm, name);
        rights->refresh();
    });
    // A new user and its default rows are stored together, or neither is.
    users->addInsertStep([&dm](DataSet& row) {
        const QString name = row.text(QStringLiteral("UserName"));
        if (!canOwnRights(name))
            return; // a refused row must not undo the user
        insertDefaultRights(dm, name, Refusal::Throw);
    });
    users->addRule(DataSet::RulePoint::BeforeDelete, [&dm](DataSet& row) {
        if (!dm.prompt().confirm(dm.messages().text(QStringLiteral("StrThisrecordwillbedeleted"))))
            throw Abort();
        // The administrator's own row stays, without a word.
        if (row.text(QStringLiteral("UserName")) == QLatin1String("Admin"))
            throw Abort();
    });
    users->addDeleteStep([&dm](DataSet& row) {
        dm.changeHistory().recordDeletesWhere(QStringLiteral("TrainingAuthority"), QStringLiteral("UserName"),
                                              row.value(QStringLiteral("UserName")));
        dm.statementQuery().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                     .arg(dm.dialect().table(QStringLiteral("TrainingAuthority")),
                                          dm.dialect().quote(QStringLiteral("UserName"))),
                                 {row.value(QStringLiteral("UserName"))});
    });
}
