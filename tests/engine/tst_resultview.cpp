// The arrangement of a result: sort keys, each kind of filter and operator, the find text, groups
// on two levels and a column's distinct values, over a small result whose rows are known.
#include "engine/ResultView.h"
#include "engine/TextOrder.h"

#include <QtTest>

using namespace ResultView;
using Kind = ResultStore::Kind;
using Filters = std::vector<ColumnFilter>;
using Keys = std::vector<SortKey>;
using Counts = QList<QPair<int, int>>; // a store row holding the value, and how many rows hold it

// These registrations let the filter, key and Spec types be carried in QTest data columns.
Q_DECLARE_METATYPE(ResultView::ColumnFilter)
Q_DECLARE_METATYPE(Filters)
Q_DECLARE_METATYPE(Keys)
Q_DECLARE_METATYPE(ResultView::Spec)

namespace {

// These are the fixture's column indexes in store order, used wherever a test names a column.
enum Column { Name, Score, Start, No };

QVariant at(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Names in mixed case with two kinds of blank, scores and days shared by several rows,
// date-times on one day at different times, and one row that is NULL throughout.
ResultStore fixture() {
    // The trailing numbers are the store rows that the expected lists refer to. Row 2 is NULL in
    // every column, while row 4 has an empty name but real values elsewhere.
    ResultStore store(
        {{"Name", Kind::Text}, {"Score", Kind::Real}, {"Start", Kind::DateTime}, {"No", Kind::Integer}});
    store.appendRow({"bob", 70.0, at(2024, 3, 1, 9, 0), 3});           // 0
    store.appendRow({"Alice", 85.5, at(2024, 3, 1, 14, 0), 1});        // 1
    store.appendRow({QVariant(), QVariant(), QVariant(), QVariant()}); // 2
    store.appendRow({"alice", 60.0, at(2024, 3, 2, 8, 0), 2});         // 3
    store.appendRow({"", 85.5, at(2024, 2, 28, 23, 59), 5});           // 4
    store.appendRow({"Carol", 92.25, at(2024, 3, 2, 8, 0), 4});        // 5
    store.appendRow({"BOB", 70.0, at(2024, 3, 1, 7, 30), 6});          // 6
    store.appendRow({"Dan_1", 55.0, at(2024, 3, 3, 10, 0), 7});        // 7
    return store;
}

// Returns the arranged rows as store row indexes in display order.
QList<int> shown(const Arrangement& arrangement) {
    return {arrangement.rows.begin(), arrangement.rows.end()};
}

// With any false a row must meet every condition; with any true, one is enough, as the "or" row
// shows.
ColumnFilter custom(int column, std::vector<Condition> conditions, bool any = false) {
    return {column, ColumnFilter::Kind::Custom, {}, std::move(conditions), any};
}
ColumnFilter values(int column, std::vector<QVariant> list) {
    return {column, ColumnFilter::Kind::Values, std::move(list), {}, false};
}
// Builds a single condition. value2 is used only as the upper end of Between.
ColumnFilter condition(int column, Operator op, const QVariant& value, const QVariant& value2 = {}) {
    return custom(column, {{op, value, value2}});
}

} // namespace

class TestResultView : public QObject {
    Q_OBJECT

private slots:
    void sorts_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("expected");
        // rows is how many leading store rows are arranged; with no keys they come back as stored.
        QTest::newRow("no keys: as stored") << Keys{} << 8 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        // Blanks first (NULL and empty alike), letter case ignored, equal names in store order.
        QTest::newRow("text") << Keys{{Name, false}} << 8 << QList<int>{2, 4, 1, 3, 0, 6, 5, 7};
        // Descending puts blanks last, but ties keep store order, as they do ascending: bob (0)
        // before BOB (6), and NULL (2) before the empty name (4).
        QTest::newRow("text descending") << Keys{{Name, true}} << 8 << QList<int>{7, 5, 0, 6, 1, 3, 2, 4};
        // NULL sorts first, then 55, 60, 70 twice, 85.5 twice and 92.25; ties stay in store order.
        QTest::newRow("real") << Keys{{Score, false}} << 8 << QList<int>{2, 7, 3, 0, 6, 1, 4, 5};
        // Descending by No runs 7, 6, 5, 4, 3, 2, 1, with row 2's NULL last.
        QTest::newRow("integer descending") << Keys{{No, true}} << 8 << QList<int>{7, 6, 4, 5, 0, 3, 1, 2};
        // The whole date-time, not its day; rows 3 and 5 share one and keep their order.
        QTest::newRow("date-time") << Keys{{Start, false}} << 8 << QList<int>{2, 4, 6, 0, 1, 3, 5, 7};
        // Score descending first, then name ascending within equal scores: at 85.5 the empty name
        // (4) comes before Alice (1), and NULL (2) ends the list.
        QTest::newRow("two keys") << Keys{{Score, true}, {Name, false}} << 8
                                  << QList<int>{5, 4, 1, 0, 6, 3, 7, 2};
        // Only rows 0 to 3 are arranged: NULL, Alice, alice, bob.
        QTest::newRow("first rows only") << Keys{{Name, false}} << 4 << QList<int>{2, 1, 3, 0};
    }
    void sorts() {
        QFETCH(Keys, keys);
        QFETCH(int, rows);
        QFETCH(QList<int>, expected);
        const ResultStore store = fixture();
        Spec spec;
        spec.sort = keys;
        const Arrangement arrangement = arrange(store, rows, spec);
        QCOMPARE(arrangement.sourceRows, rows);
        QVERIFY(!arrangement.cancelled);
        QVERIFY(arrangement.groups.empty());
        QCOMPARE(shown(arrangement), expected);
    }

    void filters_data() {
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<QList<int>>("expected");
        const QDate march1(2024, 3, 1);
        // Values are matched regardless of letter case, so ALICE keeps both Alice and alice.
        QTest::newRow("values, any case") << Filters{values(Name, {"ALICE"})} << QList<int>{1, 3};
        // An invalid QVariant in the list matches blanks, taking in both the NULL row and the
        // empty name.
        QTest::newRow("values with blanks")
            << Filters{values(Name, {"bob", QVariant()})} << QList<int>{0, 2, 4, 6};
        QTest::newRow("values of a real") << Filters{values(Score, {85.5})} << QList<int>{1, 4};
        // A date in a date-time column's list matches every time on that day: 07:30, 09:00 and
        // 14:00 on March 1.
        QTest::newRow("values by day") << Filters{values(Start, {march1})} << QList<int>{0, 1, 6};
        QTest::newRow("blanks") << Filters{{Name, ColumnFilter::Kind::Blanks, {}, {}, false}}
                                << QList<int>{2, 4};
        QTest::newRow("non-blanks") << Filters{{Score, ColumnFilter::Kind::NonBlanks, {}, {}, false}}
                                    << QList<int>{0, 1, 3, 4, 5, 6, 7};
        QTest::newRow("equal") << Filters{condition(Name, Operator::Equal, "BOB")} << QList<int>{0, 6};
        // NotEqual keeps both blanks (rows 2 and 4), whereas the ordering operators below drop
        // them.
        QTest::newRow("not equal keeps blanks")
            << Filters{condition(Name, Operator::NotEqual, "bob")} << QList<int>{1, 2, 3, 4, 5, 7};
        // Less compares without letter case, so Alice and alice come before bob. The blanks are
        // left out here, although a sort puts them first.
        QTest::newRow("less") << Filters{condition(Name, Operator::Less, "bob")} << QList<int>{1, 3};
        QTest::newRow("less or equal")
            << Filters{condition(Name, Operator::LessEqual, "BOB")} << QList<int>{0, 1, 3, 6};
        QTest::newRow("greater") << Filters{condition(Name, Operator::Greater, "bob")} << QList<int>{5, 7};
        QTest::newRow("greater or equal")
            << Filters{condition(Name, Operator::GreaterEqual, "CAROL")} << QList<int>{5, 7};
        QTest::newRow("greater, integer") << Filters{condition(No, Operator::Greater, 5)} << QList<int>{6, 7};
        QTest::newRow("begins with") << Filters{condition(Name, Operator::BeginsWith, "AL")}
                                     << QList<int>{1, 3};
        QTest::newRow("contains") << Filters{condition(Name, Operator::Contains, "O")} << QList<int>{0, 5, 6};
        // Like matches the whole text without letter case: % stands for any run of characters and
        // _ for exactly one. The lone "a" therefore matches no name.
        QTest::newRow("like, any run")
            << Filters{condition(Name, Operator::Like, "%L%")} << QList<int>{1, 3, 5};
        QTest::newRow("like, one character")
            << Filters{condition(Name, Operator::Like, "b_b")} << QList<int>{0, 6};
        QTest::newRow("like, whole text") << Filters{condition(Name, Operator::Like, "a")} << QList<int>{};
        // Here the pattern's _ matches Dan_1's own underscore: "%" covers "Da", then "n", any one
        // character, and "1".
        QTest::newRow("like, both") << Filters{condition(Name, Operator::Like, "%n_1")} << QList<int>{7};
        // Both ends count: 60 (row 3) and 85.5 (rows 1 and 4) are kept.
        QTest::newRow("between, inclusive")
            << Filters{condition(Score, Operator::Between, 60.0, 85.5)} << QList<int>{0, 1, 3, 4, 6};
        // The upper day counts in full, so March 2 at 08:00 (rows 3 and 5) is inside.
        QTest::newRow("between days")
            << Filters{condition(Start, Operator::Between, march1, march1.addDays(1))}
            << QList<int>{0, 1, 3, 5, 6};
        // Equal on a date-time compares days, so 18:00 on March 1 matches all three rows of that
        // day.
        QTest::newRow("equal day of a date-time")
            << Filters{condition(Start, Operator::Equal, at(2024, 3, 1, 18, 0))} << QList<int>{0, 1, 6};
        QTest::newRow("blank") << Filters{condition(Score, Operator::Blank, {})} << QList<int>{2};
        // NonBlank drops the empty name as well as the NULL.
        QTest::newRow("non-blank") << Filters{condition(Name, Operator::NonBlank, {})}
                                   << QList<int>{0, 1, 3, 5, 6, 7};
        // Contains on a real looks in its text: 85.5, 92.25 and 55 hold a 5, while 70 and 60 do
        // not.
        QTest::newRow("contains, a number's text")
            << Filters{condition(Score, Operator::Contains, "5")} << QList<int>{1, 4, 5, 7};
        // A date-time's text is matched with the day written year-month-day, so only February 28
        // fits "-02-2_".
        QTest::newRow("like, a day's text")
            << Filters{condition(Start, Operator::Like, "%-02-2_")} << QList<int>{4};
        // Both conditions must hold: 60 ≤ score < 85.5 keeps rows 3 (60), 0 and 6 (70).
        QTest::newRow("and") << Filters{custom(
                                    Score, {{Operator::GreaterEqual, 60, {}}, {Operator::Less, 85.5, {}}})}
                             << QList<int>{0, 3, 6};
        // Either condition is enough: 55 (row 7) is below 60 and 92.25 (row 5) is above 90.
        QTest::newRow("or") << Filters{custom(Score, {{Operator::Less, 60, {}}, {Operator::Greater, 90, {}}},
                                              true)}
                            << QList<int>{5, 7};
        // Filters on different columns must all pass: the four bob and alice rows narrow to those
        // on March 1.
        QTest::newRow("two columns") << Filters{values(Name, {"bob", "alice"}), values(Start, {march1})}
                                     << QList<int>{0, 1, 6};
    }
    // Each filter keeps the same rows in an arrangement as when rows are tested one by one.
    void filters() {
        QFETCH(Filters, filters);
        QFETCH(QList<int>, expected);
        const ResultStore store = fixture();
        Spec spec;
        spec.filters = filters;
        // arrange and passes must agree on every row.
        QCOMPARE(shown(arrange(store, store.rowCount(), spec)), expected);
        QList<int> passing;
        for (int row = 0; row < store.rowCount(); ++row)
            if (std::all_of(filters.begin(), filters.end(),
                            [&](const ColumnFilter& filter) { return passes(store, row, filter); }))
                passing.append(row);
        QCOMPARE(passing, expected);
    }

    void finds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("expected");
        // Find ignores letter case and looks only in the columns listed.
        QTest::newRow("any case") << "ALI" << QList<int>{Name} << QList<int>{1, 3};
        // A row matches if any listed column matches. No name holds a 5, so all four rows match
        // through their scores.
        QTest::newRow("a number's text") << "5" << QList<int>{Name, Score} << QList<int>{1, 4, 5, 7};
        // Date-times are searched by their text, so "03-02" finds the two March 2 rows.
        QTest::newRow("a day's text") << "03-02" << QList<int>{Start} << QList<int>{3, 5};
        // The o in names is not sought, because only No is searched and numbers hold no letters.
        QTest::newRow("only in find columns") << "o" << QList<int>{No} << QList<int>{};
        // An empty find text keeps every row.
        QTest::newRow("no text") << "" << QList<int>{Name} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }
    void finds() {
        QFETCH(QString, text);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, expected);
        const ResultStore store = fixture();
        Spec spec;
        spec.findText = text;
        spec.findColumns.assign(columns.begin(), columns.end());
        QCOMPARE(shown(arrange(store, store.rowCount(), spec)), expected);
    }

    void groups_data() {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<Keys>("keys");
        // A parent is the index of the group in Arrangement::groups, and -1 marks a top group.
        // first and count are positions in the arranged rows.
        QTest::addColumn<QList<int>>("expectedRows");
        // Each group as {level, first, count, parent}, in the order of Arrangement::groups.
        QTest::addColumn<QList<QList<int>>>("expectedGroups");
        // Days, and names within a day; names differing in case are one group.
        QTest::newRow("day, then name")
            << QList<int>{Start, Name} << Keys{} << QList<int>{2, 4, 1, 0, 6, 3, 5, 7}
            << QList<QList<int>>{{0, 0, 1, -1}, {1, 0, 1, 0}, {0, 1, 1, -1}, {1, 1, 1, 2},
                                 {0, 2, 3, -1}, {1, 2, 1, 4}, {1, 3, 2, 4},  {0, 5, 2, -1},
                                 {1, 5, 1, 7},  {1, 6, 1, 7}, {0, 7, 1, -1}, {1, 7, 1, 10}};
        // Within a group the sort keys order the rows; a descending key puts blanks last.
        QTest::newRow("name, rows by score descending")
            << QList<int>{Name} << Keys{{Score, true}} << QList<int>{4, 2, 1, 3, 0, 6, 5, 7}
            << QList<QList<int>>{{0, 0, 2, -1}, {0, 2, 2, -1}, {0, 4, 2, -1}, {0, 6, 1, -1}, {0, 7, 1, -1}};
        // A group column that is also a descending sort key orders its groups descending.
        QTest::newRow("score descending")
            << QList<int>{Score} << Keys{{Score, true}, {Name, false}} << QList<int>{5, 4, 1, 0, 6, 3, 7, 2}
            << QList<QList<int>>{{0, 0, 1, -1}, {0, 1, 2, -1}, {0, 3, 2, -1},
                                 {0, 5, 1, -1}, {0, 6, 1, -1}, {0, 7, 1, -1}};
    }
    // Beyond the expected lists, every group is checked for structure: its column is the group
    // column of its level; its rows all hold the value of its valueRow; its children follow one
    // another and cover the parent exactly; and topGroups are the groups without a parent.
    void groups() {
        QFETCH(QList<int>, columns);
        QFETCH(Keys, keys);
        QFETCH(QList<int>, expectedRows);
        QFETCH(QList<QList<int>>, expectedGroups);
        const ResultStore store = fixture();
        Spec spec;
        spec.groupColumns.assign(columns.begin(), columns.end());
        spec.sort = keys;
        const Arrangement arrangement = arrange(store, store.rowCount(), spec);
        QCOMPARE(shown(arrangement), expectedRows);

        QList<QList<int>> groups;
        QList<int> top;
        for (int index = 0; index < int(arrangement.groups.size()); ++index) {
            const Group& group = arrangement.groups[size_t(index)];
            groups.append({group.level, group.first, group.count, group.parent});
            QCOMPARE(group.column, columns[group.level]);
            if (group.parent < 0)
                top.append(index);
            // Every row of the group holds the group's value.
            const ColumnFilter sameValue = values(group.column, {store.value(group.valueRow, group.column)});
            // Building the check from the values filter means a group's members must match
            // case-insensitively, and by day for date-times.
            for (int position = group.first; position < group.first + group.count; ++position)
                QVERIFY(passes(store, arrangement.rows[size_t(position)], sameValue));
            // The children, in order, cover their parent's rows exactly.
            int next = group.first;
            for (int child : group.children) {
                QCOMPARE(arrangement.groups[size_t(child)].parent, index);
                QCOMPARE(arrangement.groups[size_t(child)].first, next);
                next += arrangement.groups[size_t(child)].count;
            }
            if (!group.children.empty())
                QCOMPARE(next, group.first + group.count);
        }
        QCOMPARE(groups, expectedGroups);
        QCOMPARE(QList<int>(arrangement.topGroups.begin(), arrangement.topGroups.end()), top);
    }

    // Each entry is a store row holding the value and the number of rows that hold it, with values
    // in ascending order.
    void distinctValues_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<Counts>("expected");
        // Names differing only in case are one value; blanks are left out.
        QTest::newRow("text") << int(Name) << Filters{} << Counts{{1, 2}, {0, 2}, {5, 1}, {7, 1}};
        // 55, 60, 70, 85.5 and 92.25: the two 70s and the two 85.5s are counted together.
        QTest::newRow("real") << int(Score) << Filters{} << Counts{{7, 1}, {3, 1}, {0, 2}, {1, 2}, {5, 1}};
        // Date-times are counted by day: February 28 once, March 1 three times, March 2 twice and
        // March 3 once. NULL is left out.
        QTest::newRow("days") << int(Start) << Filters{} << Counts{{4, 1}, {0, 3}, {3, 2}, {7, 1}};
        // The column's own filter does not narrow its list; the others do.
        QTest::newRow("other filters only")
            << int(Name) << Filters{values(Name, {"bob"}), condition(Score, Operator::Greater, 60)}
            << Counts{{1, 1}, {0, 2}, {5, 1}};
    }
    // Score > 60 drops rows 2, 3 and 7, but the bob filter on Name itself is ignored. That leaves
    // Alice (1), bob and BOB, and Carol, while the empty name (4) is left out as a blank.
    void distinctValues() {
        QFETCH(int, column);
        QFETCH(Filters, filters);
        QFETCH(Counts, expected);
        const ResultStore store = fixture();
        Spec spec;
        spec.filters = filters;
        Counts counts;
        for (const DistinctValue& value : ResultView::distinctValues(store, store.rowCount(), column, spec))
            counts.append({value.row, value.count});
        QCOMPARE(counts, expected);
    }

    // Enough distinct values for the lookup tables to grow several times, negative numbers among them.
    void manyValuesKeepTheirOrder() {
        ResultStore store({{"Name", Kind::Text}, {"No", Kind::Integer}});
        const int distinct = 1500;
        for (int i = 0; i < 4 * distinct; ++i) {
            const QString name = QStringLiteral("name %1").arg((i * 7) % distinct);
            store.appendRow({i % 2 ? name.toUpper() : name, (i * 11) % distinct - distinct / 2});
        }
        const TextOrder order;
        Spec spec;
        spec.sort = {{0, false}};
        const Arrangement byName = arrange(store, store.rowCount(), spec);
        // Neighbours must rise by TextOrder, or tie and keep store order, so the name sort must be
        // stable at this size.
        for (size_t i = 1; i < byName.rows.size(); ++i) {
            const int before = byName.rows[i - 1], after = byName.rows[i];
            const int compared = order.compare(store.text(before, 0), store.text(after, 0));
            QVERIFY(compared < 0 || (compared == 0 && before < after));
        }
        spec.sort = {{1, false}};
        const Arrangement byNumber = arrange(store, store.rowCount(), spec);
        for (size_t i = 1; i < byNumber.rows.size(); ++i)
            QVERIFY(store.whole(byNumber.rows[i - 1], 1) <= store.whole(byNumber.rows[i], 1));
        // Case variants count as one value, so the names give 1500 distinct values, not 3000.
        QCOMPARE(int(ResultView::distinctValues(store, store.rowCount(), 0, {}).size()), distinct);
        QCOMPARE(int(ResultView::distinctValues(store, store.rowCount(), 1, {}).size()), distinct);
    }

    void cancelFlagStops_data() {
        QTest::addColumn<Spec>("spec");
        QTest::newRow("nothing to do") << Spec{};
        // Spec's fields in aggregate order are sort keys, filters, group columns, find text and
        // find columns, as the named fields used above show.
        QTest::newRow("sort") << Spec{{{Name, false}}, {}, {}, {}, {}};
        QTest::newRow("filter") << Spec{{}, {values(Name, {"bob"})}, {}, {}, {}};
        QTest::newRow("groups") << Spec{{}, {}, {Start, Name}, {}, {}};
        QTest::newRow("find") << Spec{{}, {}, {}, "o", {Name}};
    }
    // A flag already set cancels every arrangement, even one with nothing to do, while a cleared
    // flag lets each one finish.
    void cancelFlagStops() {
        QFETCH(Spec, spec);
        const ResultStore store = fixture();
        const std::atomic_bool cancel = true;
        QVERIFY(arrange(store, store.rowCount(), spec, &cancel).cancelled);
        const std::atomic_bool goOn = false;
        QVERIFY(!arrange(store, store.rowCount(), spec, &goOn).cancelled);
    }
};

QTEST_GUILESS_MAIN(TestResultView)
#include "tst_resultview.moc"
