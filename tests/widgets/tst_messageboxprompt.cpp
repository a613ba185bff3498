// The program's answer to the data layer's text question: an input box the person types into.
#include "Modal.h"
#include "widgets/MessageBoxPrompt.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QtTest>

class TestMessageBoxPrompt : public QObject {
    Q_OBJECT
private slots:
    void askTextReturnsWhatWasTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QVariant>("answer"); // invalid: nothing
        QTest::newRow("typed and OK") << "dana@example.com" << true << QVariant("dana@example.com");
        QTest::newRow("nothing typed and OK") << "" << true << QVariant("");
        QTest::newRow("typed and Cancel") << "dana@example.com" << false << QVariant();
    }
    void askTextReturnsWhatWasTyped() {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QVariant, answer);
        MessageBoxPrompt prompt;
        QString question;
        const auto modal = whenModal<QInputDialog>([&](QInputDialog* dialog) {
            question = dialog->labelText();
            auto* edit = dialog->findChild<QLineEdit*>();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        const std::optional<QString> read = prompt.askText(QStringLiteral("Your e-mail address:"));
        QCOMPARE(question, QStringLiteral("Your e-mail address:"));
        QCOMPARE(read.has_value(), answer.isValid());
        if (read)
            QCOMPARE(*read, answer.toString());
    }
};

QTEST_MAIN(TestMessageBoxPrompt)
#include "tst_messageboxprompt.moc"
