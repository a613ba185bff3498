/*
 * Gives each distinct value of one store column, among the chosen rows, a small id, and then ranks
 * those ids. The constructor walks the rows once through an open-addressing IdTable, keyed by a
 * text's bytes or by a number's 64-bit order key. It records each row's id, the first row that
 * showed each id, and, for numbers, the keys by id. places() then orders the ids once per value:
 * texts through TextOrder, numbers by their keys. Id 0, the blank, keeps place 0.
 */
#include "engine/ColumnDictionary.h"

#include "engine/OrderKey.h"
#include "engine/TextOrder.h"

#include <algorithm>
#include <functional>
#include <numeric>

// Open addressing from a key to its id; ids number from 1 in order of first sight.
template <typename Key> class ColumnDictionary::IdTable {
public:
    // The slot count starts at 1024 and stays a power of two, so a hash is masked to a slot. keys_
    // and hashes_ start with a dummy entry at index 0, so ids begin at 1 and a slot holding 0 can
    // mean empty.
    IdTable() : slots_(1024, 0), keys_(1), hashes_(1) {}

    // The key's id, a new one when the key is new.
    int idOf(Key key) {
        // This is linear probing from the masked slot until an empty one. The stored hash is
        // compared before the key, so most mismatches skip the key comparison.
        const std::uint64_t hash = mixed(std::hash<Key>{}(key));
        size_t slot = hash & (slots_.size() - 1);
        while (const int id = slots_[slot]) {
            if (hashes_[size_t(id)] == hash && keys_[size_t(id)] == key)
                return id;
            slot = (slot + 1) & (slots_.size() - 1);
        }
        // A new key takes the next id, which is keys_.size() because of the dummy entry: the first
        // key gets id 1.
        const int id = int(keys_.size());
        keys_.push_back(key);
        hashes_.push_back(hash);
        slots_[slot] = id;
        // The table stays at most half full, so probing always reaches an empty slot. With 1024
        // slots, the 512th key makes keys_ hold 513 entries, and 1026 > 1024 doubles the slots to
        // 2048.
        if (keys_.size() * 2 > slots_.size())
            grow();
        return id;
    }
    const std::vector<Key>& keys() const { return keys_; } // by id; [0] unused

private:
    // std::hash of a number is the number itself: spread its bits before masking.
    static std::uint64_t mixed(std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h;
    }
    void grow() {
        // The table is rebuilt from the stored hashes, so no key is hashed again. Ids keep their
        // numbers; only their slots move.
        slots_.assign(slots_.size() * 2, 0);
        for (int id = 1; id < int(keys_.size()); ++id) {
            size_t slot = hashes_[size_t(id)] & (slots_.size() - 1);
            while (slots_[slot])
                slot = (slot + 1) & (slots_.size() - 1);
            slots_[slot] = id;
        }
    }

    std::vector<int> slots_; // 0: empty
    std::vector<Key> keys_;
    std::vector<std::uint64_t> hashes_;
};

ColumnDictionary::ColumnDictionary(const ResultStore& store, int column, bool byDay,
                                   std::span<const int> rows, int rowLimit, const CancelFlag& cancel)
    : store_(store), column_(column), ids_(size_t(rowLimit), 0), firstRows_(1, -1) {
    if (store.columns()[size_t(column)].kind == ResultStore::Kind::Text)
        addTexts(rows, cancel);
    else
        addNumbers(rows, byDay, cancel);
}

void ColumnDictionary::addTexts(std::span<const int> rows, const CancelFlag& cancel) {
    // The table lives only for this pass. Afterwards only the ids remain, and a value's text is
    // read again through its first row.
    IdTable<std::string_view> table;
    std::string_view previous;
    int previousId = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The flag is read at step 0 and every 4096th step. On cancel, the rows not yet reached
        // keep id 0 from the constructor and so read as blank.
        if (cancel.raisedAt(i))
            return;
        const int row = rows[i];
        const std::string_view bytes = store_.textBytes(row, column_);
        int id = 0;
        // An empty text is blank: it keeps id 0, and only the first blank row is noted.
        if (bytes.empty()) {
            if (firstRows_[0] < 0)
                firstRows_[0] = row;
        } else if (i > 0 && bytes == previous) { // results often repeat a value on following rows
            // The previous row's id is reused without a hash lookup.
            id = previousId;
        } else {
            id = table.idOf(bytes);
            // firstRows_ has one entry per id, the blank's included, so an id equal to its size is
            // new and this row is its first.
            if (id == int(firstRows_.size()))
                firstRows_.push_back(row);
        }
        ids_[size_t(row)] = id;
        previous = bytes;
        previousId = id;
    }
}

void ColumnDictionary::addNumbers(std::span<const int> rows, bool byDay, const CancelFlag& cancel) {
    IdTable<std::uint64_t> table;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (cancel.raisedAt(i))
            return;
        const int row = rows[i];
        int id = 0;
        if (store_.isNull(row, column_)) {
            if (firstRows_[0] < 0)
                firstRows_[0] = row;
        } else {
            // The order key both tells values apart here and orders them in places(); byDay is
            // passed on to it.
            id = table.idOf(OrderKey::ofCell(store_, row, column_, byDay));
            if (id == int(firstRows_.size()))
                firstRows_.push_back(row);
        }
        ids_[size_t(row)] = id;
    }
    // Kept by id for places(), whose sort compares these keys; entry 0 is the dummy.
    numberKeys_ = table.keys();
}

std::vector<int> ColumnDictionary::places(int& count) const {
    // Indexed by id. place[0] stays 0, the blank's place.
    std::vector<int> place(size_t(size()), 0);
    if (store_.columns()[size_t(column_)].kind == ResultStore::Kind::Text) {
        std::vector<QString> texts;
        texts.reserve(size_t(size()) - 1);
        // Each id's text is read from the first row that held it, so TextOrder gets one text per
        // id, in id order.
        for (int id = 1; id < size(); ++id)
            texts.push_back(store_.text(firstRow(id), column_));
        const std::vector<int> textPlaces = TextOrder().places(texts, count);
        for (int id = 1; id < size(); ++id)
            place[size_t(id)] = textPlaces[size_t(id) - 1] + 1;
    } else {
        std::vector<int> order(size_t(size()) - 1);
        // The ids 1 to size()-1 are sorted by their number keys. The IdTable gave every key one id
        // only, so no two ids tie and each gets its own place.
        std::iota(order.begin(), order.end(), 1);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return numberKeys_[size_t(a)] < numberKeys_[size_t(b)]; });
        for (size_t i = 0; i < order.size(); ++i)
            place[size_t(order[i])] = int(i) + 1;
        count = int(order.size());
    }
    ++count; // the blank place
    return place;
}
