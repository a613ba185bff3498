/*
 * Keeps one temporary folder per process, under /dev/shm when it is writable and otherwise the
 * system temp folder, and maps scratch file names to paths in it; a write that fails at any step
 * aborts the run.
 */
#include "ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

QTemporaryDir& folder() {
    // Made on first use as a function-local static, so the folder is removed at normal process
    // exit.
    static QTemporaryDir dir = [] {
        const QString memory = QStringLiteral("/dev/shm");
        const QString base = QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
        return QTemporaryDir(base + QStringLiteral("/skillory-fuzz-XXXXXX"));
    }();
    if (!dir.isValid())
        std::abort();
    return dir;
}

} // namespace

QString ScratchFiles::path(const QString& name) {
    return folder().filePath(name);
}

QString ScratchFiles::write(const QString& name, const QByteArray& bytes) {
    const QString where = path(name);
    QFile file(where);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return where;
}

void ScratchFiles::remove(const QString& name) {
    QFile::remove(path(name));
}
