// The SQL script export, run by the backends' own command-line tools: sqlite3 into a scratch
// file, psql into a scratch database on the run's PostgreSQL server. The rows read back from the
// table the script made equal the fixture's, value by value.
#include "ExportFixture.h"
#include "TestDatabase.h"
#include "exchange/ExportNames.h"
#include "exchange/ExportRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct ToolRun {
    QByteArray output;
    QString failure; // empty when the tool ran to a good end
};

ToolRun run(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        result.failure =
            QStringLiteral("%1 failed: %2 %3")
                .arg(program, QString::fromUtf8(process.readAllStandardError()), process.errorString());
        return result;
    }
    result.output = process.readAllStandardOutput();
    return result;
}

// A table whose field names are longer than PostgreSQL keeps and differ only past its limit, with
// a value longer than its column's declared width.
ExportTable longNames() {
    const QString stem = QString(70, QLatin1Char('n'));
    using K = ResultStore::Kind;
    auto rows = std::make_shared<ResultStore>(std::vector<ResultStore::Column>{
        {stem + QLatin1Char('1'), K::Text}, {stem + QLatin1Char('2'), K::Text}});
    rows->appendRow({QStringLiteral("a"), QStringLiteral("beyond five characters")});
    return ExportTable(rows, {{stem + QLatin1Char('1'), QStringLiteral("First"), ColumnType::Text, 5},
                              {stem + QLatin1Char('2'), QStringLiteral("Second"), ColumnType::Text, 5}});
}

// A value as the backend gave it in JSON, in the form the fixture holds.
QVariant readBack(const QJsonValue& found, ColumnType type) {
    if (found.isNull() || found.isUndefined())
        return {};
    switch (type) {
    case ColumnType::Boolean:
        return found.isBool() ? found.toBool() : found.toInt() != 0; // SQLite keeps 1 and 0
    case ColumnType::DateTime:
        return QDateTime::fromString(found.toString(), Qt::ISODateWithMs);
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return qlonglong(found.toDouble());
    case ColumnType::Float:
    case ColumnType::Money:
        return found.toDouble();
    default:
        return found.toString();
    }
}

} // namespace

class TestSqlScript : public QObject {
    Q_OBJECT

    // Writes the table's script for the run's backend, runs it into a scratch database and gives
    // the table's rows as the backend's JSON, in the order of the first column.
    QJsonArray roundTrip(const ExportTable& table, const QTemporaryDir& dir, QString* failure) {
        const bool postgres = TestDatabase::backend() == Backend::PostgreSql;
        ExportOptions options;
        options.dialect = postgres ? ScriptDialect::PostgreSql : ScriptDialect::Sqlite;
        const QString script = dir.filePath(QStringLiteral("export.sql"));
        const ExportRun::Result written =
            ExportRun::write(*tableWriterFor(ExportFileFormat::SqlScript), table, options, script);
        if (!written.written) {
            *failure = written.error;
            return {};
        }
        ToolRun read;
        if (postgres) {
            database_ = std::make_unique<TestDatabase>(QStringLiteral("sqlscript"));
            const QString name =
                database_->connect(QStringLiteral("skillory-sqlscript"))->database().databaseName();
            const QStringList server{
                QStringLiteral("-X"),
                QStringLiteral("-q"),
                QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"),
                qEnvironmentVariable("SKILLORY_TEST_PG_HOST"),
                QStringLiteral("-p"),
                qEnvironmentVariable("SKILLORY_TEST_PG_PORT"),
                QStringLiteral("-U"),
                qEnvironmentVariable("SKILLORY_TEST_PG_USER", QStringLiteral("postgres")),
                QStringLiteral("-d"),
                name};
            const ToolRun filled =
                run(QStringLiteral("psql"), server + QStringList{QStringLiteral("-f"), script});
            if (!filled.failure.isEmpty()) {
                *failure = filled.failure;
                return {};
            }
            read = run(QStringLiteral("psql"),
                       server + QStringList{QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-c"),
                                            QStringLiteral(
                                                "SELECT json_agg(t) FROM (SELECT * FROM dbo ORDER BY 1) t")});
        } else {
            const QString file = dir.filePath(QStringLiteral("scratch.db"));
            const ToolRun filled = run(QStringLiteral("sqlite3"),
                                       {QStringLiteral("-bail"), file, QStringLiteral(".read ") + script});
            if (!filled.failure.isEmpty()) {
                *failure = filled.failure;
                return {};
            }
            read = run(QStringLiteral("sqlite3"),
                       {QStringLiteral("-json"), file, QStringLiteral("SELECT * FROM dbo ORDER BY 1")});
        }
        if (!read.failure.isEmpty()) {
            *failure = read.failure;
            return {};
        }
        return QJsonDocument::fromJson(read.output).array();
    }

    std::unique_ptr<TestDatabase> database_;

private slots:
    void cleanup() { database_.reset(); }

    // Every value of the fixture, from the table the script made.
    void rowsReadBackAsExported() {
        SKILLORY_REQUIRE_BACKEND();
        QTemporaryDir dir;
        const ExportTable table = ExportFixture::trickyTable();
        QString failure;
        const QJsonArray rows = roundTrip(table, dir, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows.size(), table.rowCount());
        const bool postgres = TestDatabase::backend() == Backend::PostgreSql;
        for (int row = 0; row < table.rowCount(); ++row) {
            const QJsonObject found = rows.at(row).toObject();
            QCOMPARE(found.size(), table.columnCount());
            for (int column = 0; column < table.columnCount(); ++column) {
                const ExportColumn& c = table.column(column);
                const QString name = postgres ? c.field.toLower() : c.field; // PostgreSQL folds names
                QVERIFY2(found.contains(name), qPrintable(name));
                const QVariant value = table.value(row, column);
                QCOMPARE(readBack(found.value(name), c.type), value);
            }
        }
    }

    // Names the backend would cut into one stay apart; a text wider than its column still fits.
    void namesAndTextsFit() {
        SKILLORY_REQUIRE_BACKEND();
        QTemporaryDir dir;
        const ExportTable table = longNames();
        QString failure;
        const QJsonArray rows = roundTrip(table, dir, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.at(0).toObject();
        QCOMPARE(row.size(), table.columnCount());
        QStringList values;
        for (const QString& key : row.keys())
            values << row.value(key).toString();
        values.sort();
        QCOMPARE(values, (QStringList{QStringLiteral("a"), QStringLiteral("beyond five characters")}));
    }

    // The SQL Server script cannot be run here; its literals are checked as text: N'' for
    // letters beyond ASCII, ISO dates, Booleans as bits, bracketed names.
    void sqlServerLiterals() {
        QTemporaryDir dir;
        ExportOptions options;
        options.dialect = ScriptDialect::SqlServer;
        const QString script = dir.filePath(QStringLiteral("export.sql"));
        QVERIFY(ExportRun::write(*tableWriterFor(ExportFileFormat::SqlScript), ExportFixture::trickyTable(),
                                 options, script)
                    .written);
        QFile file(script);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.contains(QStringLiteral("CREATE TABLE [dbo] (")));
        QVERIFY(text.contains(QStringLiteral("[Notes] nvarchar(max)")));
        QVERIFY(text.contains(QStringLiteral(
            "VALUES ('R1', 'Say \"hi\", then; go', 'line one\nline two\tafter a tab', 3, 71.5, 1234.5, "
            "'2024-03-07T00:00:00', 1)")));
        QVERIFY(
            text.contains(QStringLiteral("VALUES ('R2', N'Ünal Çelik, İğneada', N'Жанна Петрова', 0, 0, 0, "
                                         "'2024-11-27T08:05:09', 0)")));
        QVERIFY(text.contains(QStringLiteral("BEGIN TRANSACTION;")));
        QVERIFY(text.trimmed().endsWith(QStringLiteral("COMMIT TRANSACTION;")));
    }
};

QTEST_MAIN(TestSqlScript)
#include "tst_sqlscript.moc"
