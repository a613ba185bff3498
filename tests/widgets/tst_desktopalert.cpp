// The transient alert the login window raises: texts, placement, reuse, fading and hovering.
#include "widgets/DesktopAlert.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <stdexcept>

// Each test gets a new login widget with an alert as its child and short times; cleanup checks the
// alert dies with its owner.
class TestDesktopAlert : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> login;
    // QPointer becomes null when the alert is deleted, which lets cleanup and
    // windowGoesWithItsOwner check that destroying the login widget took it along.
    QPointer<DesktopAlert> alert;

    // Looks up a label by object name in the alert's window. A missing label gives a text naming
    // it, so the comparison fails with that name in the message.
    QString labelText(const char* name) const {
        auto* label = alert->window()->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
    }
    // A synthetic enter event at local point (5, 5) with its global point mapped, so hovering can
    // be tested without a real pointer.
    static void sendEnter(QWidget* w) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(w, &enter);
    }
    static void sendLeave(QWidget* w) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
    // Counts visible top-level windows named desktopAlert, to prove a second alert does not open a
    // second window.
    int visibleAlertWindows() const {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("desktopAlert"))
                ++count;
        return count;
    }

private slots:
    void init() {
        login = std::make_unique<QWidget>();
        login->setObjectName(QStringLiteral("loginWindow"));
        alert = new DesktopAlert(login.get());
        // Short times keep the tests quick; the defaults are checked on their own.
        alert->setDisplayTimeMs(40);
        // With 40 ms on display and a 20 ms fade, an alert closes by itself within about 60 ms.
        alert->setFadeTimeMs(20);
    }
    // Destroying the login widget must also delete its child alert, or the next test would start
    // with a leftover window.
    void cleanup() {
        login.reset();
        QVERIFY(alert.isNull());
    }

    // An alert built with no owner uses the default times, is not showing, and already has its
    // window before the first alert.
    void defaults() {
        DesktopAlert fresh;
        QCOMPARE(fresh.displayTimeMs(), 7000);
        QCOMPARE(fresh.fadeTimeMs(), 300);
        QVERIFY(!fresh.isShowing());
        QVERIFY(fresh.window());
    }

    void textsLandInLabels() {
        // A minute on display keeps the alert up through every check that follows.
        alert->setDisplayTimeMs(60000);
        alert->showAlert(0, QStringLiteral("Login failed"), QStringLiteral("Wrong password for <b>Ann</b>."));
        QVERIFY(alert->isShowing());
        QCOMPARE(labelText("titleLabel"), QStringLiteral("Login failed"));
        QCOMPARE(labelText("messageLabel"), QStringLiteral("Wrong password for <b>Ann</b>."));
        // The texts are shown as typed, never as markup or links.
        QCOMPARE(alert->window()->findChild<QLabel*>(QStringLiteral("messageLabel"))->textFormat(),
                 Qt::PlainText);
        auto* icon = alert->window()->findChild<QLabel*>(QStringLiteral("iconLabel"));
        QVERIFY(icon);
        // The icon label must carry a picture, not only exist.
        QVERIFY(!icon->pixmap().isNull());
        auto* close = alert->window()->findChild<QToolButton*>(QStringLiteral("closeButton"));
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("\u00D7"));
        // No other buttons: the alert has nothing to choose.
        QCOMPARE(alert->window()->findChildren<QAbstractButton*>().size(), 1);
    }

    // The window is a frameless tool window that stays on top, shows without taking activation,
    // and does not quit the application when it closes.
    void windowStaysOutOfTheWay() {
        QWidget* w = alert->window();
        QVERIFY(w->isWindow());
        const Qt::WindowFlags flags = w->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!w->testAttribute(Qt::WA_QuitOnClose));
        // The offscreen platform activates every window it shows, so focus is checked by
        // what the window asks for rather than by what the platform does with it.
        QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        // Every child refuses focus, so no part of the alert can take the keyboard from the login
        // window.
        for (QWidget* child : w->findChildren<QWidget*>())
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
    }

    // Only index 0 is accepted; 1, -1 and 42 must each give this exact message.
    void badIndexIsRefused_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << 1 << "There is no alert with index (1). The index is out of bounds.";
        QTest::newRow("negative") << -1 << "There is no alert with index (-1). The index is out of bounds.";
        QTest::newRow("large") << 42 << "There is no alert with index (42). The index is out of bounds.";
    }
    // A refused index throws std::out_of_range before anything shows, so the title label stays
    // empty.
    void badIndexIsRefused() {
        QFETCH(int, index);
        QFETCH(QString, message);
        try {
            alert->showAlert(index, QStringLiteral("t"), QStringLiteral("m"));
            QFAIL("no exception");
        } catch (const std::out_of_range& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QVERIFY(!alert->isShowing());
        QCOMPARE(labelText("titleLabel"), QString());
    }

    // Showing a second alert replaces the texts in the same window; it does not open a second one.
    void secondAlertReusesTheWindow() {
        alert->setDisplayTimeMs(60000);
        alert->showAlert(0, QStringLiteral("First"), QStringLiteral("first message"));
        QWidget* first = alert->window();
        alert->showAlert(0, QStringLiteral("Second"), QStringLiteral("second message"));
        QCOMPARE(alert->window(), first);
        QVERIFY(alert->isShowing());
        QCOMPARE(visibleAlertWindows(), 1);
        QCOMPARE(labelText("titleLabel"), QStringLiteral("Second"));
        QCOMPARE(labelText("messageLabel"), QStringLiteral("second message"));
    }

    // With the fade set to a minute, the first alert is still fading out (target 0) when the
    // second arrives. The second restores the resting target, and its display timer starts again,
    // so elapsed reaches 2 after another 40 ms.
    void newAlertRestartsTheDisplayTime() {
        // Caught while fading out, a new alert comes back and gets its full display time again.
        QSignalSpy elapsed(alert, &DesktopAlert::displayTimeElapsed);
        alert->setFadeTimeMs(60000);
        alert->showAlert(0, QStringLiteral("First"), QStringLiteral("m"));
        QTRY_COMPARE(elapsed.count(), 1);
        QCOMPARE(alert->opacityTarget(), 0.0);
        alert->showAlert(0, QStringLiteral("Second"), QStringLiteral("m"));
        QVERIFY(alert->isShowing());
        QCOMPARE(alert->opacityTarget(), DesktopAlert::restingOpacity);
        QTRY_COMPARE(elapsed.count(), 2);
        QCOMPARE(alert->opacityTarget(), 0.0);
        QCOMPARE(visibleAlertWindows(), 1);
    }

    // Placement is checked for a one-line message and for one that wraps over many lines.
    void sitsBottomRightOfTheScreen_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << "Wrong password.";
        QTest::newRow("long") << QStringLiteral("The user name or the password is wrong. ").repeated(8);
    }
    void sitsBottomRightOfTheScreen() {
        QFETCH(QString, message);
        alert->setDisplayTimeMs(60000);
        alert->showAlert(0, QStringLiteral("Login failed"), message);
        QWidget* w = alert->window();
        QVERIFY(w->screen());
        const QRect screen = w->screen()->geometry();
        const QRect g = w->geometry();
        // The right edge sits 25 px inside the screen's right edge and the bottom 50 px above its
        // bottom, whatever the message length.
        QCOMPARE(g.x() + g.width(), screen.x() + screen.width() - 25);
        QCOMPARE(g.y() + g.height(), screen.y() + screen.height() - 50);
        QCOMPARE(g.width(), DesktopAlert::alertWidth);
        // Tall enough for the wrapped message.
        auto* label = w->findChild<QLabel*>(QStringLiteral("messageLabel"));
        // The label is at least as tall as the wrapped text needs at its width.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }

    // A longer message on the reused window keeps the bottom-right corner fixed and grows upwards.
    void longerMessageGrowsUpwards() {
        alert->setDisplayTimeMs(60000);
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("short"));
        const QRect small = alert->window()->geometry();
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("a much longer line of text ").repeated(10));
        const QRect tall = alert->window()->geometry();
        QVERIFY(tall.height() > small.height());
        QCOMPARE(tall.bottom(), small.bottom());
        QCOMPARE(tall.right(), small.right());
    }

    // With the short times, display time elapses first and the fade then closes the alert; each
    // signal comes once.
    void hidesByItself() {
        QSignalSpy elapsed(alert, &DesktopAlert::displayTimeElapsed);
        QSignalSpy closed(alert, &DesktopAlert::closed);
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("m"));
        QVERIFY(alert->isShowing());
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(elapsed.count(), 1);
        QVERIFY(!alert->isShowing());
        QVERIFY(!alert->window()->isVisible());
    }

    // The window fades to 0.9 when resting and to 1.0 while hovered. Opacity is compared within
    // 0.01 because it approaches its target over the fade.
    void fadesBetweenRestingAndHoverOpacity() {
        alert->setDisplayTimeMs(60000);
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("m"));
        QCOMPARE(alert->opacityTarget(), 0.9);
        QTRY_VERIFY(qAbs(alert->window()->windowOpacity() - 0.9) < 0.01);
        sendEnter(alert->window());
        QVERIFY(alert->isHovered());
        QCOMPARE(alert->opacityTarget(), 1.0);
        QTRY_VERIFY(qAbs(alert->window()->windowOpacity() - 1.0) < 0.01);
        sendLeave(alert->window());
        QVERIFY(!alert->isHovered());
        QCOMPARE(alert->opacityTarget(), 0.9);
        QTRY_VERIFY(qAbs(alert->window()->windowOpacity() - 0.9) < 0.01);
    }

    // With a one-minute fade, the window is still almost transparent right after showing, while
    // its target is already 0.9.
    void startsTransparent() {
        alert->setDisplayTimeMs(60000);
        alert->setFadeTimeMs(60000);
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("m"));
        QVERIFY(alert->window()->windowOpacity() < 0.1);
        QCOMPARE(alert->opacityTarget(), 0.9);
    }

    void pointerHoldsItPastTheDisplayTime_data() {
        // When the pointer arrives: before the display time runs out, or during the fade-out.
        QTest::addColumn<bool>("enterWhileFadingOut");
        QTest::newRow("resting") << false;
        QTest::newRow("fading out") << true;
    }
    // In both cases the display time elapses, but the pointer keeps the alert open until it
    // leaves.
    void pointerHoldsItPastTheDisplayTime() {
        QFETCH(bool, enterWhileFadingOut);
        QSignalSpy elapsed(alert, &DesktopAlert::displayTimeElapsed);
        QSignalSpy closed(alert, &DesktopAlert::closed);
        // A one-minute fade keeps the alert in its fade-out long enough for the pointer to catch
        // it.
        if (enterWhileFadingOut)
            alert->setFadeTimeMs(60000);
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("m"));
        if (enterWhileFadingOut) {
            QTRY_COMPARE(elapsed.count(), 1);
            QCOMPARE(alert->opacityTarget(), 0.0);
            // The fade is shortened again so that the fade-out after leaving finishes quickly.
            alert->setFadeTimeMs(20);
        }
        // Entering, even mid fade-out, sets the target back to full opacity.
        sendEnter(alert->window());
        QTRY_COMPARE(elapsed.count(), 1);
        QCOMPARE(alert->opacityTarget(), 1.0);
        // Long enough for any fade-out that had wrongly started to finish.
        QTest::qWait(100);
        // After 100 ms, any fade-out that had started would have ended, so the alert must still be
        // showing and must not have closed.
        QVERIFY(alert->isShowing());
        QCOMPARE(closed.count(), 0);

        // The display time has already elapsed, so leaving starts the fade-out at once, and the
        // alert then closes once.
        sendLeave(alert->window());
        QCOMPARE(alert->opacityTarget(), 0.0);
        QTRY_VERIFY(!alert->isShowing());
        QCOMPARE(closed.count(), 1);
    }

    // The close button hides the alert at once, with no fade, and clears the hover state even
    // though the pointer entered.
    void closeButtonClosesAtOnce() {
        QSignalSpy closed(alert, &DesktopAlert::closed);
        alert->setDisplayTimeMs(60000);
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("m"));
        sendEnter(alert->window());
        auto* close = alert->window()->findChild<QToolButton*>(QStringLiteral("closeButton"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!alert->isShowing());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!alert->isHovered());

        // The same window serves the next alert, fading in afresh.
        QWidget* w = alert->window();
        // The next alert reuses the window and starts again from the resting target.
        alert->showAlert(0, QStringLiteral("again"), QStringLiteral("m"));
        QVERIFY(alert->isShowing());
        QCOMPARE(alert->window(), w);
        QCOMPARE(alert->opacityTarget(), 0.9);
    }

    // Makes sure showAlert returns without running pending events.
    void showAlertDoesNotBlock() {
        // A queued call that has not run when showAlert returns proves no events were processed inside.
        alert->setDisplayTimeMs(60000);
        bool queuedRan = false;
        // A zero-time timer runs only when the event loop next runs.
        QTimer::singleShot(0, this, [&queuedRan] { queuedRan = true; });
        QSignalSpy elapsed(alert, &DesktopAlert::displayTimeElapsed);
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("m"));
        QVERIFY(!queuedRan);
        QVERIFY(alert->isShowing());
        QCOMPARE(elapsed.count(), 0);
        // Once the loop turns, the queued call runs, which shows the timer itself was fine.
        QTRY_VERIFY(queuedRan);
    }

    // The alert and its window are deleted with the owner even while an alert is showing.
    void windowGoesWithItsOwner() {
        QPointer<QWidget> window = alert->window();
        alert->showAlert(0, QStringLiteral("t"), QStringLiteral("m"));
        login.reset();
        QVERIFY(alert.isNull());
        QVERIFY(window.isNull());
    }
};

QTEST_MAIN(TestDesktopAlert)
#include "tst_desktopalert.moc"
