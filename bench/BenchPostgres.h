#pragma once

#include <QCommandLineOption>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// A PostgreSQL server for the benchmarks, reached as user postgres without a password (the
// throwaway cluster scripts/pg-cluster starts). The large sample data lives in one database.
inline const QString benchPostgresLargeDatabase = QStringLiteral("skillory_large");

// --postgres HOST:PORT: measure on that server instead of the SQLite file.
inline QCommandLineOption postgresOption() {
    return {
        QStringLiteral("postgres"),
        QStringLiteral("Measure on this PostgreSQL server (user postgres, no password) instead of SQLite; "
                       "the large sample data is in its database skillory_large."),
        QStringLiteral("host:port")};
}

inline QSqlDatabase openBenchPostgres(const QString& name, const QString& hostPort, const QString& database) {
    const QStringList parts = hostPort.split(QLatin1Char(':'));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(parts.value(0));
    db.setPort(parts.value(1, QStringLiteral("5432")).toInt());
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(database);
    if (!db.open())
        qFatal("cannot open PostgreSQL database %s at %s: %s", qPrintable(database), qPrintable(hostPort),
               qPrintable(db.lastError().text()));
    return db;
}

// Creates the database when the server has none of that name; true when it did.
inline bool createBenchPostgresDatabase(const QString& hostPort, const QString& database) {
    bool created = false;
    {
        QSqlDatabase server =
            openBenchPostgres(QStringLiteral("bench-server"), hostPort, QStringLiteral("postgres"));
        QSqlQuery query(server);
        query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        query.addBindValue(database);
        if (!query.exec())
            qFatal("cannot look for database %s", qPrintable(database));
        if (!query.next()) {
            if (!query.exec(QStringLiteral("CREATE DATABASE %1").arg(database)))
                qFatal("cannot create database %s: %s", qPrintable(database),
                       qPrintable(query.lastError().text()));
            created = true;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-server"));
    return created;
}

// A new database `copy` holding what `source` holds (made from it as a template: no connection
// to the source may be open meanwhile). One of that name is dropped first.
inline void copyBenchPostgresDatabase(const QString& hostPort, const QString& source, const QString& copy) {
    {
        QSqlDatabase server =
            openBenchPostgres(QStringLiteral("bench-server"), hostPort, QStringLiteral("postgres"));
        QSqlQuery query(server);
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(copy));
        if (!query.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(copy, source)))
            qFatal("cannot copy database %s: %s", qPrintable(source), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-server"));
}

inline void dropBenchPostgresDatabase(const QString& hostPort, const QString& database) {
    {
        QSqlDatabase server =
            openBenchPostgres(QStringLiteral("bench-server"), hostPort, QStringLiteral("postgres"));
        QSqlQuery(server).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-server"));
}
