/*
 * Grants access to the qualification pages by the signed-in user's right on the Courses screen,
 * and grants option changes by administersUsers.
 */
#include "domain/QualificationAccess.h"

#include "domain/ScreenKeys.h"

namespace QualificationAccess {

bool maySee(const SignedInUser& user, const MsgLangRes& texts) {
    const QString right = user.right(ScreenKeys::Courses);
    // Rights are stored as level texts in the current language, so each level key is turned into
    // its text before comparing. Any other text, or none, denies.
    for (const QString& level :
         {LevelKeys::ReadOnly, LevelKeys::Insert, LevelKeys::Update, LevelKeys::InsertDelete})
        if (right == texts.text(level))
            return true;
    return false;
}

bool mayChangeOptions(const SignedInUser& user) {
    return user.administersUsers();
}

} // namespace QualificationAccess
