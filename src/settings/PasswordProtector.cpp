/*
 * Turns a password into marker-prefixed base64 text and back, using libsodium secretbox with a key
 * hashed from the machine id. protect() and reveal() each initialise the library and derive the
 * key afresh, and they share one box layout: nonce, then MAC, then ciphertext. A test override of
 * the machine id is kept in a function-local static and replaces the system id for every later
 * call in the process.
 */
#include "settings/PasswordProtector.h"

#include <QSysInfo>
#include <sodium.h>

namespace {

// Empty means no override; setMachineIdForTests writes here and deriveKey reads it.
QByteArray& machineIdOverride() {
    static QByteArray id;
    return id;
}

void initSodium() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // an error and repeated calls are harmless.
    if (sodium_init() < 0)
        throw PasswordProtector::Error("The cryptographic library could not be initialised.");
}

QByteArray deriveKey() {
    const QByteArray machineId =
        machineIdOverride().isEmpty() ? QSysInfo::machineUniqueId() : machineIdOverride();
    if (machineId.isEmpty())
        throw PasswordProtector::Error("This machine has no machine id to protect the password with.");
    static const char context[] = "Skillory localsettings.dat password key v1";
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    // The context goes in as the hash key, without its terminating NUL, and the output is exactly
    // crypto_secretbox_KEYBYTES long; the same machine id always gives the same key.
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), key.size(),
                       reinterpret_cast<const unsigned char*>(machineId.constData()), machineId.size(),
                       reinterpret_cast<const unsigned char*>(context), sizeof context - 1);
    return key;
}

} // namespace

void PasswordProtector::setMachineIdForTests(const QByteArray& id) {
    machineIdOverride() = id;
}

QString PasswordProtector::protect(const QString& plain) {
    initSodium();
    const QByteArray key = deriveKey();
    const QByteArray message = plain.toUtf8();
    // Example: an 8-byte UTF-8 password needs 24 nonce + 16 MAC + 8 = 48 bytes.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A fresh random nonce on each call, so protecting one password twice gives two different
    // texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()), message.size(), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return marker() + QString::fromLatin1(box.toBase64());
}

QString PasswordProtector::reveal(const QString& stored) {
    if (!isProtected(stored))
        return stored;
    initSodium();
    const QByteArray box = QByteArray::fromBase64(stored.mid(marker().size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than nonce plus MAC (40 bytes) cannot be a box, so it is rejected before
    // decryption is tried.
    if (box.size() < overhead)
        throw Error("The protected password in the settings file is damaged.");
    const QByteArray key = deriveKey();
    QByteArray plain(box.size() - overhead, Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // Fails when the MAC does not check, as with a key from another machine id or with altered
    // bytes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   box.size() - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        throw Error("The protected password in the settings file was made on another machine or is damaged; "
                    "protect it again on this machine with skillory-protect-password.");
    return QString::fromUtf8(plain);
}
