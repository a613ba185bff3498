#pragma once

#include "exchange/TextDecoder.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <functional>

// A text file read a piece at a time, so that the text readers never hold more of a file than
// one piece and what they make of it.
namespace TextChunks {

// How reading ended: at the end of the device, because `take` said stop, or on an error.
enum class End { Finished, Stopped, Failed };

// Opens the file for reading; false, with the reason naming the file in error, when it cannot be.
bool open(QFile& file, QString* error);

// Reads the device to its end, decoding each piece and handing its text to `take`, which returns
// false to stop. On Failed the reason is in error.
End read(QIODevice& device, TextDecoder& decode, const std::function<bool(QStringView)>& take,
         QString* error);

} // namespace TextChunks
