/*
 * Guards edit, insert and delete on a screen: require() compares the user's right for that screen
 * with the message-table texts of the passing levels, and a refusal shows the access-denied text
 * and throws Abort.
 */
#include "domain/AccessRights.h"

#include "domain/ScreenKeys.h"
#include "engine/Abort.h"
#include "engine/UserPrompt.h"

AccessRights::AccessRights(const SignedInUser& user, const MsgLangRes& texts, UserPrompt& prompt)
    : user_(user), texts_(texts), prompt_(prompt) {}

bool AccessRights::allows(Operation operation, const QString& right, const MsgLangRes& texts) {
    QStringList passing;
    switch (operation) {
    // Levels nest: InsertDelete passes every operation, Insert passes edit and insert, and Update
    // passes edit only.
    case Operation::Edit:
        passing = {LevelKeys::Update, LevelKeys::Insert, LevelKeys::InsertDelete};
        break;
    case Operation::Insert:
        passing = {LevelKeys::Insert, LevelKeys::InsertDelete};
        break;
    case Operation::Delete:
        passing = {LevelKeys::InsertDelete};
        break;
    }
    for (const QString& level : passing)
        if (right == texts.text(level))
            return true;
    return false;
}

void AccessRights::require(Operation operation, const QString& screenKey) const {
    if (allows(operation, user_.right(screenKey), texts_))
        return;
    prompt_.message(texts_.text(QStringLiteral("StrAccessdenied")));
    throw Abort();
}

void AccessRights::RequireEditRight(const QString& screenKey) const {
    require(Operation::Edit, screenKey);
}
void AccessRights::RequireInsertRight(const QString& screenKey) const {
    require(Operation::Insert, screenKey);
}

void AccessRights::RequireDeleteRight(const QString& screenKey) const {
    // The question comes before the rights test, so a user without the right still answers it and
    // only then sees the refusal.
    if (!prompt_.confirm(texts_.text(QStringLiteral("StrThisrecordwillbedeleted"))))
        throw Abort();
    require(Operation::Delete, screenKey);
}
