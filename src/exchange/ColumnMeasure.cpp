/*
 * Walks every row of one column and returns the largest byte size of its values' text in the given
 * encoding; invalid values are skipped, and an empty column gives 0.
 */
#include "exchange/ColumnMeasure.h"

#include "exchange/CodePage.h"

#include <algorithm>

int longestEncodedText(const ExportTable& table, int column, TextEncoding encoding) {
    int longest = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant value = table.value(row, column);
        if (value.isValid())
            longest = std::max(longest, int(CodePage::encoded(value.toString(), encoding).size()));
    }
    return longest;
}
