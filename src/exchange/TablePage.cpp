#include "exchange/TablePage.h"

#include "exchange/ContentWidths.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int letterShortSide = 12240;
constexpr int letterLongSide = 15840;
constexpr int halfInch = 720;
// An average character of 9-point text, a little generous.
constexpr int twipsPerCharacter = 100;
// A column shows at least a short word, and a long text wraps rather than widening it further.
constexpr int fewestCharacters = 4;
constexpr int mostCharacters = 40;

} // namespace

TablePage tablePage(const ExportTable& table) {
    TablePage page;
    page.margin = halfInch;
    for (const int characters : contentWidths(table))
        page.columnWidths.push_back(std::clamp(characters, fewestCharacters, mostCharacters) *
                                        twipsPerCharacter +
                                    2 * TablePage::cellPadding);
    const long long needed = std::accumulate(page.columnWidths.begin(), page.columnWidths.end(), 0LL);
    page.landscape = needed > letterShortSide - 2 * halfInch;
    page.width = page.landscape ? letterLongSide : letterShortSide;
    page.height = page.landscape ? letterShortSide : letterLongSide;
    if (needed > page.textWidth())
        for (int& width : page.columnWidths)
            width = int(width * page.textWidth() / needed);
    return page;
}
