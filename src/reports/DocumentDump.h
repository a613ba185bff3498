#pragma once

#include "reports/ReportDocument.h"

#include <QString>

// The page model as plain text, one line per page and per item, for tests and for support to
// compare two runs. Lengths are hundredths of a millimetre; the text is the same for the same
// document on every machine:
//
//   page 1 21000x29700 portrait
//   1 text 1000,1000 15000x600 "Liberation Sans" 423 clipped "first line" "second line"
//   1 rule 1000,1600 -> 20000,1600 width 26 #000000
//   1 rect 1000,1000 15000x600 frame LTRB 26 #000000 fill #ffff00
//   1 picture 1000,2000 3000x4000 #0
//   font "Tahoma" -> "DejaVu Sans"
//   outline "Ann Smith" page 1 top 2000
namespace DocumentDump {

QString text(const ReportDocument& document);

} // namespace DocumentDump
