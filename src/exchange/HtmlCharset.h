#pragma once

#include "exchange/TextDecoder.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>

// The character encoding of an HTML page, found as a browser finds it: a byte order mark first,
// then a <meta charset> or <meta http-equiv="Content-Type" content="...; charset=..."> near the
// top; without either, UTF-8 when the whole page is valid UTF-8, otherwise Windows-1252. Latin-1
// and ASCII are read as Windows-1252, as browsers read them.
namespace HtmlCharset {

// The decoder for the page on the device, read from its start; the device is left at its start.
// Null, with the reason in error, when the device cannot be read.
std::unique_ptr<TextDecoder> decoderFor(QIODevice& device, QString* error);

// The encoding a charset label names ("utf-8", "ISO-8859-1", ...); nothing for one we do not read.
std::optional<TextEncoding> encodingNamed(QString label);

// The charset a page starting with `head` declares in a <meta> tag; empty when none.
QString declaredCharset(const QByteArray& head);

} // namespace HtmlCharset
