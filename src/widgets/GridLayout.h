#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// What a user arranged in one grid and finds again next time: the columns' order and widths,
// the sort, the grouping and whether the group-by box shows. Kept per user and grid in the
// personal settings, by the fields' names, so a grid that gains or loses a column still
// takes what fits.
struct GridLayout {
    QStringList order;                          // fields, left to right
    std::vector<int> widths;                    // of the fields in `order`
    std::vector<std::pair<QString, bool>> sort; // field, descending
    QStringList groups;                         // fields, outermost first
    bool groupByBox = true;

    QString toText() const;
    static std::optional<GridLayout> fromText(const QString& text);

    // The key of one user's layout of one grid; any user name makes a plain key.
    static QString keyFor(const QString& user, const QString& grid);
    // The layout stored under this key (a user's name and a grid's name); nothing when none is.
    static std::optional<GridLayout> load(const QString& key);
    static void save(const QString& key, const GridLayout& layout);
    static void forget(const QString& key);
};
