#pragma once

#include <QCollator>
#include <QString>
#include <vector>

// How texts compare in a result: in the user's locale order and without regard to letter case.
// Texts that differ only in case are equal; texts the locale ranks alike but that differ
// otherwise are still told apart, by their code points.
class TextOrder {
public:
    TextOrder();

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(const QString& a, const QString& b) const;

    // Each text's place in this order, from 0; equal texts share a place. Returns the places and
    // sets `count` to how many places there are.
    std::vector<int> places(const std::vector<QString>& texts, int& count) const;

private:
    QCollator collator_;
};
