#pragma once

#include "ReportPages.h"
#include "exchange/ExportRun.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// What readers nobody here wrote find in written files: the Python scripts beside the tests
// (openpyxl for workbooks, zipfile for archives, an OpenDocument text reader), each printing JSON.
namespace ExportReadBack {

// What `script` (a file name in tests/exchange) prints about `file`.
inline QJsonObject read(const char* script, const QString& file) {
    // python3-openpyxl is installed for Debian's own interpreter; a python3 earlier on PATH may
    // not have it.
    const QString out = ReportPages::runTool(
        QStringLiteral("/usr/bin/python3"),
        {QDir(QStringLiteral(SKILLORY_READERS_DIR)).filePath(QLatin1String(script)), file});
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

// Rows of one text column "Code": "R1", "R2", ...
inline ExportTable codes(int count) {
    auto rows =
        std::make_shared<ResultStore>(std::vector<ResultStore::Column>{{"Code", ResultStore::Kind::Text}});
    for (int i = 1; i <= count; ++i)
        rows->appendRow({QStringLiteral("R%1").arg(i)});
    return ExportTable(rows, {{QStringLiteral("Code"), QStringLiteral("Code"), ColumnType::Text, 10}});
}

// Progress is told every few hundred rows and at the end; a watcher that says stop at the first
// report stops the export there, and nothing is left in the folder.
inline void verifyProgressCanStop(const TableWriter& writer) {
    constexpr int count = 600;
    QTemporaryDir folder;
    const QString path =
        folder.filePath(QStringLiteral("export.") + exportFormatInfo(writer.format()).suffix);
    QList<int> told;
    ExportRun::Result result = ExportRun::write(writer, codes(count), {}, path, [&](int done, int) {
        told << done;
        return true;
    });
    QVERIFY2(result.written, qPrintable(result.error));
    QVERIFY(told.size() > 1);
    QCOMPARE(told.last(), count);

    QVERIFY(QFile::remove(path));
    told.clear();
    result = ExportRun::write(writer, codes(count), {}, path, [&](int done, int) {
        told << done;
        return false;
    });
    QVERIFY(result.stopped);
    QVERIFY(!result.written);
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first() < count);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

} // namespace ExportReadBack
