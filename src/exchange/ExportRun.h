#pragma once

#include "exchange/TableWriter.h"

#include <QString>

// Runs a writer so that nothing half-written is ever left under the chosen name: the file (and
// its companions) are written in a temporary folder beside the target and moved into place only
// when the writer finished; a failed or stopped export leaves the folder as it was, an older file
// of that name included.
namespace ExportRun {

struct Result {
    bool written = false;
    bool stopped = false; // progress said stop
    QString error;        // why it was not written, when it was not stopped
};

Result write(const TableWriter& writer, const ExportTable& table, const ExportOptions& options,
             const QString& path, const ExportRowProgress& progress = {});

} // namespace ExportRun
