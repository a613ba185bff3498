// The statements a data set runs for one row, per backend, including SQL Server's, which no
// server here can run: old databases there still hold memo columns as ntext, which `=` refuses.
#include "engine/RowStatements.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

RowStatements::Columns columnsOf(const TableDef& table) {
    RowStatements::Columns columns;
    for (const ColumnDef& c : table.columns)
        columns.push_back(&c);
    return columns;
}

QVariantList someValues(const RowStatements::Columns& columns) {
    QVariantList values;
    for (const ColumnDef* c : columns)
        values << QVariant(c->name);
    return values;
}

} // namespace

class TestRowStatements : public QObject {
    Q_OBJECT
private slots:
    void statementsPerBackend_data() {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("binds");
        const auto server = int(Backend::SqlServer);
        // On SQL Server, the key column TypeCode is compared with a plain `=`, while the nullable
        // TypeDescription also matches when both sides are null. The memo column Notes is cast to
        // nvarchar(max) on both sides. That gives 6 binds: 1 for the SET value, 1 for the key, and
        // 2 each for TypeDescription and Notes.
        QTest::newRow("sqlserver update, key and memo")
            << server << "TrainingType"
            << "update"
            << "UPDATE dbo.[TrainingType] SET [TypeDescription] = ? WHERE [TypeCode] = ? AND "
               "([TypeDescription] = ? OR ([TypeDescription] IS NULL AND ? IS NULL)) AND "
               "(CAST([Notes] AS nvarchar(max)) = CAST(? AS nvarchar(max)) OR "
               "(CAST([Notes] AS nvarchar(max)) IS NULL AND ? IS NULL))"
            << 6;
        // With no key, every column is compared, and TOP (1) keeps the delete to a single row even
        // if several rows match. Each of the three columns takes two binds, so 3 × 2 = 6.
        QTest::newRow("sqlserver delete, no key, memo")
            << server << "TrainingCourseActionSteps"
            << "delete"
            << "DELETE TOP (1) FROM dbo.[TrainingCourseActionSteps] WHERE "
               "([CourseCode] = ? OR ([CourseCode] IS NULL AND ? IS NULL)) AND "
               "([No] = ? OR ([No] IS NULL AND ? IS NULL)) AND "
               "(CAST([ActionSteps] AS nvarchar(max)) = CAST(? AS nvarchar(max)) OR "
               "(CAST([ActionSteps] AS nvarchar(max)) IS NULL AND ? IS NULL))"
            << 6;
        // SQLite's `IS` already matches null with null, so each compared column needs only one
        // bind and the memo is compared as it is: 1 SET + 1 key + 2 = 4.
        QTest::newRow("sqlite update, memo as it is")
            << int(Backend::Sqlite) << "TrainingType"
            << "update"
            << "UPDATE dbo.\"TrainingType\" SET \"TypeDescription\" = ? WHERE \"TypeCode\" = ? AND "
               "\"TypeDescription\" IS ? AND \"Notes\" IS ?"
            << 4;
        // PostgreSQL names come out in lower case and use IS NOT DISTINCT FROM, one bind per
        // column. A delete has no SET, so the count is 1 key + 2 = 3.
        QTest::newRow("postgresql delete") << int(Backend::PostgreSql) << "TrainingType"
                                           << "delete"
                                           << "DELETE FROM dbo.\"trainingtype\" WHERE \"typecode\" = ? AND "
                                              "\"typedescription\" IS NOT DISTINCT FROM ? "
                                              "AND \"notes\" IS NOT DISTINCT FROM ?"
                                           << 3;
        // An insert with no typed columns is the same DEFAULT VALUES statement on every backend
        // with no binds; only the table's quoting and case differ.
        for (const auto& [backend, table] :
             {std::pair{Backend::Sqlite, "dbo.\"TrainingCourseActionSteps\""},
              std::pair{Backend::PostgreSql, "dbo.\"trainingcourseactionsteps\""},
              std::pair{Backend::SqlServer, "dbo.[TrainingCourseActionSteps]"}})
            QTest::addRow("%s insert, nothing typed", qPrintable(backendName(backend)))
                << int(backend) << "TrainingCourseActionSteps"
                << "insert nothing"
                << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table)) << 0;
        // A table with an identity column gets its new key back through OUTPUT INSERTED, placed
        // before DEFAULT VALUES.
        QTest::newRow("sqlserver insert, nothing typed, identity")
            << server << "TrainingRequest"
            << "insert nothing"
            << "INSERT INTO dbo.[TrainingRequest] OUTPUT INSERTED.[RequestID] DEFAULT VALUES" << 0;
    }
    void statementsPerBackend() {
        QFETCH(int, backend);
        QFETCH(QString, table);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QFETCH(int, binds);
        // The dialect follows the row's backend, so the same table definition yields each
        // backend's text.
        const TableDef& def = TableCatalogue::get(table);
        const RowStatements statements(def, SqlDialect::of(Backend(backend)));
        // Columns are read in catalogue order, so read[1] is the second column; in TrainingType
        // that is TypeDescription, the one set by the update rows.
        const RowStatements::Columns read = columnsOf(def);
        BoundStatement statement;
        // An update sets only read[1] to "new" and compares every read column with its value. An
        // insert passes empty column and value lists, which gives the DEFAULT VALUES form.
        if (kind == QLatin1String("update"))
            statement = statements.update({read[1]}, {QStringLiteral("new")}, read, someValues(read));
        else if (kind == QLatin1String("delete"))
            statement = statements.remove(read, someValues(read));
        else
            statement = statements.insert({}, {});
        QCOMPARE(statement.text, expected);
        // The number of bound values must match the placeholders counted in each expected text.
        QCOMPARE(statement.values.size(), binds);
    }

    // No large column of any table is ever compared as it is on SQL Server, on either side: a
    // long text is bound as ntext, which compares with nothing as it is.
    void sqlServerNeverComparesLargeColumnsAsTheyAre() {
        const SqlDialect& dialect = SqlDialect::of(Backend::SqlServer);
        for (const TableDef& table : TableCatalogue::tables()) {
            const RowStatements statements(table, dialect);
            const RowStatements::Columns read = columnsOf(table);
            // The first column is set to null, and only the text after " WHERE " is kept, so the
            // SET clause never reaches the checks below.
            const QString update = statements.update({read.front()}, {QVariant()}, read, someValues(read))
                                       .text.section(QStringLiteral(" WHERE "), 1);
            const QString remove = statements.remove(read, someValues(read)).text;
            for (const ColumnDef* c : read) {
                // Only Memo and Blob columns are checked; other types may still be compared as
                // they are.
                if (c->type != ColumnType::Memo && c->type != ColumnType::Blob)
                    continue;
                // The pattern is an opening parenthesis, then the quoted name, then " = ", which
                // is an uncast comparison inside the null-matching group. The name is escaped
                // because SQL Server's square brackets are regex metacharacters.
                const QRegularExpression bare(
                    QStringLiteral("\\(%1 = ").arg(QRegularExpression::escape(dialect.quote(c->name))));
                QVERIFY2(!update.contains(bare), qPrintable(table.name + QLatin1Char('.') + c->name));
                QVERIFY2(!remove.contains(bare), qPrintable(table.name + QLatin1Char('.') + c->name));
                // Both sides must be wrapped by the dialect: the column and the placeholder alike,
                // joined by " = ".
                const QString both = dialect.comparable(dialect.quote(c->name), c->type) +
                                     QStringLiteral(" = ") + dialect.comparable(QStringLiteral("?"), c->type);
                QVERIFY2(update.contains(both), qPrintable(table.name + QLatin1Char('.') + c->name));
                QVERIFY2(remove.contains(both), qPrintable(table.name + QLatin1Char('.') + c->name));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRowStatements)
#include "tst_rowstatements.moc"
