#pragma once

#include "reports/ReportDocument.h"

#include <optional>

#include <QPageSize>

class QPrinter;
class QWidget;

// Prints a report's pages on a printer, each on a sheet of its own size and orientation, drawn by
// the same renderer as the preview. A paper chosen in page setup replaces the pages' own; the
// page is then scaled to fit it, in its own orientation.
namespace ReportPrinting {

struct Job {
    int firstPage = 0; // 0-based, both included
    int lastPage = -1; // -1: to the end
    int copies = 1;
    bool collate = true;                 // whole sets one after the other, or each page n times
    std::optional<QPageSize> paper = {}; // the paper chosen in page setup; none: the pages' own
};

// The pages of the job in the order they go to the printer.
std::vector<int> pageOrder(const ReportDocument& document, const Job& job);

// False when the printer could not be started; nothing was printed then.
bool print(const ReportDocument& document, QPrinter& printer, const Job& job);

// The print dialog: printer, page range (all, the current page, from-to) and copies, filled into
// the printer and the job. False when the person cancels.
bool askForJob(QPrinter& printer, Job& job, int currentPage, int pageCount, QWidget* parent);

} // namespace ReportPrinting
