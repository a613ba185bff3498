#pragma once

#include "exchange/ExportTable.h"
#include "exchange/TableWriter.h"

// What table formats with fixed field sizes measure before they write: the longest text of a
// column in bytes of the file's encoding.
int longestEncodedText(const ExportTable& table, int column, TextEncoding encoding);
