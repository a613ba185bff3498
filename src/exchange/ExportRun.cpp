/*
 * Writes an export to a draft inside a fresh temporary folder made in the target's folder. Then it
 * moves the draft, and any companion files the writer names, into that folder. The progress
 * callback is wrapped so that a writer's failure can be told apart from a stop the person asked
 * for.
 */
#include "exchange/ExportRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ExportRun {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ExportRun", text);
}

// Moves a finished file over the target's name; the target is replaced only once the file is there.
bool moveIntoPlace(const QString& from, const QString& to, QString* error) {
    // QFile::rename does not overwrite an existing file, so an old target has to be removed first.
    if (QFile::exists(to) && !QFile::remove(to)) {
        *error = tr("%1 cannot be replaced: it is read-only or open in another program.").arg(to);
        return false;
    }
    if (!QFile::rename(from, to)) {
        *error = tr("%1 cannot be written.").arg(to);
        return false;
    }
    return true;
}

} // namespace

Result write(const TableWriter& writer, const ExportTable& table, const ExportOptions& options,
             const QString& path, const ExportRowProgress& progress) {
    Result result;
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    if (!folder.exists()) {
        result.error = tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder.path()));
        return result;
    }
    // QTemporaryDir replaces the Xs with a random part. It removes the folder, with anything left
    // in it, when scratch goes out of scope, so a failed or stopped draft is deleted.
    QTemporaryDir scratch(folder.filePath(QStringLiteral(".skillory-export-XXXXXX")));
    if (!scratch.isValid()) {
        result.error = tr("Nothing can be written in %1: %2")
                           .arg(QDir::toNativeSeparators(folder.path()), scratch.errorString());
        return result;
    }
    const QString draft = scratch.filePath(target.fileName());
    bool stopped = false;
    // Records whether the caller's progress asked to stop; when no progress callback is given, it
    // never stops.
    const ExportRowProgress watched = [&](int done, int count) {
        stopped = progress && !progress(done, count);
        return !stopped;
    };
    QString error;
    if (!writer.write(table, options, draft, watched, &error)) {
        result.stopped = stopped;
        // A stop is reported through stopped alone, with empty error text, whatever text the
        // writer set.
        result.error = stopped ? QString() : error;
        return result;
    }
    QStringList finished{draft};
    // Companions are named from the draft's path and moved by file name after the main file.
    finished << writer.companions(draft);
    for (const QString& file : finished) {
        const QString destination = folder.filePath(QFileInfo(file).fileName());
        if (!moveIntoPlace(file, destination, &result.error))
            return result;
    }
    result.written = true;
    return result;
}

} // namespace ExportRun
