// The About window: its lines, their fonts, and that it goes away once closed.
#include "windows/TAboutBox.h"

#include "Modal.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <QtTest>
#include <functional>

// Each slot creates its own TAboutBox; tests that need real geometry or focus show it and wait for
// the window system first.
class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    // One row per label gives its object name, expected text, pixel size and whether it carries
    // the noTranslate property; the product line is 13 pixels and the rest 11, and only the web
    // and support address lines are marked noTranslate.
    void lines_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("noTranslate");
        QTest::newRow("product") << "ProductLabel"
                                 << "Zorvek Skillory" << 13 << false;
        QTest::newRow("version") << "VersionLabel"
                                 << "Version 3.5" << 11 << false;
        QTest::newRow("web") << "WebAddressLabel"
                             << "www.zorvek.example" << 11 << true;
        QTest::newRow("support") << "SupportAddressLabel"
                                 << "support@zorvek.example" << 11 << true;
        QTest::newRow("translator") << "TranslatorLabel"
                                    << "" << 11 << false;
    }
    void lines() {
        QFETCH(QString, objectName);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, noTranslate);
        TAboutBox box;
        auto* label = box.findChild<QLabel*>(objectName);
        QVERIFY(label);
        // Labels are children of the sunken panel, not of the dialog directly.
        QCOMPARE(label->parentWidget(), box.panel());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(QFontInfo(label->font()).pixelSize(), pixelSize); // whatever font stands in for Tahoma
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QCOMPARE(label->property("noTranslate").toBool(), noTranslate);
    }

    void layout() {
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.objectName(), QStringLiteral("TAboutBox"));
        QCOMPARE(box.panel()->frameShape(), QFrame::Panel);
        QCOMPARE(box.panel()->frameShadow(), QFrame::Sunken);
        QCOMPARE(box.minimumSize(), box.maximumSize());

        const QList<QLabel*> topToBottom = {box.productLabel(), box.versionLabel(), box.webLabel(),
                                            box.supportLabel(), box.translatorLabel()};
        // Each label must sit strictly lower than the one before it in this list.
        for (qsizetype i = 1; i < topToBottom.size(); ++i)
            QVERIFY(topToBottom[i]->y() > topToBottom[i - 1]->y());
        // The translator line is empty here but must still keep at least one text line of height.
        QVERIFY(box.translatorLabel()->height() >= box.translatorLabel()->fontMetrics().height());
        QVERIFY(box.okButton()->y() > box.panel()->geometry().bottom());
        // Every label and push button inside the box needs an object name.
        for (QWidget* widget : box.findChildren<QWidget*>())
            if (qobject_cast<QLabel*>(widget) || qobject_cast<QPushButton*>(widget))
                QVERIFY(!widget->objectName().isEmpty());
    }

    void centredOnItsOwner() {
        QMainWindow owner;
        owner.setGeometry(40, 30, 600, 450);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        TAboutBox box(&owner);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The owner is 600 by 450 at (40, 30); the two frame centres may differ by at most 2
        // pixels in x plus y, leaving room for rounding, and on failure the offset is printed.
        const QPoint offset = box.frameGeometry().center() - owner.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void okIsTheDefaultAndCloses_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("click") << false;
        QTest::newRow("enter") << true;
    }
    // Runs once with a mouse click and once with Return; the Return case passes only because OK is
    // the default button, and either way the dialog hides with Accepted.
    void okIsTheDefaultAndCloses() {
        QFETCH(bool, byKeyboard);
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(box.okButton()->text(), QStringLiteral("OK"));
        QVERIFY(box.okButton()->isDefault());
        if (byKeyboard)
            QTest::keyClick(&box, Qt::Key_Return);
        else
            QTest::mouseClick(box.okButton(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void showModalFreesTheBox() {
        QMainWindow owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPointer<TAboutBox> shown;
        bool wasModal = false;
        // The handler receives the shown box, keeps it in a QPointer, checks that it is modal and
        // parented to the owner, then clicks OK to end it.
        const auto modal1 = whenModal<TAboutBox>([&](TAboutBox* box) {
            shown = box;
            wasModal = box->isModal() && box->parentWidget() == &owner;
            box->okButton()->click();
        });
        TAboutBox::showModal(&owner);
        QVERIFY(wasModal);
        // A null QPointer after showModal returns means the box was deleted, and no TAboutBox is
        // left among the owner's children.
        QVERIFY(shown.isNull());
        QVERIFY(owner.findChildren<TAboutBox*>().isEmpty());
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
