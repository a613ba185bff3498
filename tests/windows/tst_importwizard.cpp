// The import wizard driven as a person drives it: a source file, its preview, the matching of
// fields, and the import with each way of handling a failing row.
#include "Modal.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Sql.h"
#include "exchange/EmployeeImport.h"
#include "i18n/BuiltInMessages.h"
#include "settings/PersonalSettings.h"
#include "widgets/ColumnBreakRuler.h"
#include "windows/TImportWizard.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Semicolons, a title row, a quoted name over two lines, and a date no format reads in row 3.
const char* staffCsv = "Employee No;Name;Hired;Town\r\n"
                       "E-1;\"Ann \"\"the boss\"\"\r\nSmith\";3/5/2024;Cork\r\n"
                       "E-2;Bob;2024-03-06;Derry\r\n"
                       "E-3;Cy;31/12/2024;Galway\r\n"
                       "E-4;Di;;Sligo\r\n";

} // namespace

// Each test gets a fresh database, so employee counts start at zero. The personal settings file
// lives in the temporary directory for the whole run, so choices saved in one test remain for
// later ones.
class TestImportWizard : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The per-test database. The connection and module below depend on it and are released before
    // it.
    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    // Owns the EmployeeTable that every wizard imports into; it is built with the Admin user and
    // the scripted prompt.
    std::unique_ptr<TTrainingDataModule> module;

    QSqlDatabase db() const { return conn->database(); }
    // Counts the rows in dbo.Employee, which is the measure of what an import stored.
    int employees() { return Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM dbo.Employee")).toInt(); }

    QString writeFile(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // A file that cannot be written in full aborts the whole run with qFatal instead of
        // failing one test.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

    std::unique_ptr<TImportWizard> wizard() {
        // Each call builds a new wizard over the module's EmployeeTable and shows it, so the
        // visibility checks after Finish mean something. The caller owns the result.
        auto shown = std::make_unique<TImportWizard>(*module->EmployeeTable, employeeImportFields(),
                                                     QStringLiteral("Admin"));
        shown->show();
        return shown;
    }

    static QComboBox* from(TImportWizard& wizard, const char* field) {
        // The source chooser for a target field is named "From_" plus the field, e.g.
        // "From_EmployeeNo".
        return wizard.findChild<QComboBox*>(QStringLiteral("From_") + QLatin1String(field));
    }

    // The source page filled in for a text file, then on to the table page.
    static void chooseText(TImportWizard& wizard, const QString& path) {
        auto* formats = wizard.findChild<QListWidget*>(QStringLiteral("FormatList"));
        // The text format must already be selected when the wizard opens, since this helper only
        // fills in the path.
        QCOMPARE(formats->currentItem()->text(), QStringLiteral("Text file (*.csv *.txt)"));
        wizard.findChild<QLineEdit*>(QStringLiteral("FileEdit"))->setText(path);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(TImportWizard::TablePage));
    }

    // Finish, answering the message that tells the outcome; its text and details.
    static QString finish(TImportWizard& wizard, QString* details = nullptr) {
        QString told;
        // The handler is set up before the click because the modal box holds the click until it is
        // answered. It records the box's text and details and then accepts.
        auto outcome = whenModal<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            if (details)
                *details = box->detailedText();
            box->accept();
        });
        wizard.button(QWizard::FinishButton)->click();
        return told;
    }

private slots:
    void initTestCase() {
        // Test mode keeps standard paths away from the user's own. The settings file in the
        // temporary directory holds the saved choices across wizards.
        QStandardPaths::setTestModeEnabled(true);
        PersonalSettings::setPath(dir.filePath(QStringLiteral("personal.ini")));
    }
    void init() {
        // A fresh schema per test means no employees exist before an import.
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("importwizard"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        module = std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")),
            messages, prompt);
    }
    void cleanup() {
        // Released in reverse order of creation: the module before its connection, and the
        // connection before the database.
        module.reset();
        conn.reset();
        testDb.reset();
    }

    // The file's delimiter is found, the preview shows the rows as read, fields the source names
    // alike are matched, and the failing row 3 is handled as the person chose.
    void importsAsChosen_data() {
        // Traced through the file, rows E-1 and E-2 read cleanly and E-3's 31/12/2024 fails the
        // date. E-4's empty date is accepted, since check only reports one failing row. So
        // stopping at the first failure keeps the two rows before it, all or nothing keeps none,
        // and check only stores nothing.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("told");
        QTest::newRow("stop at the first failure")
            << "StopAtFirstButton" << 2 << "The import stopped at row 3: Hire Start Date: \"31/12/2024\"";
        QTest::newRow("all or nothing") << "AllOrNothingButton" << 0 << "Nothing was stored.";
        QTest::newRow("check only") << "CheckOnlyButton" << 0 << "1 row(s) would fail.";
    }
    void importsAsChosen() {
        QFETCH(QString, mode);
        QFETCH(int, stored);
        QFETCH(QString, told);
        // The file has CRLF line ends, semicolons and a quoted field spanning two lines. The title
        // row becomes the headers and the quoted line break joins two lines, leaving 4 preview
        // rows, with doubled quotes read as one.
        const QString path = writeFile("staff.csv", staffCsv);
        const auto shown = wizard();
        chooseText(*shown, path);
        QCOMPARE(shown->findChild<QComboBox*>(QStringLiteral("DelimiterBox"))->currentData().toString(),
                 QStringLiteral(";"));
        auto* preview = shown->findChild<QTableWidget*>(QStringLiteral("Preview"));
        QCOMPARE(preview->rowCount(), 4);
        QCOMPARE(preview->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
        QCOMPARE(preview->item(0, 1)->text(), QStringLiteral("Ann \"the boss\"\r\nSmith"));
        shown->next();

        // Employee No is matched by its identical title. The source title Name is not taken for
        // Full Name, so it and the other fields are set by hand.
        QCOMPARE(from(*shown, "EmployeeNo")->currentText(), QStringLiteral("Employee No"));
        QCOMPARE(from(*shown, "FullName")->currentText(), QStringLiteral("(not imported)"));
        from(*shown, "FullName")->setCurrentText(QStringLiteral("Name"));
        from(*shown, "HireStartDate")->setCurrentText(QStringLiteral("Hired"));
        from(*shown, "City")->setCurrentText(QStringLiteral("Town"));
        // Choosing the fixed value enables Fixed_Country, so every imported row gets Ireland.
        from(*shown, "Country")->setCurrentText(QStringLiteral("(fixed value)"));
        shown->findChild<QLineEdit*>(QStringLiteral("Fixed_Country"))->setText(QStringLiteral("Ireland"));
        shown->findChild<QRadioButton*>(mode)->setChecked(true);

        QString details;
        const QString message = finish(*shown, &details);
        QVERIFY2(message.contains(told), qPrintable(message));
        QCOMPARE(employees(), stored);
        QVERIFY(shown->isVisible()); // the person may mend the file and try again
        // Only check only is asserted to list the failing rows in the details, starting with row
        // 3.
        if (mode == QLatin1String("CheckOnlyButton"))
            QVERIFY2(details.startsWith(QStringLiteral("Row 3: Hire Start Date")), qPrintable(details));
        if (stored) {
            // E-1's name keeps its embedded quotes and CRLF line break as stored, and E-2 carries
            // the fixed country.
            QCOMPARE(Sql::scalar(db(),
                                 QStringLiteral("SELECT FullName FROM dbo.Employee WHERE EmployeeNo = 'E-1'"))
                         .toString(),
                     QStringLiteral("Ann \"the boss\"\r\nSmith"));
            QCOMPARE(
                Sql::scalar(db(), QStringLiteral("SELECT Country FROM dbo.Employee WHERE EmployeeNo = 'E-2'"))
                    .toString(),
                QStringLiteral("Ireland"));
        }
    }

    // A required field left without a source is named, nothing is imported; matched, the whole
    // file goes in and the wizard closes.
    void requiredFieldsMustBeMatched() {
        // Comma-delimited, with titles that match the field names, so Employee No is matched
        // without help before the test clears it.
        const QString path = writeFile("good.csv", "Employee No,Full Name\nE-7,Gus\nE-8,Hal\n");
        const auto shown = wizard();
        chooseText(*shown, path);
        shown->next();
        // Index 0 leaves Employee No without a source. Finish refuses this with the field named
        // and stores nothing, and the wizard stays usable for a second try.
        from(*shown, "EmployeeNo")->setCurrentIndex(0);
        QVERIFY(finish(*shown).contains(QStringLiteral("\"Employee No\" is required")));
        QCOMPARE(employees(), 0);
        from(*shown, "EmployeeNo")->setCurrentText(QStringLiteral("Employee No"));
        QCOMPARE(finish(*shown), QStringLiteral("2 employee(s) were imported."));
        QCOMPARE(employees(), 2);
        // A clean import closes the wizard, unlike the failing runs above where it stays shown.
        QVERIFY(!shown->isVisible());
    }

    // Saved under a name, the choices bring back the source and the matching, by column title.
    void savedChoicesComeBack() {
        // The first wizard lives only in the inner block. The second reads the choices back from
        // the personal settings file.
        const QString path = writeFile("monthly.csv", "No,Who\nE-9,Ivy\n");
        {
            const auto shown = wizard();
            chooseText(*shown, path);
            shown->next();
            from(*shown, "EmployeeNo")->setCurrentText(QStringLiteral("No"));
            from(*shown, "FullName")->setCurrentText(QStringLiteral("Who"));
            from(*shown, "City")->setCurrentText(QStringLiteral("(fixed value)"));
            shown->findChild<QLineEdit*>(QStringLiteral("Fixed_City"))->setText(QStringLiteral("Tralee"));
            // Two steps back reach the page with the save button, and the input dialog handler
            // supplies the name.
            shown->back();
            shown->back();
            auto name = whenModal<QInputDialog>([](QInputDialog* dialog) {
                dialog->setTextValue(QStringLiteral("Monthly staff"));
                dialog->accept();
            });
            shown->findChild<QPushButton*>(QStringLiteral("SaveChoicesButton"))->click();
        }
        const auto shown = wizard();
        QCOMPARE(shown->findChild<QComboBox*>(QStringLiteral("SavedChoicesBox"))->currentText(),
                 QStringLiteral("Monthly staff"));
        // Loading fills the source page. Two Nexts then pass the table page to the field page,
        // where the matching by title and the fixed city must be back.
        shown->findChild<QPushButton*>(QStringLiteral("LoadChoicesButton"))->click();
        QCOMPARE(shown->findChild<QLineEdit*>(QStringLiteral("FileEdit"))->text(),
                 QDir::toNativeSeparators(path));
        shown->next();
        shown->next();
        QCOMPARE(from(*shown, "EmployeeNo")->currentText(), QStringLiteral("No"));
        QCOMPARE(from(*shown, "FullName")->currentText(), QStringLiteral("Who"));
        QCOMPARE(shown->findChild<QLineEdit*>(QStringLiteral("Fixed_City"))->text(),
                 QStringLiteral("Tralee"));
        QCOMPARE(finish(*shown), QStringLiteral("1 employee(s) were imported."));
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT City FROM dbo.Employee WHERE EmployeeNo = 'E-9'"))
                     .toString(),
                 QStringLiteral("Tralee"));
    }

    // A workbook's sheets are offered by name; the preview and the import follow the one chosen.
    void aSheetIsChosenByName() {
        // The workbook is made by python3 with openpyxl. Its first sheet, Notes, has one cell; its
        // second sheet, Staff, has three titles and one row whose hire date is a datetime. The
        // test needs both tools on the machine.
        const QString path = dir.filePath(QStringLiteral("staff.xlsx"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import openpyxl, sys, datetime\n"
                                     "book = openpyxl.Workbook()\n"
                                     "notes = book.active\n"
                                     "notes.title = 'Notes'\n"
                                     "notes.append(['Read me first'])\n"
                                     "staff = book.create_sheet('Staff')\n"
                                     "staff.append(['Employee No', 'Full Name', 'Hire Start Date'])\n"
                                     "staff.append(['X-1', 'Pat Quinn', datetime.datetime(2023, 9, 4)])\n"
                                     "book.save(sys.argv[1])\n"),
                      path});
        // Waits up to 60 seconds; a non-zero exit fails with the script's standard error as the
        // message.
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const auto shown = wizard();
        shown->findChild<QListWidget*>(QStringLiteral("FormatList"))
            ->setCurrentRow(int(ImportFileFormat::Xlsx));
        shown->findChild<QLineEdit*>(QStringLiteral("FileEdit"))->setText(path);
        shown->next();
        // PartBox lists the sheets. The preview starts on the first sheet, Notes, with its single
        // column, and switching to Staff refreshes it to three columns with the date shown as
        // 2023-09-04.
        auto* sheets = shown->findChild<QComboBox*>(QStringLiteral("PartBox"));
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->itemText(1), QStringLiteral("Staff"));
        auto* preview = shown->findChild<QTableWidget*>(QStringLiteral("Preview"));
        QCOMPARE(preview->columnCount(), 1);
        sheets->setCurrentIndex(1);
        QCOMPARE(preview->columnCount(), 3);
        QCOMPARE(preview->item(0, 2)->text(), QStringLiteral("2023-09-04"));
        shown->next();
        QCOMPARE(from(*shown, "HireStartDate")->currentText(), QStringLiteral("Hire Start Date"));
        QCOMPARE(finish(*shown), QStringLiteral("1 employee(s) were imported."));
        // The stored value is read back through toDateTime and compared by date only, so any time
        // part does not matter.
        QCOMPARE(Sql::scalar(
                     db(), QStringLiteral("SELECT HireStartDate FROM dbo.Employee WHERE EmployeeNo = 'X-1'"))
                     .toDateTime()
                     .date(),
                 QDate(2023, 9, 4));
    }

    // A file that is not what its format says is named with the reason, and the wizard goes no
    // further.
    void aFileOfAnotherKindIsRefused() {
        // Semicolon text is saved under an .xlsx name with the Xlsx format chosen, so the preview
        // fails and its label names the file.
        const QString path = writeFile("staff.xlsx", staffCsv);
        const auto shown = wizard();
        shown->findChild<QListWidget*>(QStringLiteral("FormatList"))
            ->setCurrentRow(int(ImportFileFormat::Xlsx));
        shown->findChild<QLineEdit*>(QStringLiteral("FileEdit"))->setText(path);
        shown->next();
        const QString problem = shown->findChild<QLabel*>(QStringLiteral("PreviewProblem"))->text();
        QVERIFY2(problem.contains(QStringLiteral("staff.xlsx")), qPrintable(problem));
        QString told;
        // Next must show the same problem text in a message box and leave the wizard on the table
        // page.
        auto refused = whenModal<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            box->accept();
        });
        shown->next();
        QCOMPARE(told, problem);
        QCOMPARE(shown->currentId(), int(TImportWizard::TablePage));
    }

    // Fixed-width columns are cut where the person sets breaks on the ruler, from the keyboard.
    void fixedWidthBreaksAreSetOnTheRuler() {
        // Each line's first 6 characters hold the number, padded with blanks. Positions 4 and 5
        // are blank on every line, so the break is proposed at 6.
        const QString path = writeFile("fixed.txt", "No    Name      \nE-11  Jo Kerr   \nE-12  Lu Moss   \n");
        const auto shown = wizard();
        chooseText(*shown, path);
        shown->findChild<QComboBox*>(QStringLiteral("TextLayoutBox"))->setCurrentIndex(1);
        auto* ruler = shown->findChild<ColumnBreakRuler*>(QStringLiteral("ColumnBreakRuler"));
        QCOMPARE(ruler->breaks(), QList<int>{6}); // the blanks the lines share
        // Clearing the breaks first means the keyboard alone must put the break back.
        ruler->setBreaks({});
        ruler->setFocus();
        QTest::keyClick(ruler, Qt::Key_Home);
        for (int i = 1; i < 6; ++i)
            QTest::keyClick(ruler, Qt::Key_Right);
        QTest::keyClick(ruler, Qt::Key_Space);
        QCOMPARE(ruler->breaks(), QList<int>{6});
        // With the break at 6 there are two columns. Row 1 is the E-12 line, and its name cell has
        // its trailing blanks trimmed.
        auto* preview = shown->findChild<QTableWidget*>(QStringLiteral("Preview"));
        QCOMPARE(preview->columnCount(), 2);
        QCOMPARE(preview->item(1, 1)->text(), QStringLiteral("Lu Moss"));
    }
};

QTEST_MAIN(TestImportWizard)
#include "tst_importwizard.moc"
