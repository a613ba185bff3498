#pragma once

#include <QString>
#include <QVariant>

// User passwords in dbo.User: Argon2id hashes (libsodium's encoded form, which carries its
// salt and starts with the marker "$argon2id$"). Older rows may still hold plain text.
class PasswordHasher {
public:
    static constexpr int MaxPasswordLength = 10;
    // No encoded hash is longer (libsodium's crypto_pwhash_STRBYTES less its terminating zero).
    static constexpr int MaxHashLength = 127;

    static QString hash(const QString& plain);
    static bool isHashed(const QString& stored);

    // Whether a typed password matches the stored value: a hash is verified, a plain value
    // compared character for character, and an empty or null value matches only an empty box.
    static bool matches(const QVariant& stored, const QString& typed);

    // Tests use the cheapest Argon2id limits; the program never calls this.
    static void useCheapestLimitsForTests();
};
