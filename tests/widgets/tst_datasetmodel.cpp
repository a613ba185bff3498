// The grid model over a detail data set: moves and edits of one row are passed on as that
// row's change, so a long list keeps its current cell and scroll position; only another
// master row resets it. Qt's model tester checks every signal against the rows shown.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "widgets/DataGrid.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Number of E1 trainees, T00 to T39; enough rows that a 300×200 grid must scroll to reach row 30.
constexpr int Trainees = 40;
using K = FieldFormat::Kind;
} // namespace

// Every fixture is rebuilt in init and torn down in cleanup, so each test starts from the same 40
// rows of E1.
class TestDataSetModel : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // The connection the data module works through; the helpers below also run their SQL on it to
    // check what was stored.
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Reset in init so answers scripted in one test do not carry over to the next.
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> dm;
    std::unique_ptr<DataSetModel> model;
    // Checks every signal the model emits against its row counts; it must be destroyed before the
    // model it watches.
    std::unique_ptr<QAbstractItemModelTester> tester;

    // Runs one statement with bound values on the test connection.
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Sql::run(conn->database(), sql, values);
    }
    // Runs a query and returns its first value as an int, for counting stored rows.
    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return Sql::scalar(conn->database(), sql, values).toInt();
    }
    // The detail set of trainees; its rows follow the current row of EventTable.
    DataSet& trainees() const { return *dm->EventTraineeTable; }

    // Records every reset and row signal of one model, so a test can count which kinds were
    // emitted.
    struct Spies {
        explicit Spies(QAbstractItemModel* m)
            : reset(m, &QAbstractItemModel::modelReset), changed(m, &QAbstractItemModel::dataChanged),
              inserted(m, &QAbstractItemModel::rowsInserted), removed(m, &QAbstractItemModel::rowsRemoved),
              moved(m, &QAbstractItemModel::rowsMoved) {}
        QSignalSpy reset, changed, inserted, removed, moved;
    };

private slots:
    // Builds event E1 with 40 trainees and event E2 with one, then puts the model over E1's detail
    // rows.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("model"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        for (const char* event : {"E1", "E2"})
            exec(QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo) VALUES (?)"),
                 {QString::fromLatin1(event)});
        // The two-digit, zero-padded codes (7 gives T07) make text order match number order, which
        // the position checks rely on.
        for (int i = 0; i < Trainees; ++i)
            exec(QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('E1', ?)"),
                 {QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'))});
        exec(QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('E2', 'X1')"));
        prompt = ScriptedPrompt();
        // The module runs as user Tester with Insert/Delete, and the prompt supplies scripted
        // answers.
        dm = std::make_unique<TTrainingDataModule>(
            conn->database(), conn->dialect(),
            userWith(QStringLiteral("Tester"), QStringLiteral("Insert/Delete")), messages, prompt);
        // Making E1 current fills the trainee set with its 40 rows before the model is built over
        // it.
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        // Two columns: the trainee code, and Score1 shown as a number.
        model = std::make_unique<DataSetModel>(
            &trainees(),
            std::vector<DataSetModel::Column>{
                {QStringLiteral("Name"), QStringLiteral("Trainee"), QStringLiteral("Trainee")},
                {QStringLiteral("1.Score"), QStringLiteral("Score1"), QStringLiteral("Score1"), K::Number}});
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), Trainees);
    }
    // Torn down in reverse order of creation: the model holds a pointer to a data set owned by the
    // data module, so the model must go first.
    void cleanup() {
        tester.reset();
        model.reset();
        dm.reset();
        conn.reset();
        testDb.reset();
    }

    // Editing row 7 while row 5 is current moves the data set to row 7. Every dataChanged signal
    // names row 7 only, and nothing is reset, inserted, removed or moved.
    void movesAndEditsChangeOneRow() {
        Spies spies(model.get());
        trainees().next();
        QVERIFY(trainees().setCurrentIndex(5));
        QVERIFY(model->setData(model->index(7, 1), QStringLiteral("12"), Qt::EditRole));
        QCOMPARE(trainees().currentIndex(), 7);
        QCOMPARE(model->index(7, 1).data().toString(), QStringLiteral("12"));
        QVERIFY(!spies.changed.isEmpty());
        for (const QList<QVariant>& change : std::as_const(spies.changed)) {
            QCOMPARE(change.at(0).toModelIndex().row(), 7);
            QCOMPARE(change.at(1).toModelIndex().row(), 7);
        }
        // Leaving the edited row posts it; the count below finds score 12 stored for T07.
        QVERIFY(trainees().setCurrentIndex(8)); // stores row 7
        QCOMPARE(spies.reset.count(), 0);
        QCOMPARE(spies.inserted.count() + spies.removed.count() + spies.moved.count(), 0);
        QCOMPARE(count(QStringLiteral(
                     "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE Trainee = 'T07' AND Score1 = 12")),
                 1);
    }

    void rowsComeAndGoOneAtATime() {
        Spies spies(model.get());
        // A new row appears at the end, at index Trainees, while it is typed.
        trainees().insert();
        QCOMPARE(model->rowCount(), Trainees + 1);
        QVERIFY(model->setData(model->index(Trainees, 0), QStringLiteral("T05a"), Qt::EditRole));
        // Moving off the new row stores it. T05a sorts between T05 and T06, so it ends up at row
        // 6.
        QVERIFY(trainees().setCurrentIndex(0)); // stores the new row, in its place by name
        QCOMPARE(model->rowCount(), Trainees + 1);
        QCOMPARE(model->index(6, 0).data().toString(), QStringLiteral("T05a"));

        // Insert and cancel show a row and remove it again, leaving the count at 41.
        trainees().insert();
        trainees().cancel();
        QCOMPARE(model->rowCount(), Trainees + 1);

        // Deleting T02 at row 2 moves T03 up into its place.
        QVERIFY(trainees().setCurrentIndex(2));
        trainees().remove();
        QCOMPARE(model->rowCount(), Trainees);
        QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("T03"));

        // A new code moves the row to where its order puts it.
        QVERIFY(model->setData(model->index(0, 0), QStringLiteral("T99"), Qt::EditRole));
        // Row 0 holds T00; renamed T99, it is posted and moves to the last row, 39, and stays
        // current there.
        trainees().post();
        QCOMPARE(model->index(Trainees - 1, 0).data().toString(), QStringLiteral("T99"));
        QCOMPARE(trainees().currentIndex(), Trainees - 1);

        QCOMPARE(spies.reset.count(), 0);
        // Structural signals only, never a reset: three inserted, three removed, one moved.
        QCOMPARE(spies.inserted.count(), 3); // two new rows shown while typed, one stored
        QCOMPARE(spies.removed.count(), 3);  // the two typed ones, one deleted
        QCOMPARE(spies.moved.count(), 1);
        // E1 still has 40 stored rows: T05a added, T02 deleted, T00 renamed to T99.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1'")),
                 Trainees);
        QCOMPARE(count(QStringLiteral(
                     "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE Trainee IN ('T05a', 'T99')")),
                 2);
    }

    // Only a change of master row resets the model; E2 shows its single trainee X1.
    void anotherMasterRowResets() {
        Spies spies(model.get());
        QVERIFY(dm->EventTable->locate(QStringLiteral("E2")));
        QVERIFY(spies.reset.count() >= 1);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("X1"));
    }

    // Typed into a grid scrolled far down: the grid stays where it was.
    void aGridKeepsItsCellAndScrollPosition() {
        DataGrid grid(model.get());
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Row 30 is current and centred, so the scroll bar is away from the top.
        grid.setCurrentIndex(model->index(30, 1));
        grid.scrollTo(model->index(30, 1), QAbstractItemView::PositionAtCenter);
        QCOMPARE(trainees().currentIndex(), 30);
        const int scrolled = grid.verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        // Typing 9 in the Score1 cell starts an edit, and Return commits it.
        QTest::keyClicks(grid.viewport(), QStringLiteral("9"));
        QTest::keyClick(grid.focusWidget(), Qt::Key_Return);
        // Down moves to row 31, which stores row 30. Both the current cell and the scroll position
        // must stay where they were.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.currentIndex().row(), 31);
        QCOMPARE(grid.currentIndex().column(), 1);
        QCOMPARE(trainees().currentIndex(), 31);
        QCOMPARE(grid.verticalScrollBar()->value(), scrolled);
        QCOMPARE(count(QStringLiteral(
                     "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE Trainee = 'T30' AND Score1 = 9")),
                 1);
    }

    // The grid follows the data set through rows added and dropped; it never moves it.
    void aGridFollowsRowsComingAndGoing() {
        // Each step is driven through the data set or by key, and the grid's current cell must
        // follow.
        DataGrid grid(model.get());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentIndex(model->index(3, 1));
        QCOMPARE(trainees().currentIndex(), 3);
        // Insert on the grid puts the data set in Insert state, and the grid follows to the new
        // row at index Trainees.
        QTest::keyClick(&grid, Qt::Key_Insert);
        QCOMPARE(trainees().state(), DataSet::State::Insert);
        QCOMPARE(grid.currentIndex().row(), Trainees);
        // Cancelling returns both the data set and the grid to row 3.
        trainees().cancel();
        QCOMPARE(trainees().currentIndex(), 3);
        QCOMPARE(grid.currentIndex().row(), 3);
        // Deleting T03 leaves row 3 current, now holding T04, with the grid still on column 1.
        trainees().remove();
        QCOMPARE(trainees().currentIndex(), 3);
        QCOMPARE(trainees().text(QStringLiteral("Trainee")), QStringLiteral("T04"));
        QCOMPARE(grid.currentIndex().row(), 3);
        QCOMPARE(grid.currentIndex().column(), 1);
    }
};

QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
