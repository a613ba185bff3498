/*
 * Uses the data set's own prompt if it has one; otherwise uses one shared MessageBoxPrompt without
 * a parent.
 */
#include "widgets/PromptFor.h"

#include "engine/DataSet.h"
#include "widgets/MessageBoxPrompt.h"

UserPrompt& promptFor(const DataSet* dataSet) {
    if (dataSet && dataSet->prompt())
        return *dataSet->prompt();
    static MessageBoxPrompt messageBoxes;
    return messageBoxes;
}
