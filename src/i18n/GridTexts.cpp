/*
 * Keeps the data grids' texts: a fixed English list, and a live lookup table seeded from it that
 * text() answers from. handOver copies into the live table, for each English key, any non-empty
 * text a language table gives; reset drops all such texts and rebuilds the table from the English
 * list. Both are function-local statics made on first use, so the English list is built once and
 * every caller shares the same live table. Keys outside the English list never enter the live
 * table.
 */
#include "i18n/GridTexts.h"

#include <QHash>
#include <iterator>

namespace GridTexts {

namespace {

using Texts = std::vector<std::pair<QString, QString>>;

// The pairs keep the array's order, which is also the order mainWindow adds them in. The vector is
// reserved to the array's exact count. Placeholders such as %d are kept as written.
Texts englishTexts() {
    static const std::pair<const char*, const char*> english[] = {
        {"StrcxSDatePopupToday", "Today"},
        {"StrcxSDatePopupClear", "Clear"},
        {"StrcxSDateError", "Invalid date"},
        {"StrcxSBlobButtonOK", "OK"},
        {"StrcxSBlobButtonCancel", "Cancel"},
        {"StrcxSBlobButtonClose", "Close"},
        {"StrcxSBlobMemo", "(Memo)"},
        {"StrcxSBlobMemoEmpty", "(memo)"},
        {"StrcxSBlobPicture", "(Picture)"},
        {"StrcxSBlobPictureEmpty", "(picture)"},
        {"StrscxExportToHtml", "Export to a web page (*.html)"},
        {"StrscxExportToXml", "Export to an XML document (*.xml)"},
        {"StrscxExportToText", "Export to a text file (*.txt)"},
        {"StrscxEmptyExportCache", "There is nothing to export"},
        {"StrscxIncorrectUnion", "The cells cannot be merged"},
        {"StrscxIllegalWidth", "The column width is not valid"},
        {"StrscxInvalidColumnRowCount", "The column or row count is not valid"},
        {"StrscxIllegalHeight", "The row height is not valid"},
        {"StrscxInvalidColumnIndex", "The column index %d out of bounds"},
        {"StrscxInvalidRowIndex", "The row index %d out of bounds"},
        {"StrscxInvalidStyleIndex", "The style index %d out of bounds"},
        {"StrscxExportToExcel", "Export to a spreadsheet (*.xls)"},
        {"StrscxWorkbookWrite", "The spreadsheet file could not be written"},
        {"StrscxInvalidCellDimension", "The cell size is not valid"},
        {"StrcxSTextTrue", "True"},
        {"StrcxSTextFalse", "False"},
        {"StrcxSEditValidateErrorText", "The value is not valid. Press Esc to discard the changes"},
        {"StrscxGridFilterIsEmpty", "<Filter is Empty>"},
        {"StrscxGridNoDataInfoText", "<No data to display>"},
        {"StrscxGridGroupByBoxCaption", "Drag a column header here to group by that column"},
        {"StrscxGridNewItemRowInfoText", "Click here to add a new row"},
        {"StrscxGridCustomizationFormCaption", "Customize"},
        {"StrscxGridCustomizationFormColumnsPageCaption", "Columns"},
        {"StrscxGridFilterCustomizeButtonCaption", "Customize..."},
        {"StrcxSGridNone", "None"},
        {"StrcxSGridSortColumnAsc", "Sort Ascending"},
        {"StrcxSGridSortColumnDesc", "Sort Descending"},
        {"StrcxSGridGroupByThisField", "Group By This Field"},
        {"StrcxSGridGroupByBox", "Group By Box"},
        {"StrcxSGridAlignmentSubMenu", "Alignment"},
        {"StrcxSGridAlignLeft", "Align Left"},
        {"StrcxSGridAlignRight", "Align Right"},
        {"StrcxSGridAlignCenter", "Center"},
        {"StrcxSGridRemoveColumn", "Remove This Column"},
        {"StrcxSGridFieldChooser", "Field Chooser"},
        {"StrcxSGridBestFit", "Best Fit"},
        {"StrcxSGridBestFitAllColumns", "Best Fit (all columns)"},
        {"StrcxSGridShowFooter", "Footer"},
        {"StrcxSGridShowGroupFooter", "Group Footers"},
        {"StrcxSGridSumMenuItem", "Sum"},
        {"StrcxSGridMinMenuItem", "Min"},
        {"StrcxSGridMaxMenuItem", "Max"},
        {"StrcxSGridCountMenuItem", "Count"},
        {"StrcxSGridAvgMenuItem", "Average"},
        {"StrcxSGridNoneMenuItem", "None"},
        {"StrcxSFilterBoolOperatorAnd", "AND"},
        {"StrcxSFilterBoolOperatorOr", "OR"},
        {"StrcxSFilterBoolOperatorNotAnd", "NOT AND"},
        {"StrcxSFilterBoolOperatorNotOr", "NOT OR"},
        {"StrcxSFilterRootButtonCaption", "Filter"},
        {"StrcxSFilterAddCondition", "Add Condition"},
        {"StrcxSFilterAddGroup", "Add Group"},
        {"StrcxSFilterRemoveRow", "Remove Row"},
        {"StrcxSFilterClearAll", "Clear All"},
        {"StrcxSFilterFooterAddCondition", "press the button to add a new condition"},
        {"StrcxSFilterGroupCaption", "applies to the following conditions"},
        {"StrcxSFilterRootGroupCaption", "<root>"},
        {"StrcxSFilterControlNullString", "<empty>"},
        {"StrcxSFilterErrorBuilding", "The filter could not be built from its source"},
        {"StrcxSFilterDialogCaption", "Custom Filter"},
        {"StrcxSFilterDialogInvalidValue", "Invalid value"},
        {"StrcxSFilterDialogUse", "Use"},
        {"StrcxSFilterDialogSingleCharacter", "to represent any single character"},
        {"StrcxSFilterDialogCharactersSeries", "to represent any series of characters"},
        {"StrcxSFilterDialogOperationAnd", "AND"},
        {"StrcxSFilterDialogOperationOr", "OR"},
        {"StrcxSFilterDialogRows", "Show rows where:"},
        {"StrcxSFilterControlDialogCaption", "Filter Builder"},
        {"StrcxSFilterControlDialogNewFile", "untitled.flt"},
        {"StrcxSFilterControlDialogOpenDialogCaption", "Open a Filter"},
        {"StrcxSFilterControlDialogSaveDialogCaption", "Save the Filter"},
        {"StrcxSFilterControlDialogActionSaveCaption", "Save As..."},
        {"StrcxSFilterControlDialogActionOpenCaption", "Open..."},
        {"StrcxSFilterControlDialogActionApplyCaption", "Apply"},
        {"StrcxSFilterControlDialogActionOkCaption", "OK"},
        {"StrcxSFilterControlDialogActionCancelCaption", "Cancel"},
        {"StrcxSFilterControlDialogFileExt", "flt"},
        {"StrcxSFilterControlDialogFileFilter", "Filters (*.flt)|*.flt"},
        {"StrcxSFilterOperatorEqual", "equals"},
        {"StrcxSFilterOperatorNotEqual", "does not equal"},
        {"StrcxSFilterOperatorLess", "is less than"},
        {"StrcxSFilterOperatorLessEqual", "is less than or equal to"},
        {"StrcxSFilterOperatorGreater", "is greater than"},
        {"StrcxSFilterOperatorGreaterEqual", "is greater than or equal to"},
        {"StrcxSFilterOperatorLike", "like"},
        {"StrcxSFilterOperatorNotLike", "not like"},
        {"StrcxSFilterOperatorBetween", "between"},
        {"StrcxSFilterOperatorNotBetween", "not between"},
        {"StrcxSFilterOperatorInList", "in"},
        {"StrcxSFilterOperatorNotInList", "not in"},
        {"StrcxSFilterOperatorYesterday", "is yesterday"},
        {"StrcxSFilterOperatorToday", "is today"},
        {"StrcxSFilterOperatorTomorrow", "is tomorrow"},
        {"StrcxSFilterOperatorLastWeek", "is last week"},
        {"StrcxSFilterOperatorLastMonth", "is last month"},
        {"StrcxSFilterOperatorLastYear", "is last year"},
        {"StrcxSFilterOperatorThisWeek", "is this week"},
        {"StrcxSFilterOperatorThisMonth", "is this month"},
        {"StrcxSFilterOperatorThisYear", "is this year"},
        {"StrcxSFilterOperatorNextWeek", "is next week"},
        {"StrcxSFilterOperatorNextMonth", "is next month"},
        {"StrcxSFilterOperatorNextYear", "is next year"},
        {"StrcxSFilterAndCaption", "and"},
        {"StrcxSFilterOrCaption", "or"},
        {"StrcxSFilterNotCaption", "not"},
        {"StrcxSFilterBlankCaption", "blank"},
        {"StrcxSFilterOperatorIsNull", "is blank"},
        {"StrcxSFilterOperatorIsNotNull", "is not blank"},
        {"StrcxSFilterOperatorBeginsWith", "begins with"},
        {"StrcxSFilterOperatorDoesNotBeginWith", "does not begin with"},
        {"StrcxSFilterOperatorEndsWith", "ends with"},
        {"StrcxSFilterOperatorDoesNotEndWith", "does not end with"},
        {"StrcxSFilterOperatorContains", "contains"},
        {"StrcxSFilterOperatorDoesNotContain", "does not contain"},
        {"StrcxSFilterBoxAllCaption", "(All)"},
        {"StrcxSFilterBoxCustomCaption", "(Custom...)"},
        {"StrcxSFilterBoxBlanksCaption", "(Blanks)"},
        {"StrcxSFilterBoxNonBlanksCaption", "(Non blanks)"},
    };
    Texts texts;
    texts.reserve(std::size(english));
    for (const auto& [key, text] : english)
        texts.emplace_back(QString::fromUtf8(key), QString::fromUtf8(text));
    return texts;
}

// If a key were repeated in the list, its later text would win, since insert replaces.
QHash<QString, QString> textsByKey(const Texts& texts) {
    QHash<QString, QString> byKey;
    for (const auto& [key, text] : texts)
        byKey.insert(key, text);
    return byKey;
}

// Seeded from builtIn on first use, by whichever of text, handOver or reset comes first. It is
// returned by reference, so handOver and reset change the one shared table in place.
QHash<QString, QString>& current() {
    static QHash<QString, QString> texts = textsByKey(builtIn());
    return texts;
}

} // namespace

// Built on the first call and kept for the rest of the run; every call returns a reference to the
// same vector.
const Texts& builtIn() {
    static const Texts texts = englishTexts();
    return texts;
}

// A key missing from the table gives an empty string, as QHash::value does.
QString text(const QString& key) {
    return current().value(key);
}

// Only the English list's keys are looked up, so any other key in the language table is ignored. A
// key whose text in that table is empty keeps whatever the live table already holds. If a first
// language gives StrcxSGridBestFit a text and a second gives it none, the first language's text
// stays; call reset first to start again from English.
void handOver(const MsgLangRes& table) {
    for (const auto& entry : builtIn()) {
        const QString translated = table.text(entry.first);
        if (!translated.isEmpty())
            current().insert(entry.first, translated);
    }
}

// Rebuilds the whole live table from the English list, dropping every text handOver put in, so
// after it text("StrcxSGridBestFit") gives "Best Fit" again.
void reset() {
    current() = textsByKey(builtIn());
}

} // namespace GridTexts
