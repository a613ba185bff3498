#pragma once

#include "exchange/LotusWorksheetWriter.h"

// A Quattro Pro worksheet (.wq1, the DOS format).
class Wq1Writer : public LotusWorksheetWriter {
public:
    Wq1Writer() : LotusWorksheetWriter(LotusRecords::Dialect::QuattroPro) {}
    ExportFileFormat format() const override { return ExportFileFormat::Quattro; }
};
