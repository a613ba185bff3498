#pragma once

#include "exchange/TableWriter.h"

#include <QByteArray>
#include <QString>

// Texts as bytes in the encodings the export formats use. Windows-1252 cannot hold every letter
// (Cyrillic, Turkish İ and ğ, ...): each character it lacks is written as '?', the way Windows
// programs write them.
namespace CodePage {

QByteArray windows1252(QStringView text);
// Windows-1252 bytes as text; the five bytes the code page leaves unused read as the control
// characters of the same number, as Windows reads them.
QString fromWindows1252(QByteArrayView bytes);
QByteArray encoded(QStringView text, TextEncoding encoding);

// At most maxBytes bytes of the encoded text, never ending inside a UTF-8 sequence.
QByteArray encodedCut(QStringView text, TextEncoding encoding, int maxBytes);

} // namespace CodePage
