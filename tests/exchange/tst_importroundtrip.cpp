// The round trip: a search result exported, imported into an empty database, and exported again
// comes out as it went in.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/SearchStatements.h"
#include "domain/StatementRows.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Sql.h"
#include "engine/TableCatalogue.h"
#include "exchange/DelimitedTextWriter.h"
#include "exchange/EmployeeImport.h"
#include "exchange/ExportRun.h"
#include "exchange/ImportRun.h"
#include "exchange/ImportSources.h"
#include "exchange/SearchExport.h"
#include "i18n/BuiltInMessages.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using SearchStatements::Page;

// The employee search's columns that are the employee's own: what an import can bring back.
ExportTable employeeColumnsOf(const QSqlDatabase& db) {
    // The definition is read only for its number of search conditions; build gets one empty string
    // for each of them, and the test relies on the statement then returning the demo employees
    // (more than 10).
    const SearchStatements::Definition& definition = SearchStatements::definition(Page::Employees);
    const BoundStatement statement = SearchStatements::build(
        Page::Employees, QStringList(qsizetype(definition.conditions.size()), QString()));
    std::vector<ExportColumn> own;
    const TableDef& employee = TableCatalogue::get(QStringLiteral("Employee"));
    // Only columns that are fields of the Employee table are kept. The other search columns are
    // not stored by an import, so exporting them a second time could not match the first file.
    for (const ExportColumn& column : searchExportColumns(Page::Employees))
        if (employee.column(column.field))
            own.push_back(column);
    // Rows are read with every result column of the search, but the ExportTable exports only the
    // kept columns, in the search's own order.
    return ExportTable(readStatementRows(db, statement, SearchStatements::resultColumns(Page::Employees)),
                       std::move(own));
}

// Returns an empty array when the file cannot be opened, so the final compare works on bytes and
// not on paths.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestImportRoundTrip : public QObject {
    Q_OBJECT

    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Answers the dialogs the data module raises during the import.
    ScriptedPrompt prompt;

private slots:
    void exportedEmployeesComeBackTheSame() {
        SKILLORY_REQUIRE_BACKEND();
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.csv"));
        const QString second = dir.filePath(QStringLiteral("second.csv"));
        int exported = 0;
        {
            // The source database and its connection live only inside this block, so both are
            // closed before the target database is built and the file is all that links the two.
            const std::unique_ptr<TestDatabase> source =
                TestDatabase::withDemoData(QStringLiteral("roundfrom"));
            const std::unique_ptr<TrainingDatabase> conn = source->connect(QStringLiteral("RoundFrom"));
            const ExportTable table = employeeColumnsOf(conn->database());
            exported = table.rowCount();
            QVERIFY(exported > 10);
            QVERIFY(ExportRun::write(DelimitedTextWriter(), table, {}, first).written);
        }
        // Schema only and no rows, so the number of rows stored can be compared with the number
        // exported.
        TestDatabase target(QStringLiteral("roundto"));
        target.installSchema();
        const std::unique_ptr<TrainingDatabase> conn = target.connect(QStringLiteral("TrainingDM"));
        TTrainingDataModule module(conn->database(), conn->dialect(),
                                   userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")),
                                   messages, prompt);
        ImportSourceChoices choices;
        choices.path = first;
        QString error;
        const std::unique_ptr<ImportSource> source = ImportSources::open(choices);
        const std::optional<SourceTable> head = readSourceTable(*source, 0, &error);
        QVERIFY2(head, qPrintable(error));
        const std::vector<ImportField> fields = employeeImportFields();
        // FieldMatching::automatic pairs each import field with a file column by the titles read
        // from the file's head.
        ImportRun import(*module.EmployeeTable, fields, FieldMatching::automatic(fields, head->columns));
        const ImportRun::Outcome outcome = import.run(*source);
        QVERIFY2(outcome.complete, qPrintable(outcome.message));
        // Every exported row must have been stored, none skipped or merged.
        QCOMPARE(outcome.stored, exported);

        // The same helper exports the target's employees. Byte-equal files show that values, row
        // order and formatting all came back unchanged.
        QVERIFY(
            ExportRun::write(DelimitedTextWriter(), employeeColumnsOf(conn->database()), {}, second).written);
        QCOMPARE(fileBytes(second), fileBytes(first));
    }
};

QTEST_MAIN(TestImportRoundTrip)
#include "tst_importroundtrip.moc"
