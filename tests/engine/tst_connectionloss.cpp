// Telling a lost connection from a refusal, for each backend's words.
#include "engine/ConnectionLoss.h"

#include <QSqlDatabase>
#include <QtTest>

class TestConnectionLoss : public QObject {
    Q_OBJECT

private slots:
    // What each backend says when its connection is gone, and what it says when it refuses.
    void errorsAreToldApart_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lost");
        const int statement = QSqlError::StatementError;
        QTest::newRow("pg connection failure") << "QPSQL" << statement << "08006" << true;
        QTest::newRow("pg admin shutdown") << "QPSQL" << statement << "57P01" << true;
        QTest::newRow("pg cannot connect now") << "QPSQL" << statement << "57P03" << true;
        QTest::newRow("pg duplicate key") << "QPSQL" << statement << "23505" << false;
        QTest::newRow("pg query canceled") << "QPSQL" << statement << "57014" << false;
        QTest::newRow("sqlite cannot open") << "QSQLITE" << statement << "14" << true;
        QTest::newRow("sqlite short read") << "QSQLITE" << statement << "522" << true;
        QTest::newRow("sqlite file moved") << "QSQLITE" << statement << "1032" << true;
        QTest::newRow("sqlite read-only file") << "QSQLITE" << statement << "8" << false;
        QTest::newRow("sqlite busy") << "QSQLITE" << statement << "5" << false;
        QTest::newRow("sqlite constraint") << "QSQLITE" << statement << "2067" << false;
        // The embedded driver files a failing step under "connection error", a refused
        // constraint too: there only the code tells.
        QTest::newRow("sqlite step refused")
            << "QSQLITE" << int(QSqlError::ConnectionError) << "2067" << false;
        QTest::newRow("sqlite step lost") << "QSQLITE" << int(QSqlError::ConnectionError) << "14" << true;
        QTest::newRow("no connection at all") << "QPSQL" << int(QSqlError::ConnectionError) << "" << true;
    }
    void errorsAreToldApart() {
        QFETCH(QString, driver);
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(bool, lost);
        const QString name = QStringLiteral("skillory-test-classify");
        {
            const QSqlDatabase unopened = QSqlDatabase::addDatabase(driver, name);
            const QSqlError error(QStringLiteral("driver"), QStringLiteral("database"),
                                  QSqlError::ErrorType(type), code);
            QCOMPARE(ConnectionLoss::isLoss(unopened.driver(), error), lost);
        }
        QSqlDatabase::removeDatabase(name);
    }

    // The user's text first, then the database's words; a translation handed over replaces the
    // English text, and an empty one brings it back.
    void lostConnectionsAreToldInTheUsersWords() {
        const DatabaseError english = ConnectionLoss::lost(QStringLiteral(" server closed the connection\n"));
        QVERIFY(english.connectionLost());
        QCOMPARE(english.text(),
                 ConnectionLoss::englishText() + QStringLiteral("\n\nserver closed the connection"));
        QCOMPARE(ConnectionLoss::lost(QString()).text(), ConnectionLoss::englishText());
        QVERIFY(!DatabaseError(QStringLiteral("refused")).connectionLost());

        ConnectionLoss::setText(QStringLiteral("Verbindung verloren."));
        QCOMPARE(ConnectionLoss::lost(QStringLiteral("x")).text(),
                 QStringLiteral("Verbindung verloren.\n\nx"));
        ConnectionLoss::setText(QString());
        QCOMPARE(ConnectionLoss::text(), ConnectionLoss::englishText());
    }
};

QTEST_MAIN(TestConnectionLoss)
#include "tst_connectionloss.moc"
