#include "domain/AppointmentSequence.h"

#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

namespace {
const QString Table = QStringLiteral("AppointmentSequence");
} // namespace

AppointmentSequence::AppointmentSequence(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect) {}

int AppointmentSequence::next(const QString& eventNo) {
    SchemaInstaller::ensureTable(db_, dialect_, Table);
    try {
        return raise(eventNo);
    } catch (const DatabaseError&) {
        // Two first sends of one event at the same moment: the other one's row is there now.
        return raise(eventNo);
    }
}

int AppointmentSequence::raise(const QString& eventNo) {
    const QString table = dialect_.table(Table);
    const QString event = dialect_.quote(QStringLiteral("EventNo"));
    const QString number = dialect_.quote(QStringLiteral("SequenceNo"));
    // Raised in place, so two senders never read the same number.
    WriteTransaction transaction(db_, dialect_);
    const QSqlQuery update = Sql::run(
        db_, QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 = ?").arg(table, number, event), {eventNo});
    if (update.numRowsAffected() <= 0)
        Sql::run(db_, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 0)").arg(table, event, number),
                 {eventNo});
    const QVariant sent = Sql::scalar(
        db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(number, table, event), {eventNo});
    transaction.commit();
    return sent.toInt();
}
