// Signing in against dbo.User and collecting the rights rows, on the run's backend.
#include "OlderSchema.h"
#include "TestDatabase.h"
#include "domain/FirstAdministrator.h"
#include "domain/LoginService.h"
#include "domain/PasswordHasher.h"
#include "domain/ScreenKeys.h"
#include "engine/SchemaUpgrade.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QtTest>

// Each slot runs on a fresh database with an empty User table; rows are written directly with SQL,
// and each sign-in goes through LoginService.
class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;

    QSqlDatabase db() const { return conn->database(); }
    const SqlDialect& dialect() const { return conn->dialect(); }

    // The User table name comes from dialect().table() instead of being written as dbo.User; the
    // password is bound as given, so a test can pass a hash, plain text or a null string.
    void addUser(const QString& name, const QVariant& password) {
        Sql::run(
            db(),
            QStringLiteral("INSERT INTO %1 (UserName, Password) VALUES (?, ?)").arg(dialect().table("User")),
            {name, password});
    }
    // Writes one rights row with the screen text and authority as given; nothing merges or checks
    // duplicates here.
    void addRight(const QString& user, const QString& screen, const QString& authority) {
        Sql::run(db(),
                 QStringLiteral(
                     "INSERT INTO dbo.TrainingAuthority (UserName, ScreenName, Authority) VALUES (?, ?, ?)"),
                 {user, screen, authority});
    }
    // Reads the raw stored password; a null value reads as an empty string.
    QString storedPassword(const QString& user) {
        return Sql::scalar(
                   db(),
                   QStringLiteral("SELECT Password FROM %1 WHERE UserName = ?").arg(dialect().table("User")),
                   {user})
            .toString();
    }
    // Signs in with the built-in login messages; an empty optional means refused.
    std::optional<SignedInUser> signIn(const QString& user, const QString& password) {
        return LoginService(db(), dialect()).signIn(user, password, BuiltInMessages::loginWindow());
    }

private slots:
    // Set once before any slot, so every hash made in this run uses the cheapest limits.
    void initTestCase() { PasswordHasher::useCheapestLimitsForTests(); }
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("login"));
        testDb->installSchema();
        // Connection named Training.
        conn = testDb->connect(QStringLiteral("Training"));
    }
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    // Passwords are QVariants so a null string can be stored; a stored value starting with #hash:
    // is replaced by the hash of the rest before the insert.
    void passwordRules_data() {
        QTest::addColumn<QVariant>("stored"); // "#hash:x" stores the hash of x
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("signsIn");
        // A hashed password matches only the exact text; changing one letter's case fails.
        QTest::newRow("hash, right password") << QVariant("#hash:Tr4in'ing") << "Tr4in'ing" << true;
        QTest::newRow("hash, wrong password") << QVariant("#hash:Tr4in'ing") << "tr4in'ing" << false;
        QTest::newRow("hash, empty box") << QVariant("#hash:abc") << "" << false;
        // Plain passwords are compared exactly: case and a trailing blank both count.
        QTest::newRow("plain, same text") << QVariant("Secret") << "Secret" << true;
        QTest::newRow("plain, other letter case") << QVariant("Secret") << "secret" << false;
        QTest::newRow("plain, trailing blank") << QVariant("Secret") << "Secret " << false;
        QTest::newRow("empty, empty box") << QVariant("") << "" << true;
        QTest::newRow("empty, typed text") << QVariant("") << "x" << false;
        // A null QString variant is stored as a null password, which signs in only with an empty
        // box.
        QTest::newRow("null, empty box") << QVariant(QMetaType(QMetaType::QString)) << "" << true;
        QTest::newRow("null, typed text") << QVariant(QMetaType(QMetaType::QString)) << "x" << false;
        // A ten-character password hashes and matches; adding an eleventh character fails against
        // both the hash and the ten-character plain text.
        QTest::newRow("ten characters") << QVariant("#hash:0123456789") << "0123456789" << true;
        QTest::newRow("over-long typed text") << QVariant("#hash:0123456789") << "0123456789x" << false;
        QTest::newRow("over-long plain never matches") << QVariant("0123456789") << "0123456789A" << false;
    }
    void passwordRules() {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(bool, signsIn);
        const QString text = stored.toString();
        // mid(6) drops the six characters of #hash:, so "#hash:abc" stores the hash of abc.
        if (text.startsWith(QLatin1String("#hash:")))
            stored = PasswordHasher::hash(text.mid(6));
        addUser(QStringLiteral("Mary"), stored);
        // Only whether sign-in succeeded is compared.
        QCOMPARE(signIn(QStringLiteral("Mary"), typed).has_value(), signsIn);
    }

    // Unknown, empty and differently cased names are all refused; only the exact name signs in.
    void unknownOrMiscasedUserIsRefused() {
        addUser(QStringLiteral("Admin"), QStringLiteral("pw"));
        QVERIFY(!signIn(QStringLiteral("Nobody"), QStringLiteral("pw")));
        QVERIFY(!signIn(QString(), QStringLiteral("pw")));
        // SQLite and PostgreSQL compare user names exactly.
        QVERIFY(!signIn(QStringLiteral("admin"), QStringLiteral("pw")));
        QVERIFY(signIn(QStringLiteral("Admin"), QStringLiteral("pw")));
    }

    void nameWithApostropheSignsIn() {
        // The apostrophe appears in the bound values of both the user row and the rights row.
        addUser(QStringLiteral("O'Brien"), PasswordHasher::hash(QStringLiteral("pw")));
        addRight(QStringLiteral("O'Brien"), QStringLiteral("Courses"), QStringLiteral("Update"));
        const auto user = signIn(QStringLiteral("O'Brien"), QStringLiteral("pw"));
        QVERIFY(user);
        QCOMPARE(user->UserName, QStringLiteral("O'Brien"));
        // The stored screen text Courses is found through its screen key.
        QCOMPARE(user->right(ScreenKeys::Courses), QStringLiteral("Update"));
    }

    // Ann ends with four rights: Training Events, Courses, Quiz and Training Requests.
    void rightsRowsAreMatchedByScreenText() {
        addUser(QStringLiteral("Ann"), QStringLiteral("pw"));
        addUser(QStringLiteral("Bob"), QStringLiteral("pw"));
        addRight(QStringLiteral("Ann"), QStringLiteral("Training Events"), QStringLiteral("Insert"));
        // Of two rows for one screen the one later in screen and level order wins, whichever
        // was stored first.
        addRight(QStringLiteral("Ann"), QStringLiteral("Courses"), QStringLiteral("Update"));
        // Stored after Update, yet loses: U comes after R, so Update is later in order and wins.
        addRight(QStringLiteral("Ann"), QStringLiteral("Courses"), QStringLiteral("Read only"));
        // Screen texts from another language or in another case match no key.
        addRight(QStringLiteral("Ann"), QStringLiteral("Kurse"),
                 QStringLiteral("Insert/Delete")); // other language
        addRight(QStringLiteral("Ann"), QStringLiteral("employee"),
                 QStringLiteral("Insert/Delete")); // other case
        addRight(QStringLiteral("Ann"), QStringLiteral("Quiz"), QStringLiteral("None"));
        // Character order, not the database's collation: lower case comes after upper case.
        addRight(QStringLiteral("Ann"), QStringLiteral("Training Requests"), QStringLiteral("read only"));
        // Stored after read only, yet loses: lower-case r (114) comes after U (85), so read only
        // wins.
        addRight(QStringLiteral("Ann"), QStringLiteral("Training Requests"), QStringLiteral("Update"));
        addRight(QStringLiteral("Bob"), QStringLiteral("Descriptions"), QStringLiteral("Insert/Delete"));

        const auto ann = signIn(QStringLiteral("Ann"), QStringLiteral("pw"));
        QVERIFY(ann);
        QCOMPARE(ann->right(ScreenKeys::TrainingEvents), QStringLiteral("Insert"));
        QCOMPARE(ann->right(ScreenKeys::Courses), QStringLiteral("Update"));
        QCOMPARE(ann->right(ScreenKeys::Quiz), QStringLiteral("None"));
        QCOMPARE(ann->right(ScreenKeys::TrainingRequests), QStringLiteral("read only"));
        QCOMPARE(ann->right(ScreenKeys::Employee), QString());
        QCOMPARE(ann->right(ScreenKeys::Descriptions), QString()); // Bob's row is not Ann's
        // Only the four matched screens count; Kurse, employee and Bob's row add nothing.
        QCOMPARE(ann->rights.size(), 4);
    }

    // A user with no rights rows still signs in, with an empty right for every screen key.
    void userWithoutRightsRowsHasEmptyRights() {
        addUser(QStringLiteral("New"), QStringLiteral("pw"));
        const auto user = signIn(QStringLiteral("New"), QStringLiteral("pw"));
        QVERIFY(user);
        for (const QString& key : ScreenKeys::all())
            QCOMPARE(user->right(key), QString());
    }

    void screenTextsOfTheActiveLanguageCount() {
        addUser(QStringLiteral("Hans"), QStringLiteral("pw"));
        addRight(QStringLiteral("Hans"), QStringLiteral("Kurse"), QStringLiteral("Einfügen"));
        addRight(QStringLiteral("Hans"), QStringLiteral("Courses"), QStringLiteral("Insert"));
        MsgLangRes german = BuiltInMessages::loginWindow();
        // Once the Courses key reads Kurse, the German row matches and the English Courses row is
        // no longer read.
        german.setText(ScreenKeys::Courses, QStringLiteral("Kurse"));
        const auto user =
            LoginService(db(), dialect()).signIn(QStringLiteral("Hans"), QStringLiteral("pw"), german);
        QVERIFY(user);
        QCOMPARE(user->right(ScreenKeys::Courses), QStringLiteral("Einfügen"));
    }

    void plainPasswordIsUpgradedToAHash() {
        // The first successful sign-in with a plain password replaces it with a hash.
        addUser(QStringLiteral("Old"), QStringLiteral("Plain1"));
        QVERIFY(signIn(QStringLiteral("Old"), QStringLiteral("Plain1")));
        const QString stored = storedPassword(QStringLiteral("Old"));
        QVERIFY(PasswordHasher::isHashed(stored));
        // The hash does not contain the plain password's text.
        QVERIFY(!stored.contains(QStringLiteral("Plain1")));
        QVERIFY(signIn(QStringLiteral("Old"), QStringLiteral("Plain1")));
        // After the upgrade the hash still checks letter case.
        QVERIFY(!signIn(QStringLiteral("Old"), QStringLiteral("plain1")));
        // A failed login changes nothing.
        addUser(QStringLiteral("Other"), QStringLiteral("Keep"));
        QVERIFY(!signIn(QStringLiteral("Other"), QStringLiteral("wrong")));
        QCOMPARE(storedPassword(QStringLiteral("Other")), QStringLiteral("Keep"));
    }

    void narrowPasswordColumnKeepsPlainPasswordsUntilUpgraded() {
        // Rebuilds the User table with a ten-character Password column, too narrow to hold a hash.
        recreateWithNarrowColumn(db(), dialect(), QStringLiteral("User"), QStringLiteral("Password"), 10);
        QCOMPARE(
            SchemaUpgrade::storedWidth(db(), dialect(), QStringLiteral("User"), QStringLiteral("Password")),
            10);
        addUser(QStringLiteral("Old"), QStringLiteral("Plain1"));
        addRight(QStringLiteral("Old"), QStringLiteral("Courses"), QStringLiteral("Update"));
        // Signs in, keeps the plain value and says why in the log, without the password.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^(?!.*Plain1).*\"Old\".*too narrow")));
        const auto old = signIn(QStringLiteral("Old"), QStringLiteral("Plain1"));
        QVERIFY(old);
        QCOMPARE(old->right(ScreenKeys::Courses), QStringLiteral("Update"));
        // The plain value is still stored, since the hash does not fit the column.
        QCOMPARE(storedPassword(QStringLiteral("Old")), QStringLiteral("Plain1"));

        // The upgrade widens the column and keeps the rows; the next sign-in stores the hash.
        QCOMPARE(SchemaUpgrade::run(db(), dialect()),
                 QStringList{QStringLiteral("dbo.User.Password: 10 -> 255 characters")});
        QCOMPARE(
            SchemaUpgrade::storedWidth(db(), dialect(), QStringLiteral("User"), QStringLiteral("Password")),
            255);
        // A second run finds nothing left to widen and returns an empty list.
        QVERIFY(SchemaUpgrade::run(db(), dialect()).isEmpty());
        QVERIFY(signIn(QStringLiteral("Old"), QStringLiteral("Plain1")));
        // With the wider column, the next sign-in stores the hash.
        QVERIFY(PasswordHasher::isHashed(storedPassword(QStringLiteral("Old"))));
        QVERIFY(signIn(QStringLiteral("Old"), QStringLiteral("Plain1")));
        // 255 characters fit the widened column; the test expects 256 to throw DatabaseError.
        addUser(QStringLiteral("Long"), QString(255, QLatin1Char('p')));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 addUser(QStringLiteral("Longer"), QString(256, QLatin1Char('p'))));
    }

    void firstAdministratorHasEveryRight() {
        // A fresh database has no users.
        QVERIFY(!FirstAdministrator::usersExist(db(), dialect()));
        FirstAdministrator::create(db(), dialect(), QStringLiteral("Ch0sen"), BuiltInMessages::mainWindow());
        QVERIFY(FirstAdministrator::usersExist(db(), dialect()));
        // The first administrator is named Admin, and the chosen password is stored as a hash.
        QVERIFY(PasswordHasher::isHashed(storedPassword(QStringLiteral("Admin"))));
        const auto admin = signIn(QStringLiteral("Admin"), QStringLiteral("Ch0sen"));
        QVERIFY(admin);
        // Admin holds Insert/Delete on every screen key.
        for (const QString& key : ScreenKeys::all())
            QCOMPARE(admin->right(key), QStringLiteral("Insert/Delete"));
        QCOMPARE(LoginService(db(), dialect()).userNames(), QStringList{QStringLiteral("Admin")});
        // A second administrator of the same name is refused and leaves no extra rights rows.
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            FirstAdministrator::create(db(), dialect(), QStringLiteral("x"), BuiltInMessages::mainWindow()));
        // Seven rights rows are expected, so the refused second create added none.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM dbo.TrainingAuthority")).toInt(), 7);
    }

    void userNamesComeInKeyOrder() {
        // Users are added out of order with empty passwords; userNames() returns them sorted by
        // name.
        for (const char* name : {"Carl", "Admin", "Bea"})
            addUser(QString::fromLatin1(name), QString());
        QCOMPARE(LoginService(db(), dialect()).userNames(), (QStringList{"Admin", "Bea", "Carl"}));
    }
};

// Test main without a GUI application.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
