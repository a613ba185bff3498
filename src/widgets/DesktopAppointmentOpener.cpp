/*
 * Opens an existing local file with the desktop's handler; false if it is missing or cannot be
 * opened.
 */
#include "widgets/DesktopAppointmentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DesktopAppointmentOpener::open(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
