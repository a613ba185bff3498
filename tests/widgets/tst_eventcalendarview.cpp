// The calendar's layout (month, week, agenda) and the view's mouse and keyboard, on events
// made here; and its printout through the page model.
#include "i18n/BuiltInMessages.h"
#include "widgets/CalendarPrintout.h"
#include "widgets/EventCalendarView.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds an event with the given number, days and optional start time. The title is always "Course
// " plus the number and the status is always Planned, so the headlines checked below read "E1
// Course E1" after the leading mark.
CalendarEvent makeEvent(const char* no, const QDate& first, const QDate& last,
                        std::optional<QTime> start = {}) {
    CalendarEvent e;
    e.eventNo = QString::fromLatin1(no);
    e.title = QStringLiteral("Course ") + e.eventNo;
    e.firstDay = first;
    e.lastDay = last;
    e.startTime = start;
    e.status = QStringLiteral("Planned");
    e.statusKind = EventStatus::Kind::Planned;
    return e;
}

using Mode = CalendarSheet::Mode;

} // namespace

class TestEventCalendarView : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale to US English so that clock texts, the "+N more" label and the
    // printout's short dates match the expected strings; clockTextLeavesSecondsOut restores this
    // default after each row.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Month sheets span six whole weeks, starting on the week-start day on or before the 1st. With
    // Monday, 1 February 2026 (a Sunday) gives Monday 26 January, and 26 January plus 41 days is 8
    // March. With Sunday, February fills exactly four rows from the 1st, yet the sheet still runs
    // to 14 March. Weeks run from the chosen start day on or before the anchor, and the agenda
    // covers the anchor's calendar month.
    void periodFollowsModeAndWeekStart_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("anchor");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // 1 February 2026 is a Sunday.
        QTest::newRow("month, Monday") << int(Mode::Month) << QDate(2026, 2, 17) << int(Qt::Monday)
                                       << QDate(2026, 1, 26) << QDate(2026, 3, 8);
        QTest::newRow("month, Sunday") << int(Mode::Month) << QDate(2026, 2, 17) << int(Qt::Sunday)
                                       << QDate(2026, 2, 1) << QDate(2026, 3, 14);
        QTest::newRow("week, Monday") << int(Mode::Week) << QDate(2026, 2, 4) << int(Qt::Monday)
                                      << QDate(2026, 2, 2) << QDate(2026, 2, 8);
        QTest::newRow("week, Sunday") << int(Mode::Week) << QDate(2026, 2, 4) << int(Qt::Sunday)
                                      << QDate(2026, 2, 1) << QDate(2026, 2, 7);
        QTest::newRow("week, Saturday") << int(Mode::Week) << QDate(2026, 2, 4) << int(Qt::Saturday)
                                        << QDate(2026, 1, 31) << QDate(2026, 2, 6);
        QTest::newRow("week on its first day") << int(Mode::Week) << QDate(2026, 2, 2) << int(Qt::Monday)
                                               << QDate(2026, 2, 2) << QDate(2026, 2, 8);
        QTest::newRow("agenda") << int(Mode::Agenda) << QDate(2026, 2, 17) << int(Qt::Monday)
                                << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    }
    void periodFollowsModeAndWeekStart() {
        QFETCH(int, mode);
        QFETCH(QDate, anchor);
        QFETCH(int, weekStart);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(CalendarSheet::firstDay(Mode(mode), anchor, Qt::DayOfWeek(weekStart)), first);
        QCOMPARE(CalendarSheet::lastDay(Mode(mode), anchor, Qt::DayOfWeek(weekStart)), last);
        // A sheet built with the same inputs must start and end its cells on the days the static
        // functions return.
        const CalendarSheet sheet(Mode(mode), anchor, Qt::DayOfWeek(weekStart), {}, QRect(0, 0, 700, 600),
                                  16);
        // Agenda is left out here because its period is checked only through the static functions,
        // not through day cells.
        if (Mode(mode) != Mode::Agenda) {
            QCOMPARE(sheet.cells().front().day, first);
            QCOMPARE(sheet.cells().back().day, last);
        }
    }

    // Rows are numbered by the ISO week of their Monday, whatever day they start on.
    void weekNumbersAreIso_data() {
        QTest::addColumn<QDate>("anchor");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QStringList>("numbers");
        // 1 January 2027 is a Friday, so a Monday sheet opens on Monday 28 December 2026, which is
        // in ISO week 53. A Sunday sheet opens on 27 December, whose Monday is the same 28
        // December, so that row is still 53. January 2026 starts on a Thursday, so its Monday
        // sheet opens on 29 December 2025, already ISO week 1.
        QTest::newRow("January 2027, Monday")
            << QDate(2027, 1, 10) << int(Qt::Monday) << QStringList{"53", "1", "2", "3", "4", "5"};
        QTest::newRow("January 2027, Sunday")
            << QDate(2027, 1, 10) << int(Qt::Sunday) << QStringList{"53", "1", "2", "3", "4", "5"};
        QTest::newRow("January 2026, Monday")
            << QDate(2026, 1, 10) << int(Qt::Monday) << QStringList{"1", "2", "3", "4", "5", "6"};
    }
    void weekNumbersAreIso() {
        QFETCH(QDate, anchor);
        QFETCH(int, weekStart);
        QFETCH(QStringList, numbers);
        const CalendarSheet sheet(Mode::Month, anchor, Qt::DayOfWeek(weekStart), {}, QRect(0, 0, 700, 600),
                                  16);
        QStringList read;
        // Week numbers are read from the labels on the sheet's left edge; top() > 0 drops any
        // label on the top edge, so only row labels remain.
        for (const CalendarSheet::Label& label : sheet.labels())
            if (label.rect.left() == 0 && label.rect.top() > 0)
                read << label.text;
        QCOMPARE(read, numbers);
    }

    // Tiles: one per event and week row, cut where the row or the view ends.
    void tilesFollowTheEventsDays_data() {
        // Every row uses anchor 11 February 2026 with a Monday start, so the month view runs 26
        // January to 8 March and the week view 9 to 15 February.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QList<QDate>>("tileStarts");
        QTest::addColumn<QList<QDate>>("tileEnds");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // Month of February 2026 from Monday 26 January to Sunday 8 March.
        QTest::newRow("one day") << int(Mode::Month) << QDate(2026, 2, 11) << QDate(2026, 2, 11)
                                 << QList<QDate>{QDate(2026, 2, 11)} << QList<QDate>{QDate(2026, 2, 11)}
                                 << false << false;
        // Friday 6 to Tuesday 10 February crosses a row boundary, so it splits into 6–8 and 9–10.
        // Neither piece continues past the view, because both ends lie inside it.
        QTest::newRow("over a weekend")
            << int(Mode::Month) << QDate(2026, 2, 6) << QDate(2026, 2, 10)
            << QList<QDate>{QDate(2026, 2, 6), QDate(2026, 2, 9)}
            << QList<QDate>{QDate(2026, 2, 8), QDate(2026, 2, 10)} << false << false;
        // The event begins on 20 January, before the view's first day, so its tile is cut to start
        // on 26 January and is flagged as continuing before.
        QTest::newRow("from before the view")
            << int(Mode::Month) << QDate(2026, 1, 20) << QDate(2026, 1, 27)
            << QList<QDate>{QDate(2026, 1, 26)} << QList<QDate>{QDate(2026, 1, 27)} << true << false;
        QTest::newRow("on the view's last day")
            << int(Mode::Month) << QDate(2026, 3, 8) << QDate(2026, 3, 12) << QList<QDate>{QDate(2026, 3, 8)}
            << QList<QDate>{QDate(2026, 3, 8)} << false << true;
        // The event starts the day after the view ends, so no tile is made and the flag checks are
        // skipped.
        QTest::newRow("after the view") << int(Mode::Month) << QDate(2026, 3, 9) << QDate(2026, 3, 9)
                                        << QList<QDate>{} << QList<QDate>{} << false << false;
        // Running 30 January to 20 February, the event is cut to the whole week 9–15 February,
        // with both flags set.
        QTest::newRow("week, across it")
            << int(Mode::Week) << QDate(2026, 1, 30) << QDate(2026, 2, 20) << QList<QDate>{QDate(2026, 2, 9)}
            << QList<QDate>{QDate(2026, 2, 15)} << true << true;
        // Agenda makes one tile per day rather than per row. The event ends on 2 March, past
        // February, so the last tile is 28 February and is flagged as continuing after.
        QTest::newRow("agenda, a day each")
            << int(Mode::Agenda) << QDate(2026, 2, 27) << QDate(2026, 3, 2)
            << QList<QDate>{QDate(2026, 2, 27), QDate(2026, 2, 28)}
            << QList<QDate>{QDate(2026, 2, 27), QDate(2026, 2, 28)} << false << true;
    }
    void tilesFollowTheEventsDays() {
        QFETCH(int, mode);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QList<QDate>, tileStarts);
        QFETCH(QList<QDate>, tileEnds);
        QFETCH(bool, before);
        QFETCH(bool, after);
        const CalendarSheet sheet(Mode(mode), QDate(2026, 2, 11), Qt::Monday, {makeEvent("E1", first, last)},
                                  QRect(0, 0, 700, 600), 16);
        QList<QDate> starts, ends;
        for (const CalendarSheet::Tile& tile : sheet.tiles()) {
            starts << tile.from;
            ends << tile.to;
            QVERIFY(tile.rect.isValid());
        }
        QCOMPARE(starts, tileStarts);
        QCOMPARE(ends, tileEnds);
        // continuesBefore is read from the earliest tile and continuesAfter from the latest, since
        // each flag concerns one end of the event.
        if (!sheet.tiles().empty()) {
            QCOMPARE(sheet.tiles().front().continuesBefore, before);
            QCOMPARE(sheet.tiles().back().continuesAfter, after);
            // A tile stays inside the cells of its days.
            const CalendarSheet::Tile& tile = sheet.tiles().front();
            // The containment check runs for month and week only; agenda tiles are not matched to
            // a cell here.
            for (const CalendarSheet::Cell& cell : sheet.cells())
                if (cell.day == tile.from && Mode(mode) != Mode::Agenda)
                    QVERIFY(cell.rect.contains(tile.rect.topLeft()));
        }
    }

    void wholeDaysAndTimesReadDifferently() {
        CalendarEvent timed = makeEvent("E2", QDate(2026, 2, 11), QDate(2026, 2, 11), QTime(9, 30));
        timed.endTime = QTime(12, 0);
        const CalendarEvent whole = makeEvent("E1", QDate(2026, 2, 11), QDate(2026, 2, 11));
        // A whole-day headline is the mark, the number and the title. A timed event adds its clock
        // text between the mark and the number, and passing false leaves that text out.
        QCOMPARE(CalendarSheet::headline(whole), QStringLiteral("\u25CB E1 Course E1"));
        QCOMPARE(CalendarSheet::headline(timed),
                 QStringLiteral("\u25CB %1 E2 Course E2").arg(CalendarSheet::clockText(QTime(9, 30))));
        QCOMPARE(CalendarSheet::headline(timed, false), QStringLiteral("\u25CB E2 Course E2"));
        // The whole-day event comes first on its day, the timed one below.
        const CalendarSheet sheet(Mode::Month, QDate(2026, 2, 11), Qt::Monday, {timed, whole},
                                  QRect(0, 0, 700, 600), 16);
        // The timed event is passed first, yet tile 0 refers to event index 1, the whole-day one,
        // and it sits higher on the day.
        QCOMPARE(sheet.tiles().size(), size_t(2));
        QCOMPARE(sheet.tiles()[0].event, 1);
        QVERIFY(sheet.tiles()[0].rect.top() < sheet.tiles()[1].rect.top());
        const CalendarSheet agenda(Mode::Agenda, QDate(2026, 2, 11), Qt::Monday, {timed, whole},
                                   QRect(0, 0, 700, 600), 16);
        QStringList lines;
        for (const CalendarSheet::Tile& tile : agenda.tiles())
            lines << tile.lines.join(QLatin1Char('/'));
        // In agenda, the whole-day tile's lines begin with "All day" and the timed tile's lines
        // begin with its time range, which joins 9:30 and 12:00 with an en dash.
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("All day")), qPrintable(lines.join('|')));
        QVERIFY2(lines.value(1).startsWith(CalendarSheet::timeText(timed)), qPrintable(lines.join('|')));
        QVERIFY(CalendarSheet::timeText(timed).contains(QStringLiteral("\u2013")));
    }

    void clockTextLeavesSecondsOut_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_US") << "en_US"
                               << "2:05 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "14:05";
        QTest::newRow("C") << "C"
                           << "14:05";
    }
    // The time 14:05:33 must come out without its 33 seconds, in each locale's own form.
    void clockTextLeavesSecondsOut() {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        const QString text = CalendarSheet::clockText(QTime(14, 5, 33));
        // The default locale is restored before the comparison, so a failing row cannot leave
        // another locale in place for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Some locales put a narrow space before AM/PM.
        QCOMPARE(QString(text).replace(QChar(0x202F), QLatin1Char(' ')), expected);
    }

    // Nine events, timed 8:00 to 16:00, all fall on 11 February in a sheet 420 high instead of
    // 600, so that day's cell cannot show them all.
    void aFullDaySaysHowManyMore() {
        std::vector<CalendarEvent> events;
        for (int i = 0; i < 9; ++i)
            events.push_back(makeEvent(QByteArray("E" + QByteArray::number(i)).constData(),
                                       QDate(2026, 2, 11), QDate(2026, 2, 11), QTime(8 + i, 0)));
        const CalendarSheet sheet(Mode::Month, QDate(2026, 2, 11), Qt::Monday, events, QRect(0, 0, 700, 420),
                                  16);
        const int shown = int(sheet.tiles().size());
        QVERIFY(shown > 0 && shown < 9);
        // hiddenOn counts the events a cell left out. If six tiles fit, 11 February hides three
        // and its label reads "+3 more"; 12 February has no events and hides none.
        QCOMPARE(sheet.hiddenOn(QDate(2026, 2, 11)), 9 - shown);
        QCOMPARE(sheet.hiddenOn(QDate(2026, 2, 12)), 0);
        const auto more =
            std::find_if(sheet.labels().begin(), sheet.labels().end(), [](const CalendarSheet::Label& l) {
                return l.text.endsWith(QLatin1String("more"));
            });
        QVERIFY(more != sheet.labels().end());
        QCOMPARE(more->text, QStringLiteral("+%1 more").arg(9 - shown));
        // The week view has the height for all of them.
        const CalendarSheet week(Mode::Week, QDate(2026, 2, 11), Qt::Monday, events, QRect(0, 0, 700, 1000),
                                 16);
        // At height 1000 the week view fits all nine tiles.
        QCOMPARE(week.tiles().size(), size_t(9));
    }

    void mouseAndKeysAskForWhatTheyMean() {
        // With a Monday start and anchor 11 February, the month sheet runs 26 January to 8 March,
        // so 18 and 20 February are on screen.
        EventCalendarView view;
        view.setWeekStart(Qt::Monday);
        view.resize(760, 560);
        view.setAnchor(QDate(2026, 2, 11));
        view.setEvents({makeEvent("E1", QDate(2026, 2, 10), QDate(2026, 2, 11)),
                        makeEvent("E2", QDate(2026, 2, 13), QDate(2026, 2, 13), QTime(9, 0))});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy opened(&view, &EventCalendarView::eventOpened);
        QSignalSpy asked(&view, &EventCalendarView::newEventAsked);
        QSignalSpy moved(&view, &EventCalendarView::moveAsked);

        // Double-clicking a tile opens that event by its number. Double-clicking a day outside any
        // tile asks for a new event on that date.
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.tileCentre(QStringLiteral("E2")));
        QCOMPARE(opened.takeFirst().at(0).toString(), QStringLiteral("E2"));
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.dayPoint(QDate(2026, 2, 18)));
        QCOMPARE(asked.takeFirst().at(0).toDate(), QDate(2026, 2, 18));

        // Not movable (no edit right): a drag moves nothing.
        const auto drag = [&](const QPoint& from, const QPoint& to) {
            QTest::mousePress(&view, Qt::LeftButton, {}, from);
            for (const QPoint& point : {(from + to) / 2, to}) {
                QMouseEvent move(QEvent::MouseMove, QPointF(point), view.mapToGlobal(QPointF(point)),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&view, &move);
            }
            QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
        };
        // While movable is off, this drag must emit no moveAsked.
        drag(view.tileCentre(QStringLiteral("E1"), QDate(2026, 2, 11)), view.dayPoint(QDate(2026, 2, 20)));
        QCOMPARE(moved.count(), 0);
        view.setMovable(true);
        // Grabbed on its second day and dropped nine days on: moved by nine days.
        drag(view.tileCentre(QStringLiteral("E1"), QDate(2026, 2, 11)), view.dayPoint(QDate(2026, 2, 20)));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().at(0).toString(), QStringLiteral("E1"));
        QCOMPARE(moved.first().at(1).toInt(), 9);
        // Dropping on the grabbed day is an offset of zero, and no signal is emitted.
        drag(view.tileCentre(QStringLiteral("E2")), view.dayPoint(QDate(2026, 2, 13)));
        QCOMPARE(moved.size(), 1); // dropped on its own day

        // Keyboard: the arrows choose a day, Enter asks for an event on it, Space picks its events.
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.dayPoint(QDate(2026, 2, 12)));
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.selectedDay(), QDate(2026, 2, 13));
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(view.selectedEvent(), QStringLiteral("E2"));
        // Return opens the selected event. Down then moves the selection a week on, to 20
        // February, where Enter asks for a new event.
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(opened.takeFirst().at(0).toString(), QStringLiteral("E2"));
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Enter);
        QCOMPARE(asked.takeFirst().at(0).toDate(), QDate(2026, 2, 20));
        // PageDown turns to March. Since 1 March 2026 is a Sunday, the Monday-start sheet begins
        // on 23 February, so E1 (10–11 February) has no tile and tileCentre returns a null point.
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.firstDay(), QDate(2026, 2, 23)); // March 2026 starts on a Sunday
        QVERIFY(view.tileCentre(QStringLiteral("E1")).isNull());
    }

    void printoutLaysTheSheetOnALandscapePage() {
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        // Sets up a printout of the week 9–15 February with one event; the built-in main-window
        // messages supply the page's texts.
        CalendarPrintout printout(Mode::Week, QDate(2026, 2, 11), Qt::Monday,
                                  {makeEvent("E1", QDate(2026, 2, 10), QDate(2026, 2, 11))}, messages);
        printout.setPaper(QPageSize(QPageSize::A4));
        printout.setFilterText(QStringLiteral("Instructor: Ines"));
        const ReportDocument document = printout.document();
        // This week on A4 paper comes out as a single landscape page.
        QCOMPARE(document.pageCount(), 1);
        const ReportPage& page = document.page(0);
        QCOMPARE(page.orientation, QPageLayout::Landscape);
        QStringList texts;
        for (const PageItem& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item)) {
                // Every text box must lie inside the page's extent.
                QVERIFY(QRect(QPoint(0, 0), page.extent()).contains(text->box));
                for (const TextLine& line : text->lines)
                    texts << line.text;
            }
        // The title names ISO week 7, which runs 9 to 15 February 2026, with the dates in the US
        // short form set in initTestCase. The filter text, a legend line for the Planned status
        // and the event's headline must also appear.
        QVERIFY(texts.contains(QStringLiteral("Training calendar: Week 7: 2/9/26 to 2/15/26")));
        QVERIFY(texts.contains(QStringLiteral("Instructor: Ines")));
        QVERIFY(texts.contains(QStringLiteral("\u25CB Planned")));
        QVERIFY2(texts.contains(QStringLiteral("\u25CB E1 Course E1")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(TestEventCalendarView)
#include "tst_eventcalendarview.moc"
