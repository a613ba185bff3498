#pragma once

#include <QMap>
#include <QString>

// Who signed in, with one rights text per screen key. Filled once by a successful login
// and only read afterwards.
struct SignedInUser {
    QString UserName;              // as typed in the login window, not as stored
    QMap<QString, QString> rights; // screen key -> Authority text; missing means empty

    QString right(const QString& screenKey) const { return rights.value(screenKey); }
    // Users and their rights are administered by "Admin" or "admin", as typed at login;
    // employees are imported by "Admin" only.
    bool administersUsers() const {
        return UserName == QLatin1String("Admin") || UserName == QLatin1String("admin");
    }
    bool importsEmployees() const { return UserName == QLatin1String("Admin"); }
    bool isEmpty() const { return UserName.isEmpty() && rights.isEmpty(); }
};
