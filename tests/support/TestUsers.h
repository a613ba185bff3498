#pragma once

#include "domain/ScreenKeys.h"
#include "domain/SignedInUser.h"

#include <QMap>

// A signed-in user with one level on every screen, except where `exceptions` says otherwise.
inline SignedInUser userWith(const QString& name, const QString& level,
                             const QMap<QString, QString>& exceptions = {}) {
    SignedInUser user;
    user.UserName = name;
    for (const QString& key : ScreenKeys::all())
        user.rights.insert(key, exceptions.value(key, level));
    return user;
}
