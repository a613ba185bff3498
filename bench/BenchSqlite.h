#pragma once

#include <QCommandLineOption>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The embedded database as the program opens it: an in-memory main schema with the file
// attached as dbo. Benchmarks use it to reach a sample database without any settings file.
inline QSqlDatabase openBenchSqlite(const QString& name, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        qFatal("cannot open SQLite");
    QSqlQuery attach(db);
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
    attach.addBindValue(file);
    if (!attach.exec())
        qFatal("cannot attach %s", qPrintable(file));
    return db;
}

// --large FILE: the large sample database, bench/data/large.db unless given.
inline QCommandLineOption largeDatabaseOption() {
    return {QStringLiteral("large"), QStringLiteral("The large sample database."), QStringLiteral("file"),
            QStringLiteral(SKILLORY_SOURCE_DIR "/bench/data/large.db")};
}
