/*
 * By default a writer names no companion files; writers that write any override this.
 */
#include "exchange/TableWriter.h"

QStringList TableWriter::companions(const QString&) const {
    return {};
}
