/*
 * Selects the Lotus123 dialect of the shared Lotus worksheet writer and reports the Lotus export
 * format.
 */
#pragma once

#include "exchange/LotusWorksheetWriter.h"

// A Lotus 1-2-3 worksheet (.wk1, release 2).
class Wk1Writer : public LotusWorksheetWriter {
public:
    Wk1Writer() : LotusWorksheetWriter(LotusRecords::Dialect::Lotus123) {}
    ExportFileFormat format() const override { return ExportFileFormat::Lotus; }
};
