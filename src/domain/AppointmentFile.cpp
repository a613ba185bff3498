/*
 * Writes an appointment's calendar text to a file named after the encoded event number inside a
 * chosen folder. defaultFolder gives the documents folder, or the temp folder when the platform
 * reports none. pathFor builds the file path, and save uses that same path. save creates the
 * folder, writes through QSaveFile and reports any failure as text in Result.error.
 */
#include "domain/AppointmentFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

QString AppointmentFile::defaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::tempPath() : documents;
}

QString AppointmentFile::pathFor(const QString& eventNo, const QString& folder) {
    return QDir(folder).filePath(AppointmentWriter::encodedName(eventNo) + QStringLiteral(".ics"));
}

AppointmentFile::Result AppointmentFile::save(const Appointment& appointment, const QString& eventNo,
                                              const QString& folder) {
    // The path is filled in before anything can fail, so a failed result still tells where the
    // file was meant to go.
    Result result{pathFor(eventNo, folder), {}};
    if (!QDir().mkpath(folder)) {
        result.error = QCoreApplication::translate("AppointmentFile", "The folder %1 could not be created.")
                           .arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QByteArray text = AppointmentWriter::toICalendar(appointment, QDateTime::currentDateTimeUtc());
    QSaveFile file(result.path);
    // QSaveFile writes to a temporary file and commit() puts it in place. A failed open or a short
    // write skips the commit, so an existing file keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        result.error = file.errorString().isEmpty()
                           ? QCoreApplication::translate("AppointmentFile", "The file could not be written.")
                           : file.errorString();
    return result;
}
