#pragma once

#include "reports/ReportDocument.h"

#include <QDate>
#include <QLocale>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

// A table as it is to be printed: its columns (title, width, alignment) and its lines, each a
// row of cells or a group line, in the order they print.
struct PrintedTable {
    struct Column {
        QString title;
        int width = 2000; // hundredths of a millimetre
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Line {
        QStringList cells; // a group line: its text alone
        bool group = false;
        int level = 0; // how deep it is nested in groups
    };
    std::vector<Column> columns;
    std::vector<Line> lines;
};

struct TablePageSettings {
    // A table wider than the paper: made smaller until it fits, or its columns continued on the
    // pages that follow.
    enum class WideTable { ScaleToFit, ContinueOnNextPages };

    QString title;
    QPageSize paper = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    int margin = 1270;              // half an inch on every side
    int headerFooterDistance = 508; // from the paper's edge
    QDate date;                     // printed in the page header
    WideTable wideTable = WideTable::ScaleToFit;

    // Letter where it is the usual paper, A4 elsewhere.
    static QPageSize paperFor(const QLocale& locale);
};

// Lays a table out as pages of the report engine's page model, ready for the preview, the printer
// and PDF: the title above the table, the column titles again at the top of every page, group
// lines in bold and indented, the date in the page header and "Page n of m" in the footer.
namespace TablePages {
ReportDocument layout(const PrintedTable& table, const TablePageSettings& settings);
}
