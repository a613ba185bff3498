#include "exchange/DbfWriter.h"
#include "exchange/DifWriter.h"
#include "exchange/ParadoxWriter.h"
#include "exchange/SpssWriter.h"
#include "exchange/SylkWriter.h"
#include "exchange/TableWriter.h"
#include "exchange/Wk1Writer.h"
#include "exchange/Wq1Writer.h"

// One line per format as its writer comes; a format without a writer yet gives null.
std::unique_ptr<TableWriter> tableWriterFor(ExportFileFormat format) {
    switch (format) {
    case ExportFileFormat::Paradox:
        return std::make_unique<ParadoxWriter>();
    case ExportFileFormat::DBase:
        return std::make_unique<DbfWriter>();
    case ExportFileFormat::Sylk:
        return std::make_unique<SylkWriter>();
    case ExportFileFormat::Dif:
        return std::make_unique<DifWriter>();
    case ExportFileFormat::Lotus:
        return std::make_unique<Wk1Writer>();
    case ExportFileFormat::Quattro:
        return std::make_unique<Wq1Writer>();
    case ExportFileFormat::Spss:
        return std::make_unique<SpssWriter>();
    default:
        return nullptr;
    }
}
