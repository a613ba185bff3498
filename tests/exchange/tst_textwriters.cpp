// The text family of export writers (delimited and fixed-width text, the clipboard's text, HTML,
// XML, JSON, LDIF), each read back by a reader nobody here wrote (Python's csv, html.parser,
// xml.etree and json, python-ldap's ldif; xmllint for the XML schema) and compared value by value.
#include "ExportFixture.h"
#include "TextReadBack.h"
#include "exchange/DelimitedTextWriter.h"
#include "exchange/ExportNames.h"
#include "exchange/ExportRun.h"
#include "exchange/ExportText.h"
#include "exchange/ExportTextFile.h"
#include "exchange/XmlTableWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Texts every format has to carry over unchanged: line breaks of every kind, blanks at both
// ends, markup and quote characters, what LDIF and DNs treat specially, an empty text beside a
// NULL, and a character beyond the first Unicode plane. The keys test DN escaping, an empty key
// and keys that only differ in case.
ExportTable edgeTable() {
    using K = ResultStore::Kind;
    // The store's columns are given kinds here (Text, Text, Real); the ExportTable built at the
    // end gives the same three columns their field, title, ColumnType and a number, in the same
    // order.
    auto rows = std::make_shared<ResultStore>(
        std::vector<ResultStore::Column>{{"Key", K::Text}, {"Value", K::Text}, {"Amount", K::Real}});
    // Each call appends one row, so rows are numbered by call order from 0. The LDIF test expects
    // this order: the fourth call, at row index 3, holds the NULL key and is expected back as "row
    // 4".
    const auto add = [&rows](QVariant key, QVariant value, QVariant amount) {
        rows->appendRow({key, value, amount});
    };
    add(QStringLiteral("Smith, John"), QStringLiteral("first\r\nsecond\rthird\nfourth"), 1.5);
    add(QStringLiteral(" lead+trail "), QStringLiteral("  padded  "), -2.0);
    add(QStringLiteral("#1 = \"one\"; <a>\\"), QStringLiteral("<b>&amp; \"q\" 'a'</b>"), 0.0);
    // QVariant() is the NULL key, and 1e15 is a large Real that must survive each format's number
    // text.
    add(QVariant(), QStringLiteral(":colon first"), 1e15);
    add(QStringLiteral("R1"), QStringLiteral("<angle first"), QVariant());
    add(QStringLiteral("r1"), QStringLiteral("tab\tand \\ back"), 0.001);
    // An empty text is built explicitly so that it sits beside the NULL Value two rows below;
    // formats whose CellForm keeps nulls must tell the two apart.
    add(QStringLiteral("Ünal"), QString(QLatin1String("")), 12.0);
    add(QStringLiteral("Emoji"), QStringLiteral("\U0001F600 smile"), 3.0);
    add(QStringLiteral("Empty"), QVariant(), 4.0);
    // The Value title differs from its field by holding quotes, so the header row checks quoting
    // wherever titles are written, while forms with titlesAreFields expect "Value" instead.
    return ExportTable(rows,
                       {{QStringLiteral("Key"), QStringLiteral("Key"), ColumnType::Text, 20},
                        {QStringLiteral("Value"), QStringLiteral("Value \"quoted\""), ColumnType::Memo, 0},
                        {QStringLiteral("Amount"), QStringLiteral("Amount"), ColumnType::Float, 0}});
}

// Chooses the table for a data row; Q_DECLARE_METATYPE below lets it travel through QTest's data
// columns.
enum class Fixture { Tricky, Edges };

// Only Tricky maps to ExportFixture's table; any other value gives the edge table.
ExportTable tableOf(Fixture fixture) {
    return fixture == Fixture::Tricky ? ExportFixture::trickyTable() : edgeTable();
}

// How a format shows the fixture's values: the fixed text, and what the format changes in it.
struct CellForm {
    // Passed to ExportText::of when the expected texts are built; only the HTML row asks for
    // Thousands.
    ExportText::Grouping grouping = ExportText::Grouping::None;
    bool keepsNull = false;      // NULL reads back as null rather than an empty text
    bool breaksAsBlanks = false; // line breaks come back as blanks
    bool windows1252 = false;    // letters Windows-1252 lacks come back as '?'
    // The header row is expected to hold each column's field rather than its title.
    bool titlesAreFields = false;
    // Indexed by column number without a bounds check, so it needs one entry for each column of
    // the table it is used with.
    std::vector<int> fixedWidths; // fixed-width columns: cells come back padded
};

// The fixture's letters beyond Windows-1252: the Turkish dotted capital I and soft g, Cyrillic.
bool lackingIn1252(QChar c) {
    // Tests one UTF-16 unit at a time; a character beyond the first plane arrives as two
    // surrogates, neither of which is in these ranges, so it is left unchanged.
    return c == QChar(0x130) || c == QChar(0x11F) || (c.unicode() >= 0x400 && c.unicode() <= 0x4FF);
}

// Applies the form's changes in a fixed order. A kept null returns first and is never padded. Line
// breaks and lost letters are changed before padding, so the widths count the changed text. With
// width 13 and a numeric type, "42" becomes eleven blanks followed by "42"; a Text cell "Ann" at
// width 4 becomes "Ann ".
QJsonValue expectedCell(QString text, bool null, ColumnType type, int column, const CellForm& form) {
    if (null && form.keepsNull)
        return QJsonValue::Null;
    // Only LF is replaced; a lone CR passes through unchanged.
    if (form.breaksAsBlanks)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (form.windows1252)
        for (QChar& c : text)
            if (lackingIn1252(c))
                c = QLatin1Char('?');
    if (!form.fixedWidths.empty()) {
        const int width = form.fixedWidths[size_t(column)];
        // rightJustified and leftJustified pad but do not cut by default, so the widths in the
        // data rows have to be at least each column's longest text.
        text = isNumeric(type) ? text.rightJustified(width) : text.leftJustified(width);
    }
    return text;
}

// The first cell where what the reader found differs from the table; empty when none does.
QString firstDifference(const QJsonArray& rows, const ExportTable& table, const CellForm& form) {
    // The reader's first array is the header, so a table of 9 rows needs 10 arrays. The message
    // counts rows without the header.
    if (rows.size() != table.rowCount() + 1)
        return QStringLiteral("%1 rows read for %2").arg(rows.size() - 1).arg(table.rowCount());
    // Row -1 stands for the header at the reader's index 0; data row r is at index r + 1.
    for (int row = -1; row < table.rowCount(); ++row) {
        const QJsonArray cells = rows.at(row + 1).toArray();
        if (cells.size() != table.columnCount())
            return QStringLiteral("row %1 has %2 cells").arg(row).arg(cells.size());
        for (int column = 0; column < table.columnCount(); ++column) {
            const ExportColumn& c = table.column(column);
            // Header cells are never null, but they still pass through expectedCell, so they get
            // the same padding, break and code-page changes as the data.
            const QJsonValue expected =
                row < 0 ? expectedCell(form.titlesAreFields ? c.field : c.title, false, c.type, column, form)
                        : expectedCell(ExportText::of(table.value(row, column), c.type, form.grouping),
                                       table.isNull(row, column), c.type, column, form);
            // QJsonValue equality also compares types, so a null read where an empty text is
            // expected counts as a difference.
            if (cells.at(column) != expected)
                return QStringLiteral("row %1, %2: read %3, expected %4")
                    .arg(row)
                    .arg(c.field, QString::fromUtf8(QJsonDocument(QJsonArray{cells.at(column)}).toJson()),
                         QString::fromUtf8(QJsonDocument(QJsonArray{expected}).toJson()));
        }
    }
    // An empty text means every cell matched; the caller tests it with isEmpty.
    return {};
}

// Joins the field names with commas, which the ldif reader takes as its only argument; the edge
// table gives "Key,Value,Amount".
QString fieldsOf(const ExportTable& table) {
    QStringList fields;
    for (const ExportColumn& column : table.columns())
        fields << column.field;
    return fields.join(QLatin1Char(','));
}

// Writes the table through ExportRun, as the program does; the clipboard's text goes in a file.
QString writeFile(const QTemporaryDir& dir, ExportFileFormat format, const ExportTable& table,
                  const ExportOptions& options, QString* failure) {
    // The clipboard gets the suffix "tsv" rather than one from exportFormatInfo.
    const QString suffix =
        format == ExportFileFormat::Clipboard ? QStringLiteral("tsv") : exportFormatInfo(format).suffix;
    const QString path = dir.filePath(QStringLiteral("export.") + suffix);
    // The clipboard's text comes from clipboardText(table) alone, so the options passed in do not
    // affect it. It is saved as UTF-8, with no byte order mark added by toUtf8.
    if (format == ExportFileFormat::Clipboard) {
        QFile file(path);
        // A failed open or write is reported through failure. The path is returned either way, and
        // callers check failure before using it.
        if (!file.open(QIODevice::WriteOnly) || file.write(clipboardText(table).toUtf8()) < 0)
            *failure = QStringLiteral("the clipboard's text cannot be saved");
        return path;
    }
    // This is the program's path through ExportRun, with no progress callback. A run that did not
    // write hands its error text on as the failure.
    const ExportRun::Result result = ExportRun::write(*tableWriterFor(format), table, options, path);
    if (!result.written)
        *failure = result.error;
    return path;
}

// An unreadable file gives an empty array, so the checks on its bytes fail rather than throw.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The byte order mark is on and UTF-8 is used unless the caller asks otherwise; every other option
// keeps its default.
ExportOptions delimitedBy(QChar delimiter, bool byteOrderMark = true,
                          TextEncoding encoding = TextEncoding::Utf8) {
    ExportOptions options;
    options.delimiter = delimiter;
    options.byteOrderMark = byteOrderMark;
    options.encoding = encoding;
    return options;
}

} // namespace

// These let the types sit in QTest data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(ExportOptions)
Q_DECLARE_METATYPE(CellForm)
Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(ExportFileFormat)

class TestTextWriters : public QObject {
    Q_OBJECT

private slots:
    // The loop adds six rows for each fixture, and three more rows use the tricky table only:
    // fifteen in all.
    void everyValueReadsBack_data() {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<ExportFileFormat>("format");
        QTest::addColumn<ExportOptions>("options");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QStringList>("readerArguments");
        QTest::addColumn<CellForm>("form");

        using F = ExportFileFormat;
        // The delimited reader takes the delimiter and then an encoding name in the form its
        // Python codec expects ("utf-8" or "cp1252").
        const QStringList utf8Comma{QStringLiteral(","), QStringLiteral("utf-8")};
        // The "comma" row relies on the default options being comma-delimited UTF-8, as its reader
        // arguments say.
        const ExportOptions defaults;
        ExportOptions fixedWidth;
        fixedWidth.layout = TextLayout::FixedWidth;
        CellForm fixed;
        fixed.breaksAsBlanks = true;
        // Code, Name, Notes, Count, Score, Budget, Started, Active: each as wide as its longest
        // value or title ("Ünal Çelik, İğneada", the 5,000 characters, "Trainee Count", ...).
        fixed.fixedWidths = {4, 19, 5000, 13, 11, 11, 19, 6};
        CellForm lossy;
        lossy.windows1252 = true;
        CellForm document;
        document.grouping = ExportText::Grouping::Thousands;
        CellForm nulls;
        nulls.keepsNull = true;
        // Copies nulls, so the LDIF form both keeps nulls and expects fields in the header row.
        CellForm attributes = nulls;
        attributes.titlesAreFields = true;

        for (Fixture fixture : {Fixture::Tricky, Fixture::Edges}) {
            // Prefixes each row's name, as in "edges: ldif".
            const char* tag = fixture == Fixture::Tricky ? "tricky" : "edges";
            // Captures fixture and tag by reference, which is sound only because row is called
            // within the same loop pass.
            const auto row = [&](const char* name, F format, const ExportOptions& options, const char* reader,
                                 const QStringList& arguments, const CellForm& form) {
                QTest::addRow("%s: %s", tag, name)
                    << fixture << format << options << QString::fromLatin1(reader) << arguments << form;
            };
            // {} is a default CellForm: nulls read back as empty text, nothing is changed, and
            // titles head the columns.
            row("comma", F::Text, defaults, "delimited", utf8Comma, {});
            row("semicolon", F::Text, delimitedBy(QLatin1Char(';')), "delimited",
                {QStringLiteral(";"), QStringLiteral("utf-8")}, {});
            // The second argument turns the byte order mark off; the reader is still told utf-8.
            row("tab, no byte order mark", F::Text, delimitedBy(QLatin1Char('\t'), false), "delimited",
                {QStringLiteral("\t"), QStringLiteral("utf-8")}, {});
            row("clipboard", F::Clipboard, defaults, "delimited",
                {QStringLiteral("\t"), QStringLiteral("utf-8")}, {});
            row("xml", F::Xml, defaults, "xml", {}, nulls);
            // The field list is built from the same fixture as the row, so the reader looks for
            // exactly the written attributes.
            row("ldif", F::Ldif, defaults, "ldif", {fieldsOf(tableOf(fixture))}, attributes);
        }
        // The edge texts hold line breaks HTML does not keep apart and a character beyond
        // Windows-1252 of another kind; fixed widths are the tricky table's.
        QTest::addRow("tricky: windows-1252")
            << Fixture::Tricky << F::Text << delimitedBy(QLatin1Char(','), true, TextEncoding::Windows1252)
            << QStringLiteral("delimited") << QStringList{QStringLiteral(","), QStringLiteral("cp1252")}
            << lossy;
        // The fixed reader takes the encoding and then the column widths as one comma-separated
        // text.
        QTest::addRow("tricky: fixed width")
            << Fixture::Tricky << F::Text << fixedWidth << QStringLiteral("fixed")
            << QStringList{QStringLiteral("utf-8"), QStringLiteral("4,19,5000,13,11,11,19,6")} << fixed;
        // HTML is the only row with thousands grouping, so its expected texts are built with
        // Grouping::Thousands.
        QTest::addRow("tricky: html")
            << Fixture::Tricky << F::Html << defaults << QStringLiteral("html") << QStringList{} << document;
    }
    // Writes, reads back with the named outside reader, and compares value by value, failing at
    // the first differing cell.
    void everyValueReadsBack() {
        QFETCH(Fixture, fixture);
        QFETCH(ExportFileFormat, format);
        QFETCH(ExportOptions, options);
        QFETCH(QString, reader);
        QFETCH(QStringList, readerArguments);
        QFETCH(CellForm, form);
        // QTemporaryDir removes its directory and contents when it goes out of scope, so each data
        // row starts empty.
        QTemporaryDir dir;
        const ExportTable table = tableOf(fixture);
        QString failure;
        const QString path = writeFile(dir, format, table, options, &failure);
        // Checked before reading, because a failed write may leave no file at the path.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // found must hold "rows": an array of arrays with the header first, which is the shape
        // firstDifference expects.
        const TextReadBack::Result read = TextReadBack::read(reader, path, readerArguments);
        QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));
        const QString difference =
            firstDifference(read.found.value(QLatin1String("rows")).toArray(), table, form);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Records of the text file end in CR LF, line breaks inside values do not end them, and the
    // UTF-8 byte order mark is there only when asked for.
    void textRecordsEndInCrLf_data() {
        QTest::addColumn<ExportOptions>("options");
        ExportOptions fixedWidth;
        fixedWidth.layout = TextLayout::FixedWidth;
        // Turned off so that the mark's absence is checked.
        fixedWidth.byteOrderMark = false;
        QTest::newRow("delimited") << ExportOptions();
        QTest::newRow("fixed width, no byte order mark") << fixedWidth;
        // The mark is asked for, but the encoding is not UTF-8, so no UTF-8 mark is expected.
        QTest::newRow("windows-1252") << delimitedBy(QLatin1Char(','), true, TextEncoding::Windows1252);
    }
    void textRecordsEndInCrLf() {
        QFETCH(ExportOptions, options);
        QTemporaryDir dir;
        const ExportTable table = ExportFixture::trickyTable();
        QString failure;
        const QByteArray text = contentOf(writeFile(dir, ExportFileFormat::Text, table, options, &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // For the Windows-1252 row, byteOrderMark is true but the encoding is not UTF-8, so
        // utf8Mark is false and the file must not start with EF BB BF.
        const bool utf8Mark = options.byteOrderMark && options.encoding == TextEncoding::Utf8;
        QCOMPARE(text.startsWith("\xEF\xBB\xBF"), utf8Mark);
        // Exactly one CR LF per record, header included, so no line break inside a value may be
        // written as CR LF.
        QCOMPARE(text.count("\r\n"), table.rowCount() + 1);
        QVERIFY(text.endsWith("\r\n"));
        // Here every LF must also end a record, so no bare LF may remain inside a fixed-width
        // value.
        if (options.layout == TextLayout::FixedWidth) // one line per record
            QCOMPARE(text.count('\n'), table.rowCount() + 1);
    }

    // Each row pairs a text with the exact bytes encodedText must give for it.
    void windows1252HasItsOwnUpperHalf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("Plain, \"text\"\r\n") << QByteArray("Plain, \"text\"\r\n");
        QTest::newRow("latin-1 letters") << QStringLiteral("Zoë Müller Çelik")
                                         << QByteArray("Zo\xEB M\xFCller \xC7"
                                                       "elik");
        QTest::newRow("0x80 to 0x9F")
            << QStringLiteral("€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ")
            << QByteArray("\x80 \x82 \x83 \x84 \x85 \x86 \x87 \x88 \x89 \x8A \x8B \x8C "
                          "\x8E \x91 \x92 \x93 \x94 \x95 \x96 \x97 \x98 \x99 \x9A \x9B "
                          "\x9C \x9E \x9F");
        // Per this row, characters that have no place in the code page become '?', even where
        // Latin-1 gives them a byte.
        QTest::newRow("control characters of Latin-1's upper half")
            << QStringLiteral("a\u0081b\u009Dc") << QByteArray("a?b?c");
        QTest::newRow("beyond the code page") << QStringLiteral("İğ Жанна") << QByteArray("?? ?????");
        // One character beyond the first plane gives one '?', although it is two UTF-16 units.
        QTest::newRow("beyond the first plane") << QStringLiteral("\U0001F600!") << QByteArray("?!");
    }
    void windows1252HasItsOwnUpperHalf() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // Calls the encoder directly, without any writer or file.
        QCOMPARE(encodedText(text, TextEncoding::Windows1252), bytes);
    }

    void namesFitTheirFormat_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("made");
        // Per this row: blanks and colons become '_', a leading digit or "xml" gets a '_' in
        // front, an empty name becomes "_", and "Çelik" is kept.
        QTest::newRow("xml") << QStringList{QStringLiteral("Start Date"),
                                            QStringLiteral("1st"),
                                            QStringLiteral("xmlField"),
                                            QStringLiteral("a:b"),
                                            QString(),
                                            QStringLiteral("Çelik")}
                             << QStringLiteral("xml")
                             << QStringList{QStringLiteral("Start_Date"), QStringLiteral("_1st"),
                                            QStringLiteral("_xmlField"),  QStringLiteral("a_b"),
                                            QStringLiteral("_"),          QStringLiteral("Çelik")};
        // Per this row: blanks become '-', a leading digit gets "x-" in front, and 'Ç' becomes
        // '-'. The result then starts with '-', so it also gets "x-", giving "x--elik-No". An
        // empty name becomes "x-".
        QTest::newRow("ldap") << QStringList{QStringLiteral("Start Date"), QStringLiteral("1st"),
                                             QStringLiteral("Çelik_No"), QString()}
                              << QStringLiteral("ldap")
                              << QStringList{QStringLiteral("Start-Date"), QStringLiteral("x-1st"),
                                             QStringLiteral("-elik-No").prepend(QStringLiteral("x-")),
                                             QStringLiteral("x-")};
        // Case is ignored, and "CN" is reserved (see the options below). "NAME" meets "Name" and
        // becomes "NAME_2"; "cn" meets the reserved "CN" and becomes "cn_2"; "Name_2" then meets
        // the made "NAME_2" and becomes "Name_2_2".
        QTest::newRow("unique without case")
            << QStringList{QStringLiteral("Name"), QStringLiteral("NAME"), QStringLiteral("cn"),
                           QStringLiteral("Name_2")}
            << QStringLiteral("unique")
            << QStringList{QStringLiteral("Name"), QStringLiteral("NAME_2"), QStringLiteral("cn_2"),
                           QStringLiteral("Name_2_2")};
        // "LongName1" is cut to "LongNa". "LongName2" would also cut to "LongNa", so it is cut
        // further to leave room for "_2". "ÇÇÇÇ" is 8 UTF-8 bytes with two per letter, so 6 bytes
        // keep three letters.
        QTest::newRow("cut to 6 bytes")
            << QStringList{QStringLiteral("LongName1"), QStringLiteral("LongName2"), QStringLiteral("ÇÇÇÇ")}
            << QStringLiteral("cut")
            << QStringList{QStringLiteral("LongNa"), QStringLiteral("Long_2"), QStringLiteral("ÇÇÇ")};
    }
    void namesFitTheirFormat() {
        QFETCH(QStringList, names);
        QFETCH(QString, kind);
        QFETCH(QStringList, made);
        QStringList result;
        if (kind == QLatin1String("xml") || kind == QLatin1String("ldap")) {
            for (const QString& name : names)
                result << (kind == QLatin1String("xml") ? ExportNames::xmlName(name)
                                                        : ExportNames::ldapAttribute(name));
        } else if (kind == QLatin1String("unique")) {
            // The braces hold case sensitivity, a length (0 here, where the expected names are not
            // shortened), the separator and the reserved names.
            result = ExportNames::unique(names,
                                         {Qt::CaseInsensitive, 0, QLatin1Char('_'), {QStringLiteral("CN")}});
        } else {
            result = ExportNames::unique(names, {Qt::CaseSensitive, 6, QLatin1Char('_'), {}});
        }
        QCOMPARE(result, made);
    }

    // A page for people: its title, numbers right-aligned under right-aligned titles.
    void htmlPageIsForPeople_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // Markup characters in the title must read back as the same text in both the page title
        // and the caption.
        QTest::newRow("titled") << QStringLiteral("Trainees <2024> & more")
                                << QStringLiteral("Trainees <2024> & more");
        // With no title set, both show "Export".
        QTest::newRow("untitled") << QString() << QStringLiteral("Export");
    }
    void htmlPageIsForPeople() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        ExportOptions options;
        options.title = title;
        const ExportTable table = ExportFixture::trickyTable();
        QString failure;
        const QString path = writeFile(dir, ExportFileFormat::Html, table, options, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // found holds "title", "caption" and "numbers"; "numbers" has one array per row, header
        // first, with a Boolean per column telling whether that cell is right-aligned.
        const TextReadBack::Result read = TextReadBack::read(QStringLiteral("html"), path);
        QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));
        QCOMPARE(read.found.value(QLatin1String("title")).toString(), shown);
        QCOMPARE(read.found.value(QLatin1String("caption")).toString(), shown);
        const QJsonArray numbers = read.found.value(QLatin1String("numbers")).toArray();
        // Includes the header row, so titles must be aligned like their numbers.
        QCOMPARE(numbers.size(), table.rowCount() + 1);
        for (const QJsonValue& row : numbers)
            for (int column = 0; column < table.columnCount(); ++column)
                QCOMPARE(row.toArray().at(column).toBool(), isNumeric(table.column(column).type));
        // Checked on the raw bytes, so no byte order mark or blank may come before the doctype.
        QVERIFY(contentOf(path).startsWith("<!DOCTYPE html>"));
    }

    // The XML file follows the schema written beside it, as xmllint checks it; the header names
    // each column's element, field, title and type; dates carry their ISO 8601 form.
    void xmlFollowsItsSchema() {
        QTemporaryDir dir;
        const ExportTable table = ExportFixture::trickyTable();
        ExportOptions options;
        // The name holds a blank; the expected root "Trainee_List" is the same change xmlName
        // makes to "Start Date".
        options.tableName = QStringLiteral("Trainee List");
        QString failure;
        const QString path = writeFile(dir, ExportFileFormat::Xml, table, options, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString schema = dir.filePath(QStringLiteral("export.xsd"));
        // The writer must name exactly one companion, export.xsd beside export.xml; ExportRun's
        // stopped test relies on companions being removed too.
        QCOMPARE(tableWriterFor(ExportFileFormat::Xml)->companions(path), QStringList{schema});
        QVERIFY(QFile::exists(schema));

        QProcess lint;
        // Needs xmllint on the PATH. If it cannot start, waitForFinished returns false and the
        // test fails.
        lint.start(QStringLiteral("xmllint"),
                   {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, path});
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        const TextReadBack::Result read = TextReadBack::read(QStringLiteral("xml"), path);
        QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));
        QCOMPARE(read.found.value(QLatin1String("root")).toString(), QStringLiteral("Trainee_List"));
        // The file refers to its schema by the bare file name, so the two files can be moved
        // together.
        QCOMPARE(read.found.value(QLatin1String("schema")).toString(), QStringLiteral("export.xsd"));
        const QJsonArray columns = read.found.value(QLatin1String("columns")).toArray();
        QCOMPARE(columns.size(), table.columnCount());
        for (int column = 0; column < table.columnCount(); ++column) {
            const QJsonObject header = columns.at(column).toObject();
            const ExportColumn& c = table.column(column);
            // The element name is compared with the field unchanged, so every field of the tricky
            // table must already be a valid XML name.
            QCOMPARE(header.value(QLatin1String("name")).toString(), c.field);
            QCOMPARE(header.value(QLatin1String("field")).toString(), c.field);
            QCOMPARE(header.value(QLatin1String("title")).toString(), c.title);
            QCOMPARE(header.value(QLatin1String("type")).toString(), ExportNames::typeName(c.type));
        }
        const QJsonArray iso = read.found.value(QLatin1String("iso")).toArray();
        // Index 6 is Started in the column order listed in the fixed-width data.
        const int started = 6;
        for (int row = 0; row < table.rowCount(); ++row) {
            const QDateTime moment = table.value(row, started).toDateTime();
            const QJsonValue expected =
                moment.isValid() ? QJsonValue(moment.toString(Qt::ISODate)) : QJsonValue();
            // The iso rows also start with the header, hence row + 1.
            QCOMPARE(iso.at(row + 1).toArray().at(started), expected);
        }
    }

    // JSON keeps types: numbers are numbers, Booleans Booleans, dates ISO 8601 texts, NULL null.
    void jsonKeepsTypes_data() {
        QTest::addColumn<Fixture>("fixture");
        QTest::newRow("tricky") << Fixture::Tricky;
        QTest::newRow("edges") << Fixture::Edges;
    }
    void jsonKeepsTypes() {
        QFETCH(Fixture, fixture);
        QTemporaryDir dir;
        const ExportTable table = tableOf(fixture);
        QString failure;
        const QString path = writeFile(dir, ExportFileFormat::Json, table, {}, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const TextReadBack::Result read = TextReadBack::read(QStringLiteral("json"), path);
        QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));

        // With default options, the table is expected to be named "dbo".
        QCOMPARE(read.found.value(QLatin1String("table")).toString(), QStringLiteral("dbo"));
        const QJsonArray columns = read.found.value(QLatin1String("columns")).toArray();
        QCOMPARE(columns.size(), table.columnCount());
        const QJsonArray rows = read.found.value(QLatin1String("rows")).toArray();
        // Unlike the other readers' output, these rows have no header, so their count equals
        // rowCount.
        QCOMPARE(rows.size(), table.rowCount());
        for (int column = 0; column < table.columnCount(); ++column) {
            const ExportColumn& c = table.column(column);
            const QJsonObject header = columns.at(column).toObject();
            QCOMPARE(header.value(QLatin1String("field")).toString(), c.field);
            QCOMPARE(header.value(QLatin1String("title")).toString(), c.title);
            QCOMPARE(header.value(QLatin1String("type")).toString(), ExportNames::typeName(c.type));
            for (int row = 0; row < table.rowCount(); ++row) {
                const QJsonObject object = rows.at(row).toObject();
                // Every row object must carry every field, NULL ones included.
                QVERIFY2(object.contains(c.field), qPrintable(c.field));
                const QJsonValue found = object.value(c.field);
                const QVariant value = table.value(row, column);
                const QByteArray where = QStringLiteral("row %1, %2").arg(row).arg(c.field).toUtf8();
                // An invalid QVariant is how the stores here hold NULL, so it must come out as
                // JSON null for any type.
                if (!value.isValid()) {
                    QVERIFY2(found.isNull(), where);
                } else if (isNumeric(c.type)) {
                    QVERIFY2(found.isDouble(), where);
                    // Compared exactly, so the number text must round-trip the double, e.g. 0.001
                    // and 1e15 in the edge table.
                    QCOMPARE(found.toDouble(), value.toDouble());
                } else if (c.type == ColumnType::Boolean) {
                    QVERIFY2(found.isBool(), where);
                    QCOMPARE(found.toBool(), value.toBool());
                } else if (c.type == ColumnType::DateTime) {
                    // A NULL date never reaches this branch, so the ISO text is always that of a
                    // valid value.
                    QCOMPARE(found.toString(), value.toDateTime().toString(Qt::ISODate));
                } else {
                    QCOMPARE(found.toString(), value.toString());
                }
            }
        }
    }

    // Every entry is named by its row's key under the base DN, escaped so that an LDAP library
    // reads the key back; an empty key and keys met before are made unique; lines stay short.
    void ldifEntriesAreNamedByTheirKeys() {
        QTemporaryDir dir;
        const ExportTable table = edgeTable();
        ExportOptions options;
        // Every entry's DN must end with a comma and then this base.
        options.ldifBaseDn = QStringLiteral("ou=Trainees,dc=example,dc=com");
        QString failure;
        const QString path = writeFile(dir, ExportFileFormat::Ldif, table, options, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const TextReadBack::Result read = TextReadBack::read(QStringLiteral("ldif"), path, {fieldsOf(table)});
        QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));

        // Row order. The NULL key in the fourth row becomes "row 4", its 1-based row number. "r1"
        // repeats "R1" when case is ignored and becomes "r1 (2)", unlike the "_2" form of
        // ExportNames::unique. The commas, blanks, '+', '#', quotes, ';', '<' and '\' must come
        // back unchanged through DN escaping.
        const QStringList keys{QStringLiteral("Smith, John"),
                               QStringLiteral(" lead+trail "),
                               QStringLiteral("#1 = \"one\"; <a>\\"),
                               QStringLiteral("row 4"),
                               QStringLiteral("R1"),
                               QStringLiteral("r1 (2)"),
                               QStringLiteral("Ünal"),
                               QStringLiteral("Emoji"),
                               QStringLiteral("Empty")};
        const QJsonArray found = read.found.value(QLatin1String("keys")).toArray();
        const QJsonArray dns = read.found.value(QLatin1String("dns")).toArray();
        const QJsonArray classes = read.found.value(QLatin1String("objectClasses")).toArray();
        QCOMPARE(found.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QJsonObject key = found.at(i).toObject();
            // The naming attribute is cn, and each entry's cn attribute holds exactly its key,
            // once.
            QCOMPARE(key.value(QLatin1String("attribute")).toString(), QStringLiteral("cn"));
            QCOMPARE(key.value(QLatin1String("value")).toString(), keys.at(i));
            QCOMPARE(key.value(QLatin1String("cn")).toArray(), QJsonArray{keys.at(i)});
            QVERIFY(dns.at(i).toString().endsWith(QLatin1String(",ou=Trainees,dc=example,dc=com")));
            // Every entry carries the same two object classes, in this order.
            QCOMPARE(classes.at(i).toArray(),
                     (QJsonArray{QStringLiteral("top"), QStringLiteral("extensibleObject")}));
        }
        // The longest line, as the reader measures it, may not exceed 76.
        QVERIFY(read.found.value(QLatin1String("longest")).toInt() <= 76);
    }

    // Stopped through ExportRun, no writer leaves a file or a companion behind; a finished run
    // hears of every row at the end.
    void aStoppedExportLeavesNoFile_data() {
        QTest::addColumn<ExportFileFormat>("format");
        for (const ExportFileFormat format :
             {ExportFileFormat::Text, ExportFileFormat::Html, ExportFileFormat::Xml, ExportFileFormat::Json,
              ExportFileFormat::Ldif, ExportFileFormat::SqlScript})
            QTest::newRow(qPrintable(exportFormatInfo(format).name)) << format;
    }
    void aStoppedExportLeavesNoFile() {
        QFETCH(ExportFileFormat, format);
        using K = ResultStore::Kind;
        auto rows = std::make_shared<ResultStore>(std::vector<ResultStore::Column>{{"Name", K::Text}});
        // 600 rows, so a finished run reports more than once (checked further down).
        for (int i = 0; i < 600; ++i)
            rows->appendRow({QStringLiteral("Name %1").arg(i)});
        const ExportTable table(rows,
                                {{QStringLiteral("Name"), QStringLiteral("Name"), ColumnType::Text, 20}});
        // The same writer is used for both runs, so it must work again after a stopped run.
        const std::unique_ptr<TableWriter> writer = tableWriterFor(format);
        QVERIFY(writer);
        QCOMPARE(writer->format(), format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.") + exportFormatInfo(format).suffix);

        int calls = 0;
        // The callback gets rows done and row count and returns whether to go on; returning false
        // at the first report stops the run.
        const ExportRun::Result stopped = ExportRun::write(*writer, table, {}, path, [&calls](int, int) {
            ++calls;
            return false;
        });
        QVERIFY(stopped.stopped);
        QVERIFY(!stopped.written);
        QCOMPARE(calls, 1); // stopped at once, not asked again
        // Hidden entries are listed too, so no partial file, companion or hidden leftover may
        // remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());

        QList<int> told;
        const ExportRun::Result finished =
            ExportRun::write(*writer, table, {}, path, [&told](int done, int count) {
                told << done;
                // Returns true only when the count is 600, so the finished run must pass the full
                // row count with every report, or it would stop.
                return count == 600;
            });
        QVERIFY(finished.written);
        QVERIFY(told.size() > 1); // on the way, not only at the end
        // The last report covers all rows, and the counts never go down.
        QCOMPARE(told.last(), 600);
        QVERIFY(std::is_sorted(told.begin(), told.end()));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTextWriters)
#include "tst_textwriters.moc"
