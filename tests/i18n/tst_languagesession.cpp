// A run's language: which files are read and completed, how their values are taken, and how
// older files in a Windows code page are read.
#include "i18n/IniFile.h"
#include "i18n/LanguageFileTranslator.h"
#include "i18n/LanguageSession.h"
#include "i18n/MsgLangRes.h"
#include "i18n/QtOwnTexts.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks LanguageSession. For one LanguageName it reads that language's files through
// LanguageFiles, lays their texts over a message table with loadMessages() or returns them through
// formText(), and gathers missing keys from loadMessages() and completeForm(). save() then writes
// the completed files. LanguageFileTranslator and QtOwnTexts are checked alongside.
class TestLanguageSession : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QString programFolder() const { return scratch_.filePath(QStringLiteral("program")); }
    QString userFolder() const { return scratch_.filePath(QStringLiteral("user")); }
    // Each call makes a fresh session, so a second session shows what the first one's save() left
    // on disk.
    LanguageSession session(const QString& language) const {
        return LanguageSession(LanguageName(language), LanguageFiles(programFolder(), userFolder()));
    }
    // Writes raw bytes, so each test chooses its own line ends, byte order marks and code pages.
    void ship(const QString& fileName, const QByteArray& bytes) const {
        QFile file(QDir(programFolder()).filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Three keys in a fixed order; aNewLanguageGetsFilesWithEveryKey expects the written file to
    // keep this order.
    static MsgLangRes table() {
        return {{"StrPlanned", "Planned"}, {"StrDelayed", "Delayed"}, {"StrCanceled", "Canceled"}};
    }

private slots:
    // Every test starts with an empty program folder and no user folder, so a user folder that
    // exists afterwards proves that save() wrote something.
    void init() {
        QDir(programFolder()).removeRecursively();
        QDir(userFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(programFolder()));
    }

    // Even with an English constants file shipped, an English session is inactive. It does not
    // apply that file (StrPlanned keeps "Planned"), and save() succeeds without creating the user
    // folder.
    void englishReadsAndWritesNothing() {
        ship(QStringLiteral("Training.Constants.English"), "[TMainForm]\r\nStrPlanned=Geplant\r\n");
        LanguageSession english = session(QStringLiteral("English"));
        QVERIFY(!english.isActive());
        MsgLangRes messages = table();
        english.loadMessages(messages, QStringLiteral("TMainForm"));
        english.completeForm(QStringLiteral("TMainForm"), QStringLiteral("X_Caption"), QStringLiteral("X"));
        QVERIFY(english.save());
        QCOMPARE(messages.text(QStringLiteral("StrPlanned")), QStringLiteral("Planned"));
        QVERIFY(!QDir(userFolder()).exists());
    }

    // A complete shipped file gains nothing, also from elements that have no text of their own
    // (the key is there, empty, as it was written): no copy appears in the user's folder.
    void aCompleteFileIsNotCopied() {
        // The German file already holds every key that is asked for, with Menu_Caption present but
        // empty.
        ship(QStringLiteral("Training.Forms.German"),
             "[TMainForm]\r\nPost_Caption=Buchen\r\nMenu_Caption=\r\n");
        LanguageSession german = session(QStringLiteral("German"));
        QCOMPARE(german.formText(QStringLiteral("TMainForm"), QStringLiteral("Post_Caption")),
                 std::optional<QString>(QStringLiteral("Buchen")));
        // An empty value gives no form text at all, rather than an empty one.
        QVERIFY(!german.formText(QStringLiteral("TMainForm"), QStringLiteral("Menu_Caption")));
        // Completing a key that is already present, even with an empty value, changes nothing, so
        // save() succeeds without copying the file.
        german.completeForm(QStringLiteral("TMainForm"), QStringLiteral("Menu_Caption"), QString());
        QVERIFY(german.save());
        QVERIFY(!QFile::exists(QDir(userFolder()).filePath(QStringLiteral("Training.Forms.German"))));
    }

    // A language nobody translated yet: its files appear holding every key with the English text,
    // in the table's order, and the texts stay English.
    void aNewLanguageGetsFilesWithEveryKey() {
        // No Klingon file exists in either folder.
        LanguageSession klingon = session(QStringLiteral("Klingon"));
        MsgLangRes messages = table();
        klingon.loadMessages(messages, QStringLiteral("TMainForm"));
        klingon.completeForm(QStringLiteral("TMainForm"), QStringLiteral("Post_Caption"),
                             QStringLiteral("Post"));
        QVERIFY(klingon.save());
        // The written files hold the English texts, and the loaded texts stay English too.
        QCOMPARE(messages.text(QStringLiteral("StrDelayed")), QStringLiteral("Delayed"));
        const IniFile constants(QDir(userFolder()).filePath(QStringLiteral("Training.Constants.Klingon")));
        QCOMPARE(constants.keys(QStringLiteral("TMainForm")),
                 (QStringList{"StrPlanned", "StrDelayed", "StrCanceled"}));
        QCOMPARE(constants.value(QStringLiteral("TMainForm"), QStringLiteral("StrCanceled")),
                 QStringLiteral("Canceled"));
        const IniFile forms(QDir(userFolder()).filePath(QStringLiteral("Training.Forms.Klingon")));
        QCOMPARE(forms.value(QStringLiteral("TMainForm"), QStringLiteral("Post_Caption")),
                 QStringLiteral("Post"));
    }

    // Angle brackets at both ends mark a text as waiting: it is shown without them and written
    // back unchanged. A single bracket is plain text. An empty value shows the English text, and
    // the completed file gets that English text. Keys match in any case.
    void valuesAreTakenAsTheFileGivesThem_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written");
        QTest::newRow("translated") << QByteArray("StrPlanned=Geplant") << "Geplant"
                                    << "Geplant";
        QTest::newRow("marked as waiting") << QByteArray("StrPlanned=<Geplant>") << "Geplant"
                                           << "<Geplant>";
        QTest::newRow("only the opening mark") << QByteArray("StrPlanned=<Geplant") << "<Geplant"
                                               << "<Geplant";
        QTest::newRow("only the closing mark") << QByteArray("StrPlanned=Geplant>") << "Geplant>"
                                               << "Geplant>";
        QTest::newRow("empty: English, and the file gets it") << QByteArray("StrPlanned=") << "Planned"
                                                              << "Planned";
        QTest::newRow("key in another case") << QByteArray("strplanned=Geplant") << "Geplant"
                                             << "Geplant";
    }
    void valuesAreTakenAsTheFileGivesThem() {
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        // Only StrPlanned is shipped, so save() must complete the file with the other two keys, as
        // the StrDelayed check shows.
        ship(QStringLiteral("Training.Constants.German"), "[TMainForm]\r\n" + line + "\r\n");
        LanguageSession german = session(QStringLiteral("German"));
        MsgLangRes messages = table();
        german.loadMessages(messages, QStringLiteral("TMainForm"));
        QVERIFY(german.save());
        QCOMPARE(messages.text(QStringLiteral("StrPlanned")), shown);
        // A key that is not in the table gives an empty text.
        QCOMPARE(messages.text(QStringLiteral("NoSuchKey")), QString());
        const IniFile completed(QDir(userFolder()).filePath(QStringLiteral("Training.Constants.German")));
        QCOMPARE(completed.value(QStringLiteral("TMainForm"), QStringLiteral("StrPlanned")), written);
        QCOMPARE(completed.value(QStringLiteral("TMainForm"), QStringLiteral("StrDelayed")),
                 QStringLiteral("Delayed"));
    }

    // Files written on Windows in the code page of their character set keep working; UTF-8 files
    // with or without a byte order mark are read as UTF-8, whatever character set they name.
    void olderFilesAreReadInTheirCodePage_data() {
        // Each row is a whole shipped file. The character set is named by the key made of the
        // section name and "_FontCharset"; without such a key, the row expects Windows-1252.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic, 204") << QByteArray("[TMainForm]\r\nTMainForm_FontCharset=204\r\n"
                                                     "StrPlanned=\xCF\xEB\xE0\xED")
                                       << QStringLiteral("План");
        QTest::newRow("Turkish, 162") << QByteArray("[TMainForm]\r\nTMainForm_FontCharset=162\r\n"
                                                    "StrPlanned=\xDD\xFD\xFE\xF0")
                                      << QStringLiteral("İışğ");
        QTest::newRow("no character set: Windows-1252")
            << QByteArray("[TMainForm]\r\nStrPlanned=Pr\xE9vu \x80") << QStringLiteral("Prévu €");
        QTest::newRow("UTF-8 naming 204") << QByteArray("[TMainForm]\r\nTMainForm_FontCharset=204\r\n"
                                                        "StrPlanned=İışğ")
                                          << QStringLiteral("İışğ");
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF[TMainForm]\r\nStrPlanned=План") << QStringLiteral("План");
    }
    // The session is named Russian for every row, so the code page comes only from the file's
    // content, not from the language name: the Turkish row still reads as Turkish.
    void olderFilesAreReadInTheirCodePage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ship(QStringLiteral("Training.Constants.Russian"), bytes);
        LanguageSession russian = session(QStringLiteral("Russian"));
        MsgLangRes messages = table();
        russian.loadMessages(messages, QStringLiteral("TMainForm"));
        QCOMPARE(messages.text(QStringLiteral("StrPlanned")), text);
        // Written back as UTF-8, the text reads the same the next time.
        QVERIFY(russian.save());
        LanguageSession again = session(QStringLiteral("Russian"));
        MsgLangRes reread = table();
        again.loadMessages(reread, QStringLiteral("TMainForm"));
        QCOMPARE(reread.text(QStringLiteral("StrPlanned")), text);
    }

    void anUnwritableFolderWritesNothingAndKeepsEnglish() {
        // A folder under /proc cannot be created, so the user's folder cannot be written.
        const LanguageFiles files(programFolder(), QStringLiteral("/proc/no-such-folder"));
        LanguageSession french(LanguageName(QStringLiteral("French")), files);
        MsgLangRes messages = table();
        french.loadMessages(messages, QStringLiteral("TMainForm"));
        // No French file is shipped, so loading leaves the English texts, and save() reports
        // failure because it cannot write the completed file.
        QVERIFY(!french.save());
        QCOMPARE(messages.text(QStringLiteral("StrPlanned")), QStringLiteral("Planned"));
    }

    // Qt's standard buttons follow a language the program carries; another name keeps English.
    void qtsOwnTextsFollowTheLanguage() {
        // Klingon comes first, so nothing is installed yet and Qt's text is still English. After
        // the German install succeeds, its translation stays installed for the rest of the
        // process.
        QVERIFY(!QtOwnTexts::install(LanguageName(QStringLiteral("Klingon"))));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QVERIFY(QtOwnTexts::install(LanguageName(QStringLiteral("German"))));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // tr() texts of the program's own classes come from the constants file, keyed by their English
    // text; a text the file lacks stays English and is written in; Qt's classes are not touched.
    void askedForTextsComeFromTheConstantsFile() {
        // Section names are the tr() context. Keys are the English text, with "=" escaped as \x3d
        // and a leading blank escaped by a backslash before it. The value " giorni " loses its
        // blanks when it is read.
        ship(QStringLiteral("Training.Constants.Italian"),
             "[TExportWizard]\r\nComma=Virgola\r\nA\\x3dB=A uguale B\r\n\\ days= giorni \r\n");
        LanguageSession italian = session(QStringLiteral("Italian"));
        LanguageFileTranslator translator(italian);
        QCOMPARE(translator.translate("TExportWizard", "Comma"), QStringLiteral("Virgola"));
        QCOMPARE(translator.translate("TExportWizard", "A=B"), QStringLiteral("A uguale B"));
        // An INI value loses its blanks; the translation takes the English text's.
        QCOMPARE(translator.translate("TExportWizard", " days"), QStringLiteral(" giorni"));
        // These texts are not in the file, so they first give an empty string, and save() adds
        // them with their English text.
        QCOMPARE(translator.translate("TExportWizard", "Two\nlines"), QString());
        QCOMPARE(translator.translate("TExportWizard", "; not a comment"), QString());
        // A Qt class's context is not looked up, and no section is written for it.
        QCOMPARE(translator.translate("QFileDialog", "Open"), QString());
        QVERIFY(italian.save());
        LanguageSession again = session(QStringLiteral("Italian"));
        LanguageFileTranslator reread(again);
        // Written as English, and read back as English: the program shows the text unchanged.
        QCOMPARE(reread.translate("TExportWizard", "Two\nlines"), QStringLiteral("Two\nlines"));
        QCOMPARE(reread.translate("TExportWizard", "; not a comment"), QStringLiteral("; not a comment"));
        const IniFile written(QDir(userFolder()).filePath(QStringLiteral("Training.Constants.Italian")));
        QVERIFY(!written.sections().contains(QStringLiteral("QFileDialog")));
        QCOMPARE(written.value(QStringLiteral("TExportWizard"), QStringLiteral("Comma")),
                 QStringLiteral("Virgola"));
    }

    // Only the exact name "English" is English. A language code exists only for the case-exact
    // names of languages that carry their own texts, and hasOwnTexts() is true exactly when there
    // is a code.
    void languageNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << "English" << true << "";
        QTest::newRow("english is another language") << "english" << false << "";
        QTest::newRow("German") << "German" << false << "de";
        QTest::newRow("german carries no texts") << "german" << false << "";
        QTest::newRow("Turkish") << "Turkish" << false << "tr";
        QTest::newRow("Klingon") << "Klingon" << false << "";
    }
    void languageNames() {
        QFETCH(QString, name);
        QFETCH(bool, english);
        QFETCH(QString, code);
        const LanguageName language(name);
        QCOMPARE(language.isEnglish(), english);
        QCOMPARE(language.code(), code);
        QCOMPARE(language.hasOwnTexts(), !code.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLanguageSession)
#include "tst_languagesession.moc"
