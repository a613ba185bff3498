/*
 * Checks GridTexts. builtIn() is a fixed, ordered list of 128 keys with their English texts,
 * text() gives the current text for a key, handOver() takes translations from a message table, and
 * reset() brings English back. The state that handOver() changes is kept by GridTexts between
 * calls, so init() resets it before each test function. The main window's built-in message table
 * is also checked to carry the grid keys, in the same order, after its own keys.
 */
#include "i18n/BuiltInMessages.h"
#include "i18n/GridTexts.h"

#include <QSet>
#include <QtTest>

namespace {

// Keeps the order of builtIn(), so a key's index here is its position in builtIn(); fixedKeys and
// the table-tail check rely on that.
QStringList gridKeys() {
    QStringList keys;
    for (const auto& entry : GridTexts::builtIn())
        keys << entry.first;
    return keys;
}

} // namespace

class TestGridTexts : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function; without it a translation handed over in one test would
    // still be returned by text() in the next.
    void init() { GridTexts::reset(); }

    void keysAreDistinctAndComplete() {
        const QStringList keys = gridKeys();
        QCOMPARE(keys.size(), 128);
        // A set drops duplicates, so its size equals the list's size only when no key appears
        // twice.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        for (const auto& [key, text] : GridTexts::builtIn())
            QVERIFY2(!text.isEmpty(), qPrintable(key));
    }

    void fixedKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("english");
        // Rows pin keys to positions from 0 to 127, so an insertion or removal before a pinned key
        // shifts its position and fails that row.
        QTest::newRow("first") << "StrcxSDatePopupToday" << 0 << "Today";
        QTest::newRow("index message")
            << "StrscxInvalidColumnIndex" << 18 << "The column index %d out of bounds";
        QTest::newRow("empty grid") << "StrscxGridNoDataInfoText" << 28 << "<No data to display>";
        QTest::newRow("group-by box")
            << "StrscxGridGroupByBoxCaption" << 29 << "Drag a column header here to group by that column";
        QTest::newRow("sort menu") << "StrcxSGridSortColumnAsc" << 35 << "Sort Ascending";
        QTest::newRow("filter dialog") << "StrcxSFilterDialogCaption" << 69 << "Custom Filter";
        QTest::newRow("file filter") << "StrcxSFilterControlDialogFileFilter" << 87
                                     << "Filters (*.flt)|*.flt";
        QTest::newRow("first operator") << "StrcxSFilterOperatorEqual" << 88 << "equals";
        QTest::newRow("blank operator") << "StrcxSFilterOperatorIsNull" << 116 << "is blank";
        QTest::newRow("drop-down all") << "StrcxSFilterBoxAllCaption" << 124 << "(All)";
        QTest::newRow("last") << "StrcxSFilterBoxNonBlanksCaption" << 127 << "(Non blanks)";
    }
    void fixedKeys() {
        QFETCH(QString, key);
        QFETCH(int, position);
        QFETCH(QString, english);
        QCOMPARE(gridKeys().indexOf(key), position);
        QCOMPARE(GridTexts::builtIn()[position].second, english);
        QCOMPARE(GridTexts::text(key), english);
    }

    void unknownKeyHasNoText() {
        // Keys of the main window's own texts and near misses of grid keys both give an empty
        // string, not some fallback text.
        QCOMPARE(GridTexts::text(QStringLiteral("StrAuthCourses")), QString());
        QCOMPARE(GridTexts::text(QStringLiteral("cxSGridNone")), QString());
    }

    void mainWindowTableEndsWithGridTexts() {
        const MsgLangRes table = BuiltInMessages::mainWindow();
        const QStringList keys = table.keys();
        const QStringList grid = gridKeys();
        QVERIFY(keys.size() > grid.size());
        // For example, a table of 300 keys gives ownCount 172, and keys 172 to 299 must equal the
        // 128 grid keys in the same order.
        const qsizetype ownCount = keys.size() - grid.size();
        QCOMPARE(keys.first(), QStringLiteral("StrAuthDescriptions"));
        QCOMPARE(keys.mid(ownCount), grid);
        for (const auto& [key, text] : GridTexts::builtIn())
            QCOMPARE(table.text(key), text);
    }

    void handOverTakesTranslatedTextsOnly() {
        MsgLangRes german = BuiltInMessages::mainWindow();
        // Three kinds of entry: a translated grid text is taken, an empty grid text keeps the
        // English, and a key outside the grid list is ignored.
        german.setText(QStringLiteral("StrscxGridNoDataInfoText"), QStringLiteral("<Keine Daten>"));
        german.setText(QStringLiteral("StrcxSGridSortColumnAsc"), QString());
        german.setText(QStringLiteral("StrAuthCourses"), QStringLiteral("Kurse"));
        GridTexts::handOver(german);

        QCOMPARE(GridTexts::text(QStringLiteral("StrscxGridNoDataInfoText")),
                 QStringLiteral("<Keine Daten>"));
        QCOMPARE(GridTexts::text(QStringLiteral("StrcxSGridSortColumnAsc")),
                 QStringLiteral("Sort Ascending"));
        QCOMPARE(GridTexts::text(QStringLiteral("StrAuthCourses")), QString());
        // builtIn() stays English after a hand-over; only text() returns the translation.
        QCOMPARE(GridTexts::builtIn()[28].second, QStringLiteral("<No data to display>"));
    }

    void laterTableWithoutAKeyKeepsEarlierTranslation() {
        MsgLangRes first;
        first.setText(QStringLiteral("StrcxSTextTrue"), QStringLiteral("Wahr"));
        GridTexts::handOver(first);
        MsgLangRes second;
        second.setText(QStringLiteral("StrcxSTextFalse"), QStringLiteral("Falsch"));
        // The second table lacks StrcxSTextTrue, yet the first table's translation stays:
        // hand-overs add up rather than replace each other.
        GridTexts::handOver(second);

        QCOMPARE(GridTexts::text(QStringLiteral("StrcxSTextTrue")), QStringLiteral("Wahr"));
        QCOMPARE(GridTexts::text(QStringLiteral("StrcxSTextFalse")), QStringLiteral("Falsch"));
    }

    void resetRestoresEnglish() {
        MsgLangRes german;
        german.setText(QStringLiteral("StrcxSFilterBoxAllCaption"), QStringLiteral("(Alle)"));
        GridTexts::handOver(german);
        QCOMPARE(GridTexts::text(QStringLiteral("StrcxSFilterBoxAllCaption")), QStringLiteral("(Alle)"));
        GridTexts::reset();
        QCOMPARE(GridTexts::text(QStringLiteral("StrcxSFilterBoxAllCaption")), QStringLiteral("(All)"));
    }
};

QTEST_GUILESS_MAIN(TestGridTexts)
#include "tst_gridtexts.moc"
