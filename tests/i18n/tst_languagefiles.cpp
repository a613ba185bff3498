// Where language files are read and written: the user's completed copy before the shipped one,
// writing only into the user's folder, and a language setting that can only name a file.
#include "i18n/IniFile.h"
#include "i18n/LanguageFiles.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Checks LanguageFiles, built from a program folder and a user folder. Both folders sit under one
// scratch directory that init() clears before each test.
class TestLanguageFiles : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // Both folders live inside one temporary directory, which is removed together with the test
    // object.
    QString programFolder() const { return scratch_.filePath(QStringLiteral("program")); }
    QString userFolder() const { return scratch_.filePath(QStringLiteral("user/Skillory")); }

    // Creates the parent folders first. A failed QVERIFY here returns from this helper only, but
    // the failure is still recorded for the test.
    static void writeText(const QString& path, const QByteArray& text) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    // Each test starts with an empty program folder and no user folder at all, so any write has to
    // create that folder.
    void init() {
        QDir(programFolder()).removeRecursively();
        QDir(scratch_.filePath(QStringLiteral("user"))).removeRecursively();
        QVERIFY(QDir().mkpath(programFolder()));
    }

    // A valid name is used exactly as written, case included, after "Training.Forms." or
    // "Training.Constants.". A name that is empty, could lead into another folder, or holds a
    // control character gives an empty file name.
    void languageNamesOnlyAFile_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("forms");
        QTest::addColumn<QString>("constants");
        QTest::newRow("known") << QStringLiteral("French") << QStringLiteral("Training.Forms.French")
                               << QStringLiteral("Training.Constants.French");
        QTest::newRow("any other, as written")
            << QStringLiteral("klingon") << QStringLiteral("Training.Forms.klingon")
            << QStringLiteral("Training.Constants.klingon");
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("parent folder")
            << QStringLiteral("../../etc/passwd") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("leading dot") << QStringLiteral(".French") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("control character")
            << QStringLiteral("Fren\nch") << QStringLiteral("") << QStringLiteral("");
    }
    void languageNamesOnlyAFile() {
        QFETCH(QString, language);
        QFETCH(QString, forms);
        QFETCH(QString, constants);
        QCOMPARE(LanguageFiles::formsFileName(language), forms);
        QCOMPARE(LanguageFiles::constantsFileName(language), constants);
        const LanguageFiles files(programFolder(), userFolder());
        // No file exists here, yet a valid name still gets a read path and an empty name gets
        // none. Writing an empty IniFile under a valid name succeeds, and writing under an empty
        // name fails.
        QCOMPARE(files.readPath(forms).isEmpty(), forms.isEmpty());
        QCOMPARE(files.write(IniFile(), forms), !forms.isEmpty());
    }

    // The rows cover each mix of a shipped copy and a user's copy; with neither, value() falls
    // back to its empty default.
    void theUsersFileIsReadBeforeTheShippedOne_data() {
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("expected");
        QTest::newRow("neither") << false << false << QStringLiteral("");
        QTest::newRow("shipped only") << true << false << QStringLiteral("Fichier");
        QTest::newRow("user's only") << false << true << QStringLiteral("Fichier (mien)");
        QTest::newRow("both") << true << true << QStringLiteral("Fichier (mien)");
    }
    void theUsersFileIsReadBeforeTheShippedOne() {
        QFETCH(bool, shipped);
        QFETCH(bool, own);
        QFETCH(QString, expected);
        const QString name = LanguageFiles::formsFileName(QStringLiteral("French"));
        if (shipped)
            writeText(QDir(programFolder()).filePath(name), "[TMainForm]\nFileMenu=Fichier\n");
        if (own)
            writeText(QDir(userFolder()).filePath(name), "[TMainForm]\nFileMenu=Fichier (mien)\n");
        const LanguageFiles files(programFolder(), userFolder());
        QCOMPARE(files.read(name).value(QStringLiteral("TMainForm"), QStringLiteral("FileMenu")), expected);
    }

    // Completing the shipped file writes the whole file to the user's folder and leaves the shipped one
    // as it was; from then on the completed file is the one read.
    void aCompletedFileGoesToTheUsersFolder() {
        // At first only the shipped file exists; read() takes it, and the completed copy is
        // written back under the same name.
        const QString name = LanguageFiles::constantsFileName(QStringLiteral("German"));
        const QString shippedPath = QDir(programFolder()).filePath(name);
        writeText(shippedPath, "[TMainForm]\nStrPlanned=Geplant\n");
        const LanguageFiles files(programFolder(), userFolder());

        IniFile completed = files.read(name);
        completed.setValue(QStringLiteral("TMainForm"), QStringLiteral("StrDelayed"),
                           QStringLiteral("Delayed"));
        QVERIFY(files.write(completed, name));

        // After the write, both paths name the user's copy, which holds the shipped key as well as
        // the added one.
        QCOMPARE(files.writePath(name), QDir(userFolder()).filePath(name));
        QCOMPARE(files.readPath(name), files.writePath(name));
        const IniFile reread = files.read(name);
        QCOMPARE(reread.value(QStringLiteral("TMainForm"), QStringLiteral("StrPlanned")),
                 QStringLiteral("Geplant"));
        QCOMPARE(reread.value(QStringLiteral("TMainForm"), QStringLiteral("StrDelayed")),
                 QStringLiteral("Delayed"));
        QFile shipped(shippedPath);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // The shipped file's bytes are unchanged, so writing never goes back into the program
        // folder.
        QCOMPARE(shipped.readAll(), QByteArray("[TMainForm]\nStrPlanned=Geplant\n"));
    }

    void theUsersFolderIsTheApplicationDataFolder() {
        // Test mode points QStandardPaths at a test location, which keeps the real user folder out
        // of reach; the constructor given no user folder uses AppDataLocation.
        QStandardPaths::setTestModeEnabled(true);
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(LanguageFiles(programFolder()).writePath(QStringLiteral("Training.Forms.French")),
                 QDir(expected).filePath(QStringLiteral("Training.Forms.French")));
        QStandardPaths::setTestModeEnabled(false);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
