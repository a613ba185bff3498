#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// LibreOffice, run headless, as the reader of formats only office programs read (Lotus and
// Quattro worksheets, SYLK, DIF, OpenDocument, Word, RTF). All files go in one run, since
// starting LibreOffice takes seconds; its own profile lives in a folder of its own so that runs
// never meet a user's settings or each other.
namespace OfficeConvert {

// Converts every file to `format` ("csv", "txt", ...) into outFolder; gives the converted paths
// in the same order (a file LibreOffice could not read has no file at its path). inputFilter, when
// given, says how to read the files ("Text - txt - csv (StarCalc):44,34,76" reads CSV as UTF-8).
// Stops the test program when LibreOffice is missing: scripts/install-deps installs it.
inline QStringList convert(const QStringList& files, const QString& format, const QString& outFolder,
                           const QString& inputFilter = {}) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        qFatal("soffice is missing: scripts/install-deps installs LibreOffice");
    QTemporaryDir profile;
    QProcess process;
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"),
                          format,
                          QStringLiteral("--outdir"),
                          outFolder};
    if (!inputFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + inputFilter;
    arguments << files;
    process.start(office, arguments);
    if (!process.waitForFinished(120000))
        qFatal("LibreOffice did not finish: %s", process.readAllStandardError().constData());
    QStringList converted;
    const QString suffix = format.section(QLatin1Char(':'), 0, 0);
    for (const QString& file : files)
        converted << QDir(outFolder).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + suffix);
    return converted;
}

} // namespace OfficeConvert
