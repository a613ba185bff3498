#include "exchange/TableWriter.h"

// One line per format as its writer comes; a format without a writer yet gives null.
std::unique_ptr<TableWriter> tableWriterFor(ExportFileFormat format) {
    switch (format) {
    default:
        return nullptr;
    }
}
