// The data layer's messages and questions as message boxes, and its text question as an
// input box the person types into.
#include "Modal.h"
#include "widgets/MessageBoxPrompt.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

class TestMessageBoxPrompt : public QObject {
    Q_OBJECT
private slots:
    // Three rows: text typed and accepted, nothing typed but accepted, and text typed then
    // cancelled. An accepted empty entry must still count as an answer, unlike a cancel.
    void askTextReturnsWhatWasTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QVariant>("answer"); // invalid: nothing
        QTest::newRow("typed and OK") << "dana@example.com" << true << QVariant("dana@example.com");
        QTest::newRow("nothing typed and OK") << "" << true << QVariant("");
        QTest::newRow("typed and Cancel") << "dana@example.com" << false << QVariant();
    }
    // Drives the input dialog from the keyboard. The handler reads the label, types into the
    // dialog's line edit, then presses Return to accept or Escape to cancel.
    void askTextReturnsWhatWasTyped() {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QVariant, answer);
        MessageBoxPrompt prompt;
        QString question;
        // The handler receives the QInputDialog that askText opens. It keeps the label text so it
        // can be compared after askText returns.
        const auto modal = whenModal<QInputDialog>([&](QInputDialog* dialog) {
            question = dialog->labelText();
            auto* edit = dialog->findChild<QLineEdit*>();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        // askText stays in the dialog until the handler above closes it.
        const std::optional<QString> read = prompt.askText(QStringLiteral("Your e-mail address:"));
        QCOMPARE(question, QStringLiteral("Your e-mail address:"));
        // Escape must give no value. Return must give the typed text, even when that text is
        // empty.
        QCOMPARE(read.has_value(), answer.isValid());
        if (read)
            QCOMPARE(*read, answer.toString());
    }

    // Icon and button flags are stored as ints so they fit a test column. confirm expects Yes and
    // No OR-ed into one flag set.
    void eachKindHasItsIconAndButtons_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::newRow("message") << "message" << int(QMessageBox::NoIcon) << int(QMessageBox::Ok);
        QTest::newRow("warning") << "warning" << int(QMessageBox::Warning) << int(QMessageBox::Ok);
        QTest::newRow("confirm") << "confirm" << int(QMessageBox::Warning)
                                 << int(QMessageBox::Yes | QMessageBox::No);
    }
    void eachKindHasItsIconAndButtons() {
        QFETCH(QString, kind);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        MessageBoxPrompt prompt;
        QString text;
        int shownIcon = -1;
        int shownButtons = 0;
        // The handler records what the box shows. It then clicks Yes if the box has one (the
        // confirm case) and Ok otherwise, so every box closes with a positive answer.
        const auto modal = whenModal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            shownIcon = int(box->icon());
            shownButtons = int(box->standardButtons());
            box->button(box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok)
                ->click();
        });
        // Only confirm returns a value, and it must be true because the handler clicked Yes.
        if (kind == QLatin1String("message"))
            prompt.message(QStringLiteral("Access denied!"));
        else if (kind == QLatin1String("warning"))
            prompt.warning(QStringLiteral("Access denied!"));
        else
            QVERIFY(prompt.confirm(QStringLiteral("Access denied!")));
        QCOMPARE(text, QStringLiteral("Access denied!"));
        QCOMPARE(shownIcon, icon);
        // The flag sets are compared whole, so an extra button on any kind fails its row.
        QCOMPARE(shownButtons, buttons);
    }
};

QTEST_MAIN(TestMessageBoxPrompt)
#include "tst_messageboxprompt.moc"
