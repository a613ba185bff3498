// Translating a window's texts from the forms file: what each kind of element takes, the keys
// that tell same-named elements apart, what is left alone, and the file completed with every text.
#include "i18n/IniFile.h"
#include "i18n/LanguageSession.h"
#include "widgets/FormTranslator.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A small window with one element of each kind, two buttons of one name on two tabs, data
// in a combo box and a dialog of its own.
struct Window {
    // The top-level form. Its object name TSampleForm is both the forms file's section and the
    // prefix of the window's own keys.
    QDialog window;
    QLabel* label;
    QTabWidget* tabs;
    QPushButton* storeOnFirst;
    QPushButton* storeOnSecond;
    QComboBox* status;
    QComboBox* classrooms;
    QTableWidget* grid;
    QAction* refresh;
    QDialog* owned;

    // Both tab pages hold a button named StoreButton, so only the page name (FirstPage or
    // SecondPage) in front of the key tells the two apart.
    Window() {
        window.setObjectName(QStringLiteral("TSampleForm"));
        window.setWindowTitle(QStringLiteral("Sample"));
        auto* layout = new QVBoxLayout(&window);
        label = new QLabel(QStringLiteral("Course"));
        label->setObjectName(QStringLiteral("CourseLabel"));
        layout->addWidget(label);
        tabs = new QTabWidget;
        tabs->setObjectName(QStringLiteral("Pages"));
        for (const char* name : {"First", "Second"}) {
            auto* page = new QGroupBox(QString::fromLatin1(name));
            page->setObjectName(QLatin1String(name) + QStringLiteral("Page"));
            auto* button = new QPushButton(QStringLiteral("Store"), page);
            button->setObjectName(QStringLiteral("StoreButton"));
            tabs->addTab(page, QString::fromLatin1(name));
        }
        storeOnFirst = tabs->widget(0)->findChild<QPushButton*>();
        storeOnSecond = tabs->widget(1)->findChild<QPushButton*>();
        layout->addWidget(tabs);
        status = new QComboBox;
        status->setObjectName(QStringLiteral("StatusBox"));
        status->addItems({QStringLiteral("Planned"), QStringLiteral("Delayed")});
        layout->addWidget(status);
        classrooms = new QComboBox;
        classrooms->setObjectName(QStringLiteral("ClassroomBox"));
        classrooms->addItems({QStringLiteral("Room 1")});
        // Marks the classroom box as holding data, so its items are not treated as window texts.
        FormTranslator::keepAsShown(classrooms);
        layout->addWidget(classrooms);
        grid = new QTableWidget(0, 2);
        grid->setObjectName(QStringLiteral("TraineeGrid"));
        grid->setHorizontalHeaderLabels({QStringLiteral("Employee"), QStringLiteral("Score")});
        layout->addWidget(grid);
        auto* bar = new QToolBar;
        bar->setObjectName(QStringLiteral("Bar"));
        refresh = bar->addAction(QStringLiteral("Refresh"));
        refresh->setObjectName(QStringLiteral("RefreshAction"));
        refresh->setToolTip(QStringLiteral("Refresh (F5)"));
        layout->addWidget(bar);
        // A dialog parented to the window; the test checks that the window's translation pass
        // leaves it unchanged.
        owned = new QDialog(&window);
        owned->setWindowTitle(QStringLiteral("Owned"));
        auto* ownedLabel = new QLabel(QStringLiteral("Own text"), owned);
        ownedLabel->setObjectName(QStringLiteral("OwnLabel"));
    }
};

} // namespace

class TestFormTranslator : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // The shipped forms file is read from this folder.
    QString programFolder() const { return scratch_.filePath(QStringLiteral("program")); }
    // The completed forms file is saved into this folder.
    QString userFolder() const { return scratch_.filePath(QStringLiteral("user")); }
    // Writes the shipped German forms file. Each key is the element name, an underscore and the
    // property, with a zero-based [n] for an item; lines end in CRLF.
    void ship(const QByteArray& forms) const {
        QVERIFY(QDir().mkpath(programFolder()));
        QFile file(QDir(programFolder()).filePath(QStringLiteral("Training.Forms.German")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(forms);
    }
    IniFile written() const {
        return IniFile(QDir(userFolder()).filePath(QStringLiteral("Training.Forms.German")));
    }
    LanguageSession german() const {
        return LanguageSession(LanguageName(QStringLiteral("German")),
                               LanguageFiles(programFolder(), userFolder()));
    }

private slots:
    // Both folders are emptied before each test, so no shipped or saved file carries over from an
    // earlier one.
    void init() {
        QDir(programFolder()).removeRecursively();
        QDir(userFolder()).removeRecursively();
    }

    void everyKindOfElementTakesItsText() {
        // Only some texts are translated (tab 1, status item 1, column 1 and the second page's
        // button); the rest stay in English.
        ship("[TSampleForm]\r\n"
             "TSampleForm_Caption=Beispiel\r\n"
             "TSampleForm_FontSize=14\r\n"
             "CourseLabel_Caption=<Kurs>\r\n"
             "Pages_Tabs[1]=Zweite\r\n"
             "SecondPage.StoreButton_Caption=Speichern\r\n"
             "StatusBox_Items[1]=Verschoben\r\n"
             "ClassroomBox_Items[0]=Raum\r\n"
             "TraineeGrid_ColumnsCaption[1]=Punkte\r\n"
             "RefreshAction_Caption=Aktualisieren\r\n"
             "OwnLabel_Caption=Eigen\r\n");
        Window w;
        LanguageSession session = german();
        FormTranslator(session, QStringLiteral("TSampleForm")).translate(&w.window);
        // save writes the completed forms file into the user folder, which is read back below.
        QVERIFY(session.save());

        QCOMPARE(w.window.windowTitle(), QStringLiteral("Beispiel"));
        QCOMPARE(w.window.font().pointSize(), 14);
        // The shipped "<Kurs>" is shown as "Kurs", so the angle marks around a text are dropped
        // when it is read.
        QCOMPARE(w.label->text(), QStringLiteral("Kurs"));
        QCOMPARE(w.tabs->tabText(0), QStringLiteral("First"));
        QCOMPARE(w.tabs->tabText(1), QStringLiteral("Zweite"));
        QCOMPARE(w.storeOnFirst->text(), QStringLiteral("Store"));
        QCOMPARE(w.storeOnSecond->text(), QStringLiteral("Speichern"));
        QCOMPARE(w.status->itemText(1), QStringLiteral("Verschoben"));
        // The shipped "Raum" does not reach the box marked with keepAsShown.
        QCOMPARE(w.classrooms->itemText(0), QStringLiteral("Room 1")); // data, not a text of the window
        QCOMPARE(w.grid->horizontalHeaderItem(1)->text(), QStringLiteral("Punkte"));
        QCOMPARE(w.refresh->text(), QStringLiteral("Aktualisieren"));
        // The tooltip's "Refresh" is replaced by the action's translated caption, while "(F5)"
        // stays as it was.
        QCOMPARE(w.refresh->toolTip(), QStringLiteral("Aktualisieren (F5)"));
        // A dialog the window owns is a window of its own, translated when it is shown.
        QCOMPARE(w.owned->findChild<QLabel*>()->text(), QStringLiteral("Own text"));
        QVERIFY(FormTranslator::isTranslated(&w.window));

        // Untranslated texts are written back in English under their full keys: the first page's
        // prefixed button, tab and group box captions, list items, column captions and the font
        // charset.
        const IniFile file = written();
        const QString section = QStringLiteral("TSampleForm");
        for (const auto& [key, english] :
             std::vector<std::pair<QString, QString>>{{"FirstPage.StoreButton_Caption", "Store"},
                                                      {"Pages_Tabs[0]", "First"},
                                                      {"FirstPage_Caption", "First"},
                                                      {"StatusBox_Items[0]", "Planned"},
                                                      {"TraineeGrid_ColumnsCaption[0]", "Employee"},
                                                      {"TSampleForm_FontCharset", "1"}})
            QCOMPARE(file.value(section, key), english);
        // The kept box and the owned dialog's label must either be missing from the file or keep
        // their shipped text.
        QVERIFY(!file.hasKey(section, QStringLiteral("ClassroomBox_Items[0]")) ||
                file.value(section, QStringLiteral("ClassroomBox_Items[0]")) == QLatin1String("Raum"));
        QVERIFY(!file.hasKey(section, QStringLiteral("OwnLabel_Caption")) ||
                file.value(section, QStringLiteral("OwnLabel_Caption")) == QLatin1String("Eigen"));
        QVERIFY(file.value(section, QStringLiteral("TSampleForm_FontName")).size() > 0);
    }

    // The login window writes the texts still to be translated between "<" and ">", and leaves
    // the elements of its ignore list out.
    void writtenTextsCanBeMarkedAndElementsIgnored() {
        Window w;
        LanguageSession session = german();
        // The options are an ignore list holding CourseLabel and true, which writes untranslated
        // texts between "<" and ">".
        FormTranslator(session, QStringLiteral("TSampleForm"), {{QStringLiteral("CourseLabel")}, true})
            .translate(&w.window);
        QVERIFY(session.save());
        const IniFile file = written();
        // No file is shipped in this test, so Delayed has no translation and is written with the
        // marks around it.
        QCOMPARE(file.value(QStringLiteral("TSampleForm"), QStringLiteral("StatusBox_Items[1]")),
                 QStringLiteral("<Delayed>"));
        QVERIFY(!file.hasKey(QStringLiteral("TSampleForm"), QStringLiteral("CourseLabel_Caption")));
    }

    void englishChangesNothing() {
        Window w;
        LanguageSession english(LanguageName(QStringLiteral("English")),
                                LanguageFiles(programFolder(), userFolder()));
        // English needs no translation: the texts stay as they are and save creates no user
        // folder.
        FormTranslator(english, QStringLiteral("TSampleForm")).translate(&w.window);
        QVERIFY(english.save());
        QCOMPARE(w.label->text(), QStringLiteral("Course"));
        QVERIFY(!QDir(userFolder()).exists());
    }
};

QTEST_MAIN(TestFormTranslator)
#include "tst_formtranslator.moc"
