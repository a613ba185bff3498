/*
 * Checks IniFile. parse() reads INI text into sections of keys and values, value() looks a key up
 * with a default, and setValue() with save() writes the text back. Lookups ignore the case of
 * section and key names, trim blanks, and tell an empty value apart from a missing key. Reading a
 * file that is missing or is not UTF-8 is covered as well.
 */
#include "i18n/IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void lookups_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Lines end in CR LF and in LF alike. Blanks around the first "=" and at the end of the
        // value are trimmed, and the ProgramSettings section appears twice, differing only in
        // case.
        const QString file =
            QStringLiteral("; comment\r\n[SQLServer]\r\nloginName = trainer \r\nPassword=\r\n"
                           "[ProgramSettings]\nLanguage=German\n[programsettings]\nLanguage=French\n");
        QTest::newRow("exact names") << file << "SQLServer"
                                     << "loginName"
                                     << "trainer";
        QTest::newRow("names in other case") << file << "sqlserver"
                                             << "LOGINNAME"
                                             << "trainer";
        QTest::newRow("empty value is a value") << file << "SQLServer"
                                                << "Password"
                                                << "";
        QTest::newRow("missing key gives default") << file << "SQLServer"
                                                   << "Port"
                                                   << "<default>";
        QTest::newRow("missing section gives default") << file << "Nowhere"
                                                       << "Language"
                                                       << "<default>";
        QTest::newRow("first of two sections wins") << file << "ProgramSettings"
                                                    << "Language"
                                                    << "German";
        // Even asked for under the empty section name, a comment line is not a key.
        QTest::newRow("comment is not a key") << file << ""
                                              << "; comment"
                                              << "<default>";
        QTest::newRow("value keeps inner equals sign") << "[a]\nk=x=y\n"
                                                       << "a"
                                                       << "k"
                                                       << "x=y";
        // A key above the first header belongs to no section and is not found under the section
        // that follows it.
        QTest::newRow("key before any section is ignored") << "k=1\n[a]\n"
                                                           << "a"
                                                           << "k"
                                                           << "<default>";
    }
    void lookups() {
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        IniFile ini;
        ini.parse(text);
        // The default comes back only when the key is missing; an empty value is returned as it
        // stands.
        QCOMPARE(ini.value(section, key, QStringLiteral("<default>")), expected);
    }

    void missingFileGivesDefaults() {
        // A file that cannot be opened is not an error: the object is empty and each lookup gives
        // its default.
        IniFile ini(QStringLiteral("/nonexistent/localsettings.dat"));
        QCOMPARE(
            ini.value(QStringLiteral("SQLServer"), QStringLiteral("loginName"), QStringLiteral("zorvek")),
            QStringLiteral("zorvek"));
        QVERIFY(ini.sections().isEmpty());
    }

    void writingKeepsCommentsAndOrder() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Training.Forms.German"));
        IniFile ini;
        ini.parse(
            QStringLiteral("; translated by hand\n[TMainForm]\nCaption=Schulung\n\n[TAboutBox]\nOK=OK\n"));
        // setValue() finds an existing section and key regardless of case and keeps their stored
        // spelling ("TMainForm", "Caption"). A new key goes to the end of its section and a new
        // section to the end of the file, even when the value is empty.
        ini.setValue(QStringLiteral("tmainform"), QStringLiteral("caption"), QStringLiteral("Skillory"));
        ini.setValue(QStringLiteral("TMainForm"), QStringLiteral("Help"), QStringLiteral("Hilfe"));
        ini.setValue(QStringLiteral("New"), QStringLiteral("Key"), QString());
        QVERIFY(ini.save(path));

        IniFile again(path);
        QCOMPARE(again.value(QStringLiteral("TMainForm"), QStringLiteral("Caption")),
                 QStringLiteral("Skillory"));
        QCOMPARE(again.keys(QStringLiteral("TMainForm")), (QStringList{"Caption", "Help"}));
        QCOMPARE(again.sections(), (QStringList{"TMainForm", "TAboutBox", "New"}));
        QVERIFY(again.hasKey(QStringLiteral("New"), QStringLiteral("Key")));
        // The leading comment survives, and the saved lines end in CR LF.
        QVERIFY(again.toText().startsWith(QStringLiteral("; translated by hand\r\n")));
    }

    // No encoding is named in the file; the reader has to notice that the bytes are not UTF-8 and
    // take them as Latin-1.
    void latin1FileIsReadWithoutLoss() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("legacy.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[s]\nname=M\xfcller\n"); // Latin-1 u-umlaut, not valid UTF-8
        file.close();
        QCOMPARE(IniFile(path).value(QStringLiteral("s"), QStringLiteral("name")),
                 QStringLiteral("M\u00fcller"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
