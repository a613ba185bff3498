#pragma once

#include <QString>
#include <stdexcept>

// Protects the database password stored in localsettings.dat: libsodium secretbox with a
// key derived from this machine's id, so the file is useless when copied elsewhere.
// A protected value starts with a marker; a value without it is read as plain text.
class PasswordProtector {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static QString marker() { return QStringLiteral("protected:v1:"); }
    static bool isProtected(const QString& value) { return value.startsWith(marker()); }

    // The protected form of a password, for pasting into the settings file.
    static QString protect(const QString& plain);
    // The plain text of a stored value. Throws Error (without the secret in its text)
    // when a protected value cannot be opened on this machine.
    static QString reveal(const QString& stored);

    // The machine id the key is derived from; tests may set another.
    static void setMachineIdForTests(const QByteArray& id);
};
