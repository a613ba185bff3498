/*
 * Keeps key and text pairs in a vector searched from the front, so keys() lists them in declared
 * order and the first pair with a key wins.
 */
#include "i18n/MsgLangRes.h"

MsgLangRes::MsgLangRes(std::initializer_list<std::pair<const char*, const char*>> englishTexts) {
    for (const auto& [key, text] : englishTexts)
        entries_.emplace_back(QString::fromUtf8(key), QString::fromUtf8(text));
}

QString MsgLangRes::text(const QString& key) const {
    for (const auto& [k, t] : entries_)
        if (k == key)
            return t;
    return {};
}

bool MsgLangRes::contains(const QString& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key)
            return true;
    return false;
}

void MsgLangRes::setText(const QString& key, const QString& text) {
    for (auto& [k, t] : entries_) {
        if (k == key) {
            t = text;
            return;
        }
    }
    // An unknown key is appended after all the declared ones.
    entries_.emplace_back(key, text);
}

QStringList MsgLangRes::keys() const {
    QStringList list;
    for (const auto& entry : entries_)
        list << entry.first;
    return list;
}
