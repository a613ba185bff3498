/*
 * Orders texts in the user's locale without regard to letter case. Both methods case-fold first
 * and hand the folded texts to the collator, then fall back to a code-point comparison of the
 * folded texts, so only case differences compare equal. places ranks a whole list at once.
 */
#include "engine/TextOrder.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

TextOrder::TextOrder() {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

int TextOrder::compare(const QString& a, const QString& b) const {
    // The collator sees case-folded texts, so letter case never counts, whatever the locale.
    const QString foldedA = a.toCaseFolded();
    const QString foldedB = b.toCaseFolded();
    const int byLocale = collator_.compare(foldedA, foldedB);
    return byLocale != 0 ? byLocale : foldedA.compare(foldedB);
}

std::vector<int> TextOrder::places(const std::vector<QString>& texts, int& count) const {
    std::vector<QString> folded;
    std::vector<QCollatorSortKey> keys;
    folded.reserve(texts.size());
    keys.reserve(texts.size());
    for (const QString& text : texts) {
        folded.push_back(text.toCaseFolded());
        // Sort keys are built once per text, not once per comparison; ties go to folded code
        // points, as in compare.
        keys.push_back(collator_.sortKey(folded.back()));
    }
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int byLocale = keys[size_t(a)].compare(keys[size_t(b)]);
        return byLocale != 0 ? byLocale < 0 : folded[size_t(a)] < folded[size_t(b)];
    });
    std::vector<int> place(texts.size());
    count = 0;
    // A new place starts only where folded texts differ: {"b","B","a"} gives places 1, 1, 0 and
    // count 2, and an empty list gives count 0.
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && folded[size_t(order[i])] != folded[size_t(order[i - 1])])
            ++count;
        place[size_t(order[i])] = count;
    }
    if (!order.empty())
        ++count;
    return place;
}
