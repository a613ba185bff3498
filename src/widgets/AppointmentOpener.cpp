/*
 * Writes an appointment as an .ics file and opens files with the desktop's handler. save() returns
 * the written path, or an empty string when the folder, the file or its commit fails.
 */
#include "widgets/AppointmentOpener.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

QString AppointmentOpener::defaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::tempPath() : documents;
}

QString AppointmentOpener::save(const Appointment& appointment, const QString& folder) {
    const QString target = folder.isEmpty() ? defaultFolder() : folder;
    if (!QDir().mkpath(target))
        return {};
    // The event number is the part of the UID before its domain.
    const qsizetype at = appointment.uid.lastIndexOf(QLatin1Char('@'));
    // For a UID such as "E123@host" this gives "E123"; the last '@' counts, and a UID without one
    // is used whole.
    const QString eventNo = at >= 0 ? appointment.uid.left(at) : appointment.uid;
    const QString path = QDir(target).filePath(AppointmentWriter::safeName(eventNo) + QStringLiteral(".ics"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(AppointmentWriter::toICalendar(appointment, QDateTime::currentDateTimeUtc()));
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial file.
    return file.commit() ? path : QString();
}

bool AppointmentOpener::open(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
