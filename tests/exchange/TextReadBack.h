#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs tests/exchange/read_back.py, the Python readers of the exported files, and gives what they
// found. python-ldap and the csv, html, xml and json modules are installed for Debian's own
// interpreter; a python3 earlier on PATH may lack them.
namespace TextReadBack {

struct Result {
    QJsonObject found;
    QString failure; // empty when the reader read the file
};

inline Result read(const QString& command, const QString& path, const QStringList& extra = {}) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(SKILLORY_READ_BACK), command, path} + extra);
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        result.failure = QStringLiteral("%1 could not read %2: %3")
                             .arg(command, path, QString::fromUtf8(process.readAllStandardError()));
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
    if (!document.isObject())
        result.failure = QStringLiteral("the reader printed no JSON object: %1").arg(error.errorString());
    result.found = document.object();
    return result;
}

} // namespace TextReadBack
