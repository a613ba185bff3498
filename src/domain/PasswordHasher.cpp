/*
 * Hashes and checks user passwords with libsodium's Argon2id string functions, while still
 * accepting plain values that were never hashed. A module flag lowers the cost limits for tests.
 */
#include "domain/PasswordHasher.h"

#include <sodium.h>
#include <stdexcept>

namespace {

// Set by useCheapestLimitsForTests and read by every later hash.
bool cheapLimits = false;

// Runs before each libsodium use. sodium_init returns a negative value only on failure, and
// calling it again after a success is harmless.
void initSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("The cryptographic library could not be initialised.");
}

const QString Marker = QStringLiteral("$argon2id$");

// Ties MaxHashLength to the library's buffer size, so a column sized by it holds any encoded hash.
static_assert(PasswordHasher::MaxHashLength == crypto_pwhash_STRBYTES - 1);

} // namespace

void PasswordHasher::useCheapestLimitsForTests() {
    cheapLimits = true;
}

bool PasswordHasher::isHashed(const QString& stored) {
    return stored.startsWith(Marker);
}

QString PasswordHasher::hash(const QString& plain) {
    initSodium();
    const QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops =
        cheapLimits ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = cheapLimits ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, utf8.constData(), utf8.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) !=
        0)
        throw std::runtime_error("Not enough memory to protect the password.");
    // The encoded hash is ASCII, so Latin-1 reads it unchanged.
    return QString::fromLatin1(out);
}

bool PasswordHasher::matches(const QVariant& stored, const QString& typed) {
    // A null value and an empty one are treated alike.
    const QString value = stored.isNull() ? QString() : stored.toString();
    if (value.isEmpty())
        return typed.isEmpty();
    // Passwords have at most ten characters, so a longer text never matches.
    if (typed.size() > MaxPasswordLength)
        return false;
    if (!isHashed(value))
        return value == typed;
    initSodium();
    const QByteArray hashText = value.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(), utf8.size()) == 0;
}
