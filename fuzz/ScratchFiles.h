#pragma once

#include <QByteArray>
#include <QString>

// The readers that open files by name read the fuzzer's bytes from a folder of this process
// (in memory where /dev/shm is there), removed when the process ends.
namespace ScratchFiles {
QString path(const QString& name);
// Writes the bytes as the named file and returns its path.
QString write(const QString& name, const QByteArray& bytes);
void remove(const QString& name);
} // namespace ScratchFiles
