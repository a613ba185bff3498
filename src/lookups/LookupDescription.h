#pragma once

#include "domain/LookupQuery.h"

#include <QSize>
#include <QString>
#include <vector>

// Everything that makes one lookup member: the listed table, its grid and its window.
struct LookupDescription {
    QString objectName; // the class name, which the language files key on
    QString caption;
    QString table;
    QString keyColumn; // the value a choice returns
    std::vector<LookupColumn> columns;
    int sortColumn = -1;     // grid column sorted ascending at open; -1: key order
    bool filter = true;      // a filter box above the grid, and grouping by a column
    bool groupByBox = false; // the "Group by" box above the grid
    bool stayOnTop = false;
    bool resizableColumns = true;
    bool fixedSize = false;
    bool opensOnInput = false; // opens on the row whose key equals the caller's value
    bool selectButton = false; // a bottom strip with a "Select" button
    QSize size{520, 420};      // client area at open
};
