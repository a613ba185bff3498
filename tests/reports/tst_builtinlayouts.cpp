// The five built-in report layouts: each file is kept in its canonical form, declares exactly
// the data its report offers, fits realistic values in every box, and paginates as its report
// prints: with and without rows, across pages and paper orientations, and into PDF.
#include "ReportPages.h"
#include "domain/ReportSources.h"
#include "reports/BuiltInLayouts.h"
#include "reports/LayoutEngine.h"
#include "reports/ReportFixture.h"
#include "reports/TemplateLint.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using ReportSources::Report;
// Registering Report as a metatype is what lets the data functions below declare QTest columns of
// type Report and lets QFETCH read them back.
Q_DECLARE_METATYPE(ReportSources::Report)

using ReportPages::textsByPage;
using ReportPages::textsOn;

namespace {

// Values of the realistic fixtures that the pages are checked for.
const QString fullName = QStringLiteral("Maximilian Alexander Whitfield");
// The employee tests compare page texts against these strings exactly, so they have to match the
// employee fixture's values character for character.
const QString employeeNo = QStringLiteral("EMP00042");
const QString position = QStringLiteral("Senior Quality Assurance Engineer");

// Reads the whole file as bytes. A file that cannot be opened aborts the whole test run through
// qFatal, rather than failing only the current case.
QByteArray contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The template base name from the report's definition. The code below uses it as the layout
// resource name, as the data-row tag in addReportRows, and as the basis for the file name beside
// the program.
QString baseNameOf(Report report) {
    return ReportSources::definition(report).templateBaseName;
}

// One of the realistic fixtures of tests/reports/fixtures, changed as a case needs.
class Fixture {
public:
    // Loads "<name>.json" from the fixture directory. If the text is not a JSON object, fromJson
    // and object() yield an empty object. Any later edit then finds no dataset and aborts.
    explicit Fixture(const QString& name)
        : m_root(QJsonDocument::fromJson(contents(QStringLiteral(SKILLORY_FIXTURE_DIR "/%1.json").arg(name)))
                     .object()) {}

    // Returns a copy of the datasets array. Changes reach m_root only through edit, which writes
    // the whole array back.
    QJsonArray dataSets() const { return m_root.value(QStringLiteral("datasets")).toArray(); }

    // Empties only the rows and keeps the columns and the link. The dataset is still declared,
    // just without data. Returns *this so that edits can be chained before data() or json().
    Fixture& withoutRows(const QString& dataSet) {
        edit(dataSet, [](QJsonObject& set) { set.insert(QStringLiteral("rows"), QJsonArray()); });
        return *this;
    }

    // Walks a copy of the datasets taken before any edit. Each withoutRows call rewrites m_root,
    // but only the names are read from the copy, so the loop still visits every dataset once.
    Fixture& withoutAnyRows() {
        for (const QJsonValue& set : dataSets())
            withoutRows(set.toObject().value(QStringLiteral("name")).toString());
        return *this;
    }

    // Rows are stored as arrays of values that run parallel to the columns array. The field name
    // is therefore first turned into a column index, and the row is then addressed by its position
    // in the fixture's row order.
    Fixture& set(const QString& dataSet, int row, const QString& field, const QJsonValue& value) {
        edit(dataSet, [&](QJsonObject& set) {
            const QJsonArray columns = set.value(QStringLiteral("columns")).toArray();
            qsizetype column = 0;
            // A linear search stops at the first column whose name equals the field. If none
            // matches, column ends at columns.size() and the run aborts below.
            while (column < columns.size() &&
                   columns[column].toObject().value(QStringLiteral("name")).toString() != field)
                ++column;
            if (column == columns.size())
                qFatal("no field %s in %s", qPrintable(field), qPrintable(dataSet));
            // QJsonArray and QJsonObject hold nested values by value. Each level is copied out,
            // changed and written back in turn (values into rows, rows into the set, the set into
            // m_root by edit), otherwise the change would be lost.
            QJsonArray rows = set.value(QStringLiteral("rows")).toArray();
            QJsonArray values = rows[row].toArray();
            values[column] = value;
            rows[row] = values;
            set.insert(QStringLiteral("rows"), rows);
        });
        return *this;
    }

    // Serialises the current root with every edit applied. pdfOf writes this to disk and data()
    // parses it, so the engine test and the PDF test see the same changed fixture.
    QByteArray json() const { return QJsonDocument(m_root).toJson(); }

    // Parses the fixture's JSON through ReportFixture::read. If reading fails, the run aborts with
    // the reader's error message, so a broken fixture never reaches a layout.
    ReportData data() const {
        QString error;
        std::optional<ReportData> data = ReportFixture::read(json(), &error);
        if (!data)
            qFatal("the fixture does not read: %s", qPrintable(error));
        return std::move(*data);
    }

private:
    // Applies change to a copy of the first dataset whose name matches, then stores it back into
    // the array and the array into m_root. A name that matches no dataset aborts, so a misspelt
    // dataset in a test fails loudly instead of editing nothing.
    template <typename Edit> void edit(const QString& dataSet, Edit change) {
        QJsonArray sets = dataSets();
        for (qsizetype i = 0; i < sets.size(); ++i) {
            QJsonObject set = sets[i].toObject();
            if (set.value(QStringLiteral("name")).toString() != dataSet)
                continue;
            change(set);
            sets[i] = set;
            m_root.insert(QStringLiteral("datasets"), sets);
            return;
        }
        qFatal("no dataset %s in the fixture", qPrintable(dataSet));
    }

    QJsonObject m_root;
};

// One line per dataset: its name and fields, as a template declares them.
QStringList declared(const std::vector<TemplateDataSet>& dataSets) {
    QStringList lines;
    for (const TemplateDataSet& set : dataSets)
        lines << set.name + QStringLiteral(": ") + set.fields.join(QLatin1Char(' '));
    return lines;
}

// The same for what a report offers: each query's fields, then its display fields.
QStringList offered(const ReportSources::Definition& report) {
    std::vector<TemplateDataSet> sets;
    for (const ReportSources::Query& query : report.queries) {
        QStringList fields = query.fields;
        for (const ReportSources::DisplayField& display : query.displayFields)
            fields << display.name;
        sets.push_back({query.dataSet, fields});
    }
    return declared(sets);
}

// One line per dataset with its columns' kinds and its master link, as a fixture writes them.
QStringList fixtureColumns(const QJsonArray& sets) {
    QStringList lines;
    for (const QJsonValue& value : sets) {
        const QJsonObject set = value.toObject();
        QStringList columns;
        for (const QJsonValue& column : set.value(QStringLiteral("columns")).toArray())
            columns << column.toObject().value(QStringLiteral("name")).toString() + QLatin1Char(':') +
                           column.toObject().value(QStringLiteral("type")).toString();
        QString line =
            set.value(QStringLiteral("name")).toString() + QStringLiteral(": ") + columns.join(' ');
        const QJsonObject link = set.value(QStringLiteral("link")).toObject();
        if (!link.isEmpty())
            line += QStringLiteral(" linked by %1 to %2.%3")
                        .arg(link.value(QStringLiteral("field")).toString(),
                             link.value(QStringLiteral("master")).toString(),
                             link.value(QStringLiteral("masterField")).toString());
        lines << line;
    }
    return lines;
}

// The same for the rows a report's queries give.
QStringList queryColumns(const ReportSources::Definition& report) {
    // The kind's integer value indexes this array, so the strings must follow the order of
    // ResultStore::Kind's enumerators, starting at zero.
    static const char* const kinds[] = {"integer", "real", "datetime", "text"}; // ResultStore::Kind
    QStringList lines;
    for (const ReportSources::Query& query : report.queries) {
        QStringList columns;
        for (const ResultStore::Column& column : ReportSources::columns(query))
            columns << column.name + QLatin1Char(':') + QLatin1String(kinds[int(column.kind)]);
        QString line = query.dataSet + QStringLiteral(": ") + columns.join(' ');
        // Only queries with a link get the suffix, mirroring the empty-link check in
        // fixtureColumns.
        if (query.link)
            line += QStringLiteral(" linked by %1 to %2.%3")
                        .arg(query.link->field, query.link->masterDataSet, query.link->masterField);
        lines << line;
    }
    return lines;
}

// Reads the built-in layout and aborts on its first issue, so a case never runs against a partly
// read layout. The fixed QDate passed to the engine makes every run lay out with the same date.
ReportDocument layOut(Report report, const ReportData& data) {
    const TemplateXml::ReadResult read = BuiltInLayouts::read(baseNameOf(report));
    if (!read.issues.empty())
        qFatal("%s", qPrintable(read.issues.front().text()));
    return LayoutEngine().layout(read.layout, data, {QDate(2025, 1, 15)});
}

// Picks out the page items holding this variant alternative, as copies and in page order.
template <typename Item> std::vector<Item> itemsOn(const ReportPage& page) {
    std::vector<Item> items;
    for (const PageItem& item : page.items)
        if (const auto* wanted = std::get_if<Item>(&item))
            items.push_back(*wanted);
    return items;
}

// The text item whose first line is this.
std::optional<TextItem> textStarting(const ReportPage& page, const QString& start) {
    for (const TextItem& text : itemsOn<TextItem>(page))
        if (!text.lines.empty() && text.lines.front().text.startsWith(start))
            return text;
    return std::nullopt;
}

// Waits up to 10 seconds for the program to start and 60 seconds for it to finish; either timeout
// aborts the run. A crash reports exit code -1. The result is standard output followed by standard
// error, so a caller can show both.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        qFatal("%s did not run", qPrintable(program));
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The built-in layout beside the program rendered to PDF by skillory-report with the fixture.
QString pdfOf(Report report, const Fixture& fixture, const QTemporaryDir& dir) {
    const QString data = dir.filePath(QStringLiteral("data.json"));
    QFile file(data);
    if (!file.open(QIODevice::WriteOnly) || file.write(fixture.json()) < 0)
        qFatal("cannot write %s", qPrintable(data));
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int exitCode = -1;
    const QString output =
        run(QStringLiteral(SKILLORY_BIN_DIR "/skillory-report"),
            {QStringLiteral("--template"),
             QStringLiteral(SKILLORY_BIN_DIR "/Reports/") + BuiltInLayouts::fileName(baseNameOf(report)),
             QStringLiteral("--data"), data, QStringLiteral("--out"), pdf},
            &exitCode);
    // A non-zero exit or a crash aborts with the tool's own output, so the cause shows in the log.
    if (exitCode != 0)
        qFatal("skillory-report failed: %s", qPrintable(output));
    return pdf;
}

// The two columns every per-report data function starts with. The no-rows data function adds its
// own columns after them.
void addReportColumns() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("fixture");
}

// One row per report, named by its base name, paired with the fixture file of the same report.
void addReportRows() {
    addReportColumns();
    const std::pair<Report, const char*> reports[] = {{Report::Employee, "employee"},
                                                      {Report::TrainingEvent, "training-event"},
                                                      {Report::Course, "course"},
                                                      {Report::Quiz, "quiz"},
                                                      {Report::TrainingRequest, "training-request"}};
    for (const auto& [report, fixture] : reports)
        QTest::newRow(qPrintable(baseNameOf(report))) << report << QString::fromLatin1(fixture);
}

} // namespace

class TestBuiltInLayouts : public QObject {
    Q_OBJECT

private slots:
    // Every base name must have its resource. An unknown name such as "Payroll" reads as a layout
    // with no pages and exactly one issue, not as an empty success.
    void everyReportHasItsLayout() {
        for (const QString& name : BuiltInLayouts::baseNames())
            QVERIFY2(QFile::exists(BuiltInLayouts::resourcePath(name)), qPrintable(name));
        const TemplateXml::ReadResult none = BuiltInLayouts::read(QStringLiteral("Payroll"));
        QVERIFY(none.layout.pages.empty());
        QCOMPARE(none.issues.size(), size_t(1));
    }

    // The file is what the writer gives for it, so an edit saved by the designer diffs cleanly;
    // its datasets and fields are exactly those the report offers, in the report's order.
    void layoutIsCanonicalAndDeclaresItsReportsData_data() { addReportRows(); }
    // Reads the layout with no issues allowed, writes it back and requires the same text as the
    // resource. It then checks the declared datasets against the report's offer and the copy
    // beside the program byte for byte.
    void layoutIsCanonicalAndDeclaresItsReportsData() {
        QFETCH(Report, report);
        const QString name = baseNameOf(report);
        const QByteArray file = contents(BuiltInLayouts::resourcePath(name));
        const TemplateXml::ReadResult read = BuiltInLayouts::read(name);
        QStringList issues;
        for (const TemplateIssue& issue : read.issues)
            issues << issue.text();
        QVERIFY2(issues.isEmpty(), qPrintable(issues.join('\n')));
        // Line by line, so that a difference shows where it is.
        QCOMPARE(QString::fromUtf8(TemplateXml::write(read.layout)).split('\n'),
                 QString::fromUtf8(file).split('\n'));
        QCOMPARE(declared(read.layout.dataSets), offered(ReportSources::definition(report)));
        // The copy beside the program is the same file.
        QCOMPARE(contents(QStringLiteral(SKILLORY_BIN_DIR "/Reports/") + BuiltInLayouts::fileName(name)),
                 file);
    }

    // Long but real values (a 30-letter name, a 41-letter course name, a full page of notes) are
    // neither cut nor drawn in an unplanned font. The fixture holds what the report's queries
    // give, column by column, so the lint sees the report's real data.
    void realisticValuesFitEveryBox_data() { addReportRows(); }
    // The fixture's columns, kinds and links must equal what the report's queries give, and every
    // dataset must have at least one row. The lint then checks each box against values that really
    // occur.
    void realisticValuesFitEveryBox() {
        QFETCH(Report, report);
        QFETCH(QString, fixture);
        const Fixture realistic(fixture);
        QCOMPARE(fixtureColumns(realistic.dataSets()), queryColumns(ReportSources::definition(report)));
        const ReportData data = realistic.data();
        for (const ReportDataSet& set : data.dataSets())
            QVERIFY2(set.rowCount() > 0, qPrintable(set.userName()));
        const QStringList findings =
            TemplateLint::findings(BuiltInLayouts::resourcePath(baseNameOf(report)), &data);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join('\n')));
    }

    // With no rows at all (an empty screen) only page headers, titles and summaries print.
    void withoutRowsOnlyThePageFurniturePrints_data() {
        // Each row gives the expected texts page by page and the item count of each page. For
        // quiz, one page holds three items but only two texts; the third item is the closing rule.
        addReportColumns();
        QTest::addColumn<QList<QStringList>>("texts");
        QTest::addColumn<QList<int>>("itemCounts");
        QTest::newRow("employee: blank sheet, history page header")
            << Report::Employee << "employee" << QList<QStringList>{{}, {"DETAILED TRAINING HISTORY"}}
            << QList<int>{0, 1};
        QTest::newRow("event: blank page")
            << Report::TrainingEvent << "training-event" << QList<QStringList>{{}} << QList<int>{0};
        QTest::newRow("course: page header")
            << Report::Course << "course" << QList<QStringList>{{"COURSE"}} << QList<int>{1};
        QTest::newRow("quiz: page header and closing rule")
            << Report::Quiz << "quiz" << QList<QStringList>{{"1 of 1", "QUIZ"}} << QList<int>{3};
        QTest::newRow("request: title") << Report::TrainingRequest << "training-request"
                                        << QList<QStringList>{{"TRAINING REQUEST"}} << QList<int>{1};
    }
    // Only the fixture's rows are dropped and the column declarations stay. The layout therefore
    // still sees every dataset, just empty.
    void withoutRowsOnlyThePageFurniturePrints() {
        QFETCH(Report, report);
        QFETCH(QString, fixture);
        QFETCH(QList<QStringList>, texts);
        QFETCH(QList<int>, itemCounts);
        const ReportDocument document = layOut(report, Fixture(fixture).withoutAnyRows().data());
        QCOMPARE(textsByPage(document), texts);
        QList<int> counts;
        for (int page = 0; page < document.pageCount(); ++page)
            counts << int(document.page(page).items.size());
        QCOMPARE(counts, itemCounts);
    }

    // The landscape history page's extent is the portrait extent with width and height swapped.
    void employeeSheetThenLandscapeHistory() {
        const ReportDocument document = layOut(Report::Employee, Fixture(QStringLiteral("employee")).data());
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(document.page(0).orientation, QPageLayout::Portrait);
        QCOMPARE(document.page(0).extent(), QSize(21590, 27940));
        QCOMPARE(document.page(1).orientation, QPageLayout::Landscape);
        QCOMPARE(document.page(1).extent(), QSize(27940, 21590));

        const QStringList sheet = textsOn(document.page(0));
        QCOMPARE(sheet.mid(0, 4), (QStringList{fullName, employeeNo, position, "PERSONAL INFORMATION"}));
        // The page header text appears on the history page only, never on the personal sheet.
        QVERIFY2(!sheet.contains(QStringLiteral("EMPLOYEE")), "the page header is not on the first page");

        const QStringList history = textsOn(document.page(1));
        QCOMPARE(history.mid(0, 5),
                 (QStringList{"DETAILED TRAINING HISTORY", fullName, employeeNo, position, "COURSES"}));
        // The events in the query's order, newest first.
        const qsizetype newest = history.indexOf(QStringLiteral("Information Security Awareness: Refresher"));
        const qsizetype middle = history.indexOf(QStringLiteral("Forklift Operation: Practical Assessment"));
        const qsizetype oldest = history.indexOf(QStringLiteral("Statistical Process Control for Engineers"));
        QVERIFY2(newest > 4 && newest < middle && middle < oldest, qPrintable(history.join('|')));
    }

    // Even with no events, the second page prints with its heading strip of exactly four texts,
    // and the "COURSES" heading is absent.
    void employeeWithoutEventsKeepsTheStrip() {
        const ReportDocument document =
            layOut(Report::Employee,
                   Fixture(QStringLiteral("employee")).withoutRows(QStringLiteral("_EventsDataSet")).data());
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(textsOn(document.page(1)),
                 (QStringList{"DETAILED TRAINING HISTORY", fullName, employeeNo, position}));
    }

    // The photo sits in the sheet's top section, above the first row of personal data; a
    // picture field that holds no image, or nothing, prints nothing.
    void employeePhoto_data() {
        // The image value is a 2 by 2 plain-text image, which is why its size is checked as 2 by 2
        // below. The other rows hold text that is not an image, and JSON null.
        QTest::addColumn<QJsonValue>("picture");
        QTest::addColumn<bool>("printed");
        QTest::newRow("image") << QJsonValue(QStringLiteral("P3\n2 2\n255\n0 0 0 9 9 9\n9 9 9 0 0 0\n"))
                               << true;
        QTest::newRow("no image") << QJsonValue(QStringLiteral("scanned later")) << false;
        QTest::newRow("null") << QJsonValue() << false;
    }
    void employeePhoto() {
        QFETCH(QJsonValue, picture);
        QFETCH(bool, printed);
        const ReportDocument document =
            layOut(Report::Employee,
                   Fixture(QStringLiteral("employee"))
                       .set(QStringLiteral("_EmployeeDataSet"), 0, QStringLiteral("Picture"), picture)
                       .data());
        // Only the first page may carry the photo, and only when the value decodes; the history
        // page never has one.
        const std::vector<PictureItem> photos = itemsOn<PictureItem>(document.page(0));
        QCOMPARE(photos.size(), size_t(printed));
        QCOMPARE(itemsOn<PictureItem>(document.page(1)).size(), size_t(0));
        if (!printed)
            return;
        QCOMPARE(document.picture(photos.front().pictureId).size(), QSize(2, 2));
        const std::optional<TextItem> name = textStarting(document.page(0), fullName);
        const std::optional<TextItem> firstRow =
            textStarting(document.page(0), QStringLiteral("Social Security No"));
        QVERIFY(name && firstRow);
        // The photo's top lies above the name's bottom, so it starts in the same top section. Its
        // bottom ends before the first personal-data row, and it never overlaps the name.
        QVERIFY(photos.front().box.top() < name->box.bottom());
        QVERIFY(photos.front().box.bottom() < firstRow->box.top());
        QVERIFY(!photos.front().box.intersects(name->box));
    }

    void eventBoxWithAndWithoutTrainees_data() {
        QTest::addColumn<bool>("trainees");
        QTest::newRow("trainees") << true;
        QTest::newRow("none") << false;
    }
    // Emptying "_TrainieesDataSet" removes the trainee label and names. The event's headings,
    // number and comments heading print either way, on a single page.
    void eventBoxWithAndWithoutTrainees() {
        QFETCH(bool, trainees);
        Fixture fixture(QStringLiteral("training-event"));
        if (!trainees)
            fixture.withoutRows(QStringLiteral("_TrainieesDataSet"));
        const ReportDocument document = layOut(Report::TrainingEvent, fixture.data());
        QCOMPARE(document.pageCount(), 1);
        const QStringList texts = textsOn(document.page(0));
        for (const char* text : {"TRAINING EVENTS", "TRAINING EVENT", "EV000317", "Trainer's Comments"})
            QVERIFY2(texts.contains(QLatin1String(text)), text);
        QCOMPARE(texts.contains(QStringLiteral("Trainiee")), trainees);
        QCOMPARE(texts.contains(QStringLiteral("Anna-Katharina Vandenberghe")), trainees);
    }

    // The fixture's questions fill three pages, and the first text on each page is its "n of 3"
    // counter, so the total is known on the first page too.
    void quizCountsItsPagesOnEveryPage() {
        const ReportDocument document = layOut(Report::Quiz, Fixture(QStringLiteral("quiz")).data());
        QCOMPARE(document.pageCount(), 3);
        for (int page = 0; page < 3; ++page)
            QCOMPARE(textsOn(document.page(page)).value(0), QStringLiteral("%1 of 3").arg(page + 1));
    }

    // A question prints even when it has no answers; the next question follows at once.
    void aQuestionWithoutAnswersPrintsAlone() {
        Fixture fixture(QStringLiteral("quiz"));
        // Setting QuestionID to 99 on the first four answer rows detaches them from the first
        // question, leaving it with no answers.
        for (int row = 0; row < 4; ++row) // the first question's answers, moved to no question
            fixture.set(QStringLiteral("_AnswersDataSet"), row, QStringLiteral("QuestionID"), 99);
        const QStringList texts = textsOn(layOut(Report::Quiz, fixture.data()).page(0));
        const QString first = QStringLiteral("What must you check before the first lift of every shift?");
        const QString second = QStringLiteral("A load blocks your view forward. How do you drive?");
        const qsizetype at = texts.indexOf(first);
        QVERIFY2(at > 0, qPrintable(texts.join('|')));
        // at > 0 keeps at - 1 in range. The expected run is the first question's number and text,
        // then the second question's number and text, then its first answer's number.
        QCOMPARE(texts.mid(at - 1, 5), (QStringList{"1", first, "2", second, "1"}));
    }

    // The notes that do not fit are left out of the page, not merely hidden in the PDF.
    void courseNotesLongerThanTheirBoxAreCut() {
        // About 3,900 characters: 28 for the opening, 48 times 80 for the repeated sentence, and
        // the closing remark. This is far more than the box holds, so the closing words can only
        // appear if nothing is cut.
        const QString notes =
            QStringLiteral("Opening words of the notes. ") +
            QStringLiteral("Every line of these notes stays inside its box. ").repeated(80) +
            QStringLiteral("Closing remark beyond the box.");
        const Fixture fixture =
            Fixture(QStringLiteral("training-request"))
                .set(QStringLiteral("_RequestDataSet"), 0, QStringLiteral("CourseNotes"), notes);
        const ReportDocument document = layOut(Report::TrainingRequest, fixture.data());
        const std::optional<TextItem> cut = textStarting(document.page(0), QStringLiteral("Opening words"));
        // The layout itself marks the item as clipped. The PDF check below then shows the cut text
        // is absent from the file, not just drawn outside the box.
        QVERIFY(cut && cut->clipped);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The "-" argument makes pdftotext write to standard output, which run returns.
        const QString text = run(QStringLiteral("pdftotext"),
                                 {pdfOf(Report::TrainingRequest, fixture, dir), QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Opening words of the notes.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Every line of these notes")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Closing")) && !text.contains(QStringLiteral("beyond")),
                 qPrintable(text));
    }

    // In PDF points, 612 by 792 is US Letter portrait. The second page must have the transposed
    // size with rotation 0, so landscape comes from the page size itself.
    void employeePdfIsPortraitThenLandscapeLetter() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = pdfOf(Report::Employee, Fixture(QStringLiteral("employee")), dir);
        const QList<ReportPages::PdfPage> pages = ReportPages::pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        const QSizeF letter(612, 792);
        QVERIFY(pages[0].hasSize(letter));
        QVERIFY(pages[1].hasSize(letter.transposed()));
        // Landscape by its size, not by a turned portrait page.
        QCOMPARE(pages[0].rotation, 0);
        QCOMPARE(pages[1].rotation, 0);
    }
};

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBuiltInLayouts)
#include "tst_builtinlayouts.moc"
