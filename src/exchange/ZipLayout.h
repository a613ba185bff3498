#pragma once

#include <QtGlobal>

// The records of a zip archive that ZipWriter writes and ZipReader reads: each entry's local
// header before its bytes, the directory of every entry at the end, and the directory's end
// record after it. Numbers are little-endian.
namespace ZipLayout {

constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 directoryHeaderSignature = 0x02014b50;
constexpr quint32 directoryEndSignature = 0x06054b50;

constexpr qint64 localHeaderSize = 30;     // before the name and the extra field
constexpr qint64 directoryHeaderSize = 46; // before the name, the extra field and the comment
constexpr qint64 directoryEndSize = 22;    // before the archive's comment
constexpr qint64 longestComment = 0xFFFF;

constexpr quint16 storedMethod = 0;
constexpr quint16 deflatedMethod = 8;
constexpr quint16 encryptedFlag = 1 << 0;
constexpr quint16 namesInUtf8 = 1 << 11;

} // namespace ZipLayout
