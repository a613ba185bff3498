// localsettings.dat: the login record, the data source section and the protected password.
#include "i18n/IniFile.h"
#include "settings/DataSourceSettings.h"
#include "settings/LocalSettingsTable.h"
#include "settings/PasswordProtector.h"
#include "settings/ProgramFolder.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Parses settings text straight into an IniFile with no file on disk, so data rows can feed the
// settings code directly.
IniFile ini(const QString& text) {
    IniFile file;
    file.parse(text);
    return file;
}
} // namespace

class TestLocalSettings : public QObject {
    Q_OBJECT
private slots:
    // Fixes the machine id once for the whole class, because protect and reveal depend on it. The
    // other-machine test switches it and then sets it back.
    void initTestCase() { PasswordProtector::setMachineIdForTests("test-machine-1"); }

    // With no text, the defaults are user "zorvek", an empty password and "English". An empty
    // loginName stays empty instead of taking the default. Section and key names match in any
    // case, but values keep their case. The last row supplies 31, 35 and 60 characters and expects
    // them cut to 30, 30 and 50.
    void record_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("language");
        QTest::newRow("no file") << ""
                                 << "zorvek"
                                 << ""
                                 << "English";
        QTest::newRow("all given")
            << "[SQLServer]\nloginName=trainer\nPassword=pw\n[ProgramSettings]\nLanguage=German"
            << "trainer"
            << "pw"
            << "German";
        QTest::newRow("empty login name is used as is") << "[SQLServer]\nloginName=\n"
                                                        << ""
                                                        << ""
                                                        << "English";
        QTest::newRow("language case kept") << "[ProgramSettings]\nLanguage=english"
                                            << "zorvek"
                                            << ""
                                            << "english";
        QTest::newRow("names in other case") << "[sqlserver]\nLOGINNAME=x\n"
                                             << "x"
                                             << ""
                                             << "English";
        QTest::newRow("widths cut")
            << QStringLiteral("[SQLServer]\nloginName=%1\nPassword=%2\n[ProgramSettings]\nLanguage=%3\n")
                   .arg(QString(31, QLatin1Char('u')), QString(35, QLatin1Char('p')),
                        QString(60, QLatin1Char('l')))
            << QString(30, QLatin1Char('u')) << QString(30, QLatin1Char('p'))
            << QString(50, QLatin1Char('l'));
    }
    // append turns one parsed IniFile into a record and returns a reference to it, so the fields
    // can be checked without reading a file.
    void record() {
        QFETCH(QString, text);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, language);
        LocalSettingsTable table;
        const LocalSettingsRecord& row = table.append(ini(text));
        QCOMPARE(row.SQLUser, user);
        QCOMPARE(row.SQLPassword, password);
        QCOMPARE(row.Language, language);
    }

    // readFrom on a missing file yields the default record. After the file is written, a second
    // readFrom on the same table sees the new login name, and current() returns that latest
    // record.
    void fileIsReadAnewEachTime() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("localsettings.dat"));
        LocalSettingsTable table;
        QCOMPARE(table.readFrom(path).SQLUser, QStringLiteral("zorvek")); // no file yet
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[SQLServer]\nloginName=second\n");
        file.close();
        table.readFrom(path);
        QCOMPARE(table.current().SQLUser, QStringLiteral("second"));
    }

    // Protected text must be recognised by isProtected and must not hold the plain password.
    // Reading a record whose Password value is protected must give back the plain text.
    void protectedPasswordIsRevealed() {
        const QString stored = PasswordProtector::protect(QStringLiteral("s3cr'et"));
        QVERIFY(PasswordProtector::isProtected(stored));
        QVERIFY(!stored.contains(QStringLiteral("s3cr'et")));
        LocalSettingsTable table;
        QCOMPARE(table.append(ini(QStringLiteral("[SQLServer]\nPassword=") + stored)).SQLPassword,
                 QStringLiteral("s3cr'et"));
        // Each protection uses a fresh nonce.
        QVERIFY(PasswordProtector::protect(QStringLiteral("s3cr'et")) != stored);
    }

    // Text protected under one machine id must be refused under another, and the Error text must
    // not contain the plain password. The id is restored before QVERIFY, because a failing QVERIFY
    // returns at once and would leave the other id in place for later tests.
    void protectedPasswordFromAnotherMachineIsRefusedWithoutTheSecret() {
        const QString stored = PasswordProtector::protect(QStringLiteral("topsecret"));
        PasswordProtector::setMachineIdForTests("another-machine");
        bool refused = false;
        try {
            PasswordProtector::reveal(stored);
        } catch (const PasswordProtector::Error& e) {
            refused = true;
            QVERIFY(!QString::fromUtf8(e.what()).contains(QStringLiteral("topsecret")));
        }
        PasswordProtector::setMachineIdForTests("test-machine-1");
        QVERIFY(refused);
        // A marker followed by a payload that protect did not produce must also throw instead of
        // returning text.
        QVERIFY_THROWS_EXCEPTION(
            PasswordProtector::Error,
            PasswordProtector::reveal(PasswordProtector::marker() + QStringLiteral("AAAA")));
    }

    // Empty text gives the embedded backend with its default file and port 0. A relative Database
    // path is joined to the program folder, so "data/t.db" becomes "/opt/skillory/data/t.db". A
    // bare postgresql driver defaults to database "Document" and port 5432. Section, key and
    // driver names match in any case.
    void dataSource_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("port");
        QTest::newRow("defaults to embedded file")
            << "" << int(Backend::Sqlite) << DataSourceSettings::defaultSqliteFile() << 0;
        QTest::newRow("relative file from program folder")
            << "[DocumentSQL]\nDriver=SQLite\nDatabase=data/t.db" << int(Backend::Sqlite)
            << "/opt/skillory/data/t.db" << 0;
        QTest::newRow("postgresql defaults")
            << "[DocumentSQL]\nDriver=postgresql" << int(Backend::PostgreSql) << "Document" << 5432;
        QTest::newRow("sql server with port")
            << "[documentsql]\ndriver=SqlServer\nDatabase=Training\nPort=1533" << int(Backend::SqlServer)
            << "Training" << 1533;
    }
    void dataSource() {
        QFETCH(QString, text);
        QFETCH(int, backend);
        QFETCH(QString, database);
        QFETCH(int, port);
        // The program folder is set only around fromIni and cleared right after, so the
        // relative-path row resolves against a known folder and later tests start with none.
        ProgramFolder::setPath(QStringLiteral("/opt/skillory"));
        const DataSourceSettings s = DataSourceSettings::fromIni(ini(text));
        ProgramFolder::setPath({});
        QCOMPARE(int(s.backend), backend);
        QCOMPARE(s.database, database);
        QCOMPARE(s.port, port);
    }

    // Each rejected value must appear in the error text: an unknown driver, a port containing a
    // letter, and 70000, which is above the largest port number 65535.
    void badDataSourceIsExplained_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("unknown driver") << "[DocumentSQL]\nDriver=oracle"
                                        << "oracle";
        QTest::newRow("port not a number") << "[DocumentSQL]\nDriver=postgresql\nPort=54x"
                                           << "54x";
        QTest::newRow("port out of range") << "[DocumentSQL]\nDriver=postgresql\nPort=70000"
                                           << "70000";
    }
    void badDataSourceIsExplained() {
        QFETCH(QString, text);
        QFETCH(QString, mentions);
        try {
            DataSourceSettings::fromIni(ini(text));
            QFAIL("accepted");
        } catch (const DataSourceSettings::Error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(mentions));
        }
    }
};

// GUI-less main for this test class.
QTEST_GUILESS_MAIN(TestLocalSettings)
#include "tst_localsettings.moc"
