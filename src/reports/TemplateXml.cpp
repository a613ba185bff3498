#include "reports/TemplateXml.h"

#include "reports/TemplateXmlReader.h"
#include "reports/TemplateXmlWriter.h"

#include <QFile>
#include <QSaveFile>

namespace TemplateXml {

ReadResult read(QIODevice& device, const QString& fileName) {
    return TemplateXmlReader(device.readAll(), fileName).read();
}

ReadResult read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.issues.push_back(
            {path, 0, 0, {}, {}, QStringLiteral("cannot open: %1").arg(file.errorString())});
        return result;
    }
    return read(file, path);
}

QByteArray write(const ReportTemplate& layout) {
    return TemplateXmlWriter().write(layout);
}

bool save(const ReportTemplate& layout, const QString& path, QString* error) {
    const QByteArray bytes = write(layout);
    QSaveFile file(path);
    // Unbuffered, so that a write the disk takes only part of shows here: with a buffer it
    // would fail inside commit(), which does not notice and puts a cut-off file in place.
    QString problem;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        problem = file.errorString();
    else if (const qint64 written = file.write(bytes); written != bytes.size())
        problem = QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(bytes.size());
    else if (!file.commit())
        problem = file.errorString();
    else
        return true;
    if (error)
        *error = problem;
    return false;
}

} // namespace TemplateXml
