// The help window: the book is built into the program, every topic the program asks for is
// in it, and there is only ever one help window.
#include "windows/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Anchor names and link targets as the document holds them, independent of the window's own bookkeeping.
struct BookLinks {
    // Keyed by anchor name. The value is the document position of the fragment that carries the
    // name. A name met twice keeps only the later position, because QMap::insert replaces.
    QMap<QString, int> anchorPositions;
    // Every non-empty href in document order, one entry per fragment. Duplicates stay, and a link
    // whose text is split into several fragments appears once per fragment.
    QStringList hrefs;
};

// Walks every block and every fragment of the document and reads only character formats. It sees
// the anchors and links the loaded HTML produced, whatever the window records about its topics.
BookLinks readLinks(const QTextDocument* document) {
    BookLinks links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // One fragment can carry several anchor names; each is recorded at the same position.
            for (const QString& name : format.anchorNames())
                links.anchorPositions.insert(name, it.fragment().position());
            if (!format.anchorHref().isEmpty())
                links.hrefs << format.anchorHref();
        }
    return links;
}

// Only visible top-level HelpWindows count, so a window hidden by Escape but kept alive by its
// owner is not listed.
QList<HelpWindow*> openHelpWindows() {
    QList<HelpWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<HelpWindow*>(widget); window && window->isVisible())
            windows << window;
    return windows;
}

QString shownTopic(HelpWindow* window) {
    // The topic is the fragment of the browser's current URL. For example, a source ending in
    // #Hlp_Rights gives "Hlp_Rights", and a source without a fragment gives an empty string.
    return window->browser()->source().fragment();
}

// Whether the topic's heading shows in the top quarter of the page.
bool anchorIsAtTheTop(HelpWindow* window, const QString& topic) {
    QTextBrowser* browser = window->browser();
    const BookLinks links = readLinks(browser->document());
    // A topic with no anchor in the document can never be at the top.
    if (!links.anchorPositions.contains(topic))
        return false;
    QTextCursor atAnchor(browser->document());
    atAnchor.setPosition(links.anchorPositions.value(topic));
    // cursorRect is in viewport coordinates, so a heading scrolled above the view has a negative
    // top. With a 400-pixel viewport the top must lie in 0..99.
    const int top = browser->cursorRect(atAnchor).top();
    return top >= 0 && top < browser->viewport()->height() / 4;
}

QAction* action(HelpWindow* window, const char* name) {
    // Looks the action up by object name among the window's descendants. It is null when no child
    // has that name, which the callers check.
    return window->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // Closes every HelpWindow, visible or not, then runs the pending deferred deletions so a
        // window freed on close is gone before the next test. A window that survives must at least
        // be hidden.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<HelpWindow*>(widget))
                widget->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(openHelpWindows().isEmpty());
    }

    void bookLoadsFromTheProgramsResources() {
        // The book must come from the qrc resource and not from a file on disk. It must hold real
        // content (over 5000 characters and a known phrase) and contain the overview anchor.
        HelpWindow* window = HelpWindow::showTopic(HelpWindow::Overview);
        QVERIFY(QFile::exists(QStringLiteral(":/help/training-help.html")));
        QTextBrowser* browser = window->browser();
        QCOMPARE(browser->objectName(), QStringLiteral("helpBrowser"));
        QCOMPARE(browser->source().scheme(), QStringLiteral("qrc"));
        QVERIFY(browser->document()->characterCount() > 5000);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Access denied!")));
        QVERIFY(readLinks(browser->document()).anchorPositions.contains(QStringLiteral("Hlp_Overview")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Skillory Help"));
        QCOMPARE(window->size(), QSize(720, 560));
    }

    void showTopicReusesOneWindow() {
        // Repeated calls return the same pointer, and the last call decides the topic shown.
        HelpWindow* first = HelpWindow::showTopic(QStringLiteral("Hlp_Overview"));
        HelpWindow* second = HelpWindow::showTopic(QStringLiteral("Hlp_Overview"));
        QCOMPARE(second, first);
        QCOMPARE(HelpWindow::showTopic(HelpWindow::Rights), first);
        QCOMPARE(openHelpWindows(), QList<HelpWindow*>{first});
        QCOMPARE(shownTopic(first), HelpWindow::Rights);
    }

    void everyTopicOfTheProgramIsInTheBook_data() {
        QTest::addColumn<QString>("topic");
        // Guards against an empty topic list, which would produce no rows and let the test pass
        // without checking anything.
        QVERIFY(HelpWindow::topics().contains(QStringLiteral("Hlp_Overview")));
        for (const QString& topic : HelpWindow::topics())
            QTest::newRow(qPrintable(topic)) << topic;
    }
    void everyTopicOfTheProgramIsInTheBook() {
        QFETCH(QString, topic);
        // Each topic must exist both as an anchor in the document and in the window's own
        // bookkeeping, and must be the topic shown afterwards.
        HelpWindow* window = HelpWindow::showTopic(topic);
        QVERIFY(readLinks(window->browser()->document()).anchorPositions.contains(topic));
        QVERIFY(window->hasTopic(topic));
        QCOMPARE(shownTopic(window), topic);
    }

    void everyLinkInTheBookLeadsSomewhere() {
        HelpWindow* window = HelpWindow::showTopic(HelpWindow::Overview);
        const BookLinks links = readLinks(window->browser()->document());
        QVERIFY(links.hrefs.size() >= HelpWindow::topics().size() - 1); // the contents at least
        // Every link must be an in-page fragment. For example, "#Hlp_Rights" passes only if
        // mid(1), "Hlp_Rights", is an anchor. An external link fails with its href as the message.
        for (const QString& href : links.hrefs) {
            QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href));
            QVERIFY2(links.anchorPositions.contains(href.mid(1)), qPrintable(href));
        }
    }

    // The rows cover an absent name, an empty string and a name that differs only in case, so the
    // topic lookup is treated as case-sensitive.
    void unknownTopicShowsTheOverview_data() {
        QTest::addColumn<QString>("topic");
        QTest::newRow("unknown") << QStringLiteral("Hlp_NoSuchPage");
        QTest::newRow("empty") << QString();
        QTest::newRow("other case") << QStringLiteral("hlp_rights");
    }
    void unknownTopicShowsTheOverview() {
        QFETCH(QString, topic);
        HelpWindow* window = HelpWindow::showTopic(HelpWindow::Reports);
        // The window must be exposed for scrolling to take effect. Opening at Reports leaves the
        // scroll bar above zero, so a later return to the top proves the unknown topic moved it.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->browser()->verticalScrollBar()->value() > 0);
        QCOMPARE(HelpWindow::showTopic(topic), window);
        QCOMPARE(shownTopic(window), HelpWindow::Overview);
        QVERIFY(anchorIsAtTheTop(window, HelpWindow::Overview));
    }

    void topicIsScrolledToTheTop_data() {
        QTest::addColumn<QString>("topic");
        for (const QString& topic : {HelpWindow::Requests, HelpWindow::Toolbar, HelpWindow::Rights})
            QTest::newRow(qPrintable(topic)) << topic;
    }
    void topicIsScrolledToTheTop() {
        QFETCH(QString, topic);
        HelpWindow* window = HelpWindow::showTopic(HelpWindow::Overview);
        // Starting on the overview, the topic's heading must not already be at the top, or the
        // final check would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!anchorIsAtTheTop(window, topic));
        HelpWindow::showTopic(topic);
        QVERIFY(anchorIsAtTheTop(window, topic));
    }

    void backForwardAndHome() {
        // The history here is the overview the window opened with, then Courses, Rights, and the
        // overview added by Home. After Back and Forward, three Backs step to Rights, Courses and
        // the first overview, where Back is disabled.
        HelpWindow* window = HelpWindow::showTopic(HelpWindow::Courses);
        HelpWindow::showTopic(HelpWindow::Rights);
        QAction* back = action(window, "helpBackAction");
        QAction* forward = action(window, "helpForwardAction");
        QAction* home = action(window, "helpHomeAction");
        QVERIFY(back && forward && home);
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());

        back->trigger();
        QCOMPARE(shownTopic(window), HelpWindow::Courses);
        QVERIFY(forward->isEnabled());
        forward->trigger();
        QCOMPARE(shownTopic(window), HelpWindow::Rights);
        home->trigger();
        QCOMPARE(shownTopic(window), HelpWindow::Overview);
        back->trigger();
        back->trigger();
        back->trigger(); // the overview the window opened with is where Back stops
        QCOMPARE(shownTopic(window), HelpWindow::Overview);
        QVERIFY(!back->isEnabled());
    }

    void escapeClosesAndTheOwnerKeepsTheWindow() {
        QWidget owner;
        // Given an owner, the help window is parented to it yet stays a separate top-level window.
        HelpWindow* window = HelpWindow::showTopic(HelpWindow::Tasks, &owner);
        QCOMPARE(window->parentWidget(), &owner);
        QVERIFY(window->isWindow());
        // The window must be active so the synthesized key reaches the focused widget. Escape is
        // tried from the browser and again from the find box.
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->browser()->setFocus();
        QTest::keyClick(window->browser(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());

        QCOMPARE(HelpWindow::showTopic(HelpWindow::Calendar), window); // kept, not made anew
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->findBox()->setFocus();
        QTest::keyClick(window->findBox(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void windowWithoutOwnerIsFreedWhenClosed() {
        // A QPointer becomes null once its object is deleted. Here that shows the ownerless window
        // was freed by the deferred deletion, and a later call still builds a new window.
        QPointer<HelpWindow> window = HelpWindow::showTopic(HelpWindow::Overview);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(HelpWindow::showTopic(HelpWindow::Overview) != nullptr);
    }

    void findInPage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("phrase") << QStringLiteral("Access denied!") << true;
        QTest::newRow("other case") << QStringLiteral("create appointment") << true;
        QTest::newRow("absent") << QStringLiteral("xyzzy plugh") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void findInPage() {
        QFETCH(QString, text);
        QFETCH(bool, found);
        HelpWindow* window = HelpWindow::showTopic(HelpWindow::Overview);
        window->findBox()->setText(text);
        QCOMPARE(window->findNext(), found);
        if (!found)
            return;
        // The selection is compared in lower case, so a match whose case differs from the typed
        // text still passes.
        QCOMPARE(window->browser()->textCursor().selectedText().toLower(), text.toLower());
        // After the last match the search starts from the top again.
        const int first = window->browser()->textCursor().position();
        // Steps forward while each match lies after the first. The loop ends when the search wraps
        // to a position at or before the first, or finds nothing, and the wrap must land exactly
        // on the first match.
        while (window->findNext() && window->browser()->textCursor().position() > first) {
        }
        QCOMPARE(window->browser()->textCursor().position(), first);
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
