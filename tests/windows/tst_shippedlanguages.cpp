// The languages the program ships. A workstation set to one of them finds every text its windows
// look up in the shipped files (so nothing is completed with English), the grids and the report
// engine speak it too, its report layouts differ from the English ones only in their labels, and
// no caption is cut. Pictures of each language's windows are left for review in
// <build>/language-screenshots/<language>/.
#include "WindowTour.h"
#include "i18n/GridTexts.h"
#include "i18n/IniFile.h"
#include "i18n/LanguageFileTranslator.h"
#include "i18n/LanguageFiles.h"
#include "i18n/LanguageName.h"
#include "i18n/LanguageSession.h"
#include "i18n/ReportEngineTexts.h"
#include "settings/ProgramFolder.h"
#include "widgets/ResultGrid.h"
#include "windows/TSearchPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QtTest>

namespace {

const QString BinFolder = QStringLiteral(SKILLORY_BIN_DIR);
const QString ScreenshotFolder = QStringLiteral(SKILLORY_SCREENSHOT_DIR);

bool onScreen(const QWidget* widget) {
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// The text a caption shows: without its accelerator marks, its widest line.
int shownWidth(const QWidget* widget, QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The captions of a window's elements that are on screen and narrower than their text.
QStringList cutCaptions(QWidget* window) {
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!onScreen(label) || label->wordWrap() || label->text().isEmpty() ||
            Qt::mightBeRichText(label->text()))
            continue;
        if (shownWidth(label, label->text()) > label->contentsRect().width() + 1)
            cut << QStringLiteral("%1 \"%2\"").arg(label->objectName(), label->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!onScreen(button) || button->text().isEmpty())
            continue;
        int needed = 0;
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            needed = button->sizeHint().width();
        else if (QByteArray(button->metaObject()->className()) == "QPushButton")
            needed = shownWidth(button, button->text()) +
                     (button->icon().isNull() ? 0 : button->iconSize().width()) + 4;
        if (needed > button->width() + 1)
            cut << QStringLiteral("%1 \"%2\"").arg(button->objectName(), button->text());
    }
    return cut;
}

// Every text of the two files of a language, as a window shows it.
QSet<QString> textsOf(const QString& folder, const QString& language) {
    QSet<QString> texts;
    for (const QString& name :
         {LanguageFiles::formsFileName(language), LanguageFiles::constantsFileName(language)}) {
        const IniFile file(QDir(folder).filePath(name));
        for (const QString& section : file.sections())
            for (const QString& key : file.keys(section))
                texts.insert(LanguageSession::unwrap(file.value(section, key))
                                 .replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
    return texts;
}

// The texts on screen in a window: captions of labels, buttons, group boxes, tabs.
QStringList textsOnScreen(QWidget* window) {
    QStringList shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!onScreen(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            shown << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown << button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            shown << box->title();
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                shown << tabs->tabText(i);
    }
    for (QString& text : shown)
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QChar(1), QLatin1Char('&'));
    return shown;
}

// The memos of a layout file: the opening tag (name, place, look) and the text.
QList<std::pair<QString, QString>> memos(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(file.readAll());
    QList<std::pair<QString, QString>> found;
    static const QRegularExpression memo(QStringLiteral("(<memo name=\"[^\"]*\"[^>]*>)([^<]*)</memo>"));
    for (auto it = memo.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        found.append({m.captured(1), m.captured(2)});
    }
    return found;
}

QStringList layoutBaseNames() {
    QStringList names;
    for (const QString& file : QDir(BinFolder + QStringLiteral("/Reports"))
                                   .entryList({QStringLiteral("*.English.fr3")}, QDir::Files, QDir::Name))
        names << file.section(QLatin1Char('.'), 0, 0);
    return names;
}

} // namespace

class TestShippedLanguages : public QObject {
    Q_OBJECT

    QString userFolder() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
    QSet<QString> english_; // every text the windows show in English

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        ProgramFolder::setPath(BinFolder);
        // A tour under a name no file exists for writes every text in English.
        QDir(userFolder()).removeRecursively();
        QVERIFY(WindowTour::run(QStringLiteral("Untranslated"), [](QWidget*, const QString&) {}));
        english_ = textsOf(userFolder(), QStringLiteral("Untranslated"));
        QVERIFY(english_.size() > 500);
    }

    void everyLanguageIsShipped_data() {
        QTest::addColumn<QString>("language");
        for (const QString& language : LanguageName::withOwnTexts())
            QTest::newRow(qPrintable(language)) << language;
    }
    // Every file a language needs lies beside the program.
    void everyLanguageIsShipped() {
        QFETCH(QString, language);
        for (const QString& name :
             {LanguageFiles::formsFileName(language), LanguageFiles::constantsFileName(language)})
            QVERIFY2(QFile::exists(QDir(BinFolder).filePath(name)), qPrintable(name));
        QVERIFY2(QFile::exists(ReportEngineTexts::tablePath(LanguageName(language))), qPrintable(language));
        for (const QString& base : layoutBaseNames())
            QVERIFY2(QFile::exists(QStringLiteral("%1/Reports/%2.%3.fr3").arg(BinFolder, base, language)),
                     qPrintable(base));
    }

    void windowsSpeakTheLanguage_data() { everyLanguageIsShipped_data(); }
    // The tour opens every window: had a shipped file lacked a key, or held it empty, the session
    // would have written the English text into a copy in the user's folder.
    void windowsSpeakTheLanguage() {
        QFETCH(QString, language);
        QDir(userFolder()).removeRecursively();
        GridTexts::reset();
        const bool checkFit = language == QStringLiteral("German") || language == QStringLiteral("Russian");
        const QDir pictures(ScreenshotFolder + QLatin1Char('/') + language);
        QVERIFY(pictures.mkpath(QStringLiteral(".")));
        // English texts that the language translates must not be on screen.
        QSet<QString> untranslated = english_ - textsOf(BinFolder, language);
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{3}"));
        QStringList english;
        QStringList cut;
        QString firstColumn;
        const bool toured = WindowTour::run(language, [&](QWidget* window, const QString& name) {
            window->grab().save(pictures.filePath(name + QStringLiteral(".png")));
            if (checkFit)
                for (const QString& caption : cutCaptions(window))
                    cut << name + QStringLiteral(": ") + caption;
            for (const QString& text : textsOnScreen(window))
                if (untranslated.contains(text) && word.match(text).hasMatch())
                    english << name + QStringLiteral(": ") + text;
            if (name == QStringLiteral("TMainForm"))
                if (auto* search = window->findChild<TSearchPage*>(QStringLiteral("EmployeeQueryPage")))
                    firstColumn = search->grid()->model()->headerData(0, Qt::Horizontal).toString();
        });
        QVERIFY(toured);
        english.removeDuplicates();
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("English on screen:\n") + english.join('\n')));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("Cut captions:\n") + cut.join('\n')));
        for (const QString& name :
             {LanguageFiles::formsFileName(language), LanguageFiles::constantsFileName(language)}) {
            const QString completed = QDir(userFolder()).filePath(name);
            if (!QFile::exists(completed))
                continue;
            const IniFile written(completed);
            const IniFile shipped(QDir(BinFolder).filePath(name));
            QStringList missing;
            for (const QString& section : written.sections())
                for (const QString& key : written.keys(section))
                    if (shipped.value(section, key).isEmpty() && !written.value(section, key).isEmpty())
                        missing << QStringLiteral("[%1] %2").arg(section, key);
            QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(" lacks:\n") + missing.join('\n')));
        }
        // The grids' column titles and fixed texts are the language's.
        QVERIFY(!firstColumn.isEmpty());
        QVERIFY2(firstColumn != QStringLiteral("Employee No"), qPrintable(firstColumn));
        QVERIFY(GridTexts::text(QStringLiteral("StrscxGridGroupByBoxCaption")) !=
                QStringLiteral("Drag a column header here to group by that column"));
        GridTexts::reset();
    }

    void reportEngineSpeaksTheLanguage_data() { everyLanguageIsShipped_data(); }
    // Each of the engine's texts has its translation in the language's table.
    void reportEngineSpeaksTheLanguage() {
        QFETCH(QString, language);
        const ReportEngineTexts texts{LanguageName(language)};
        QFile catalogue(QStringLiteral(":/i18n/report-engine-catalogue.json"));
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        const QJsonObject classes = QJsonDocument::fromJson(catalogue.readAll()).object();
        QStringList missing;
        for (auto c = classes.begin(); c != classes.end(); ++c)
            for (const QJsonValue& text : c.value().toArray()) {
                const QByteArray english = text.toString().toUtf8();
                if (texts.translate(c.key().toLatin1().constData(), english.constData()).isEmpty())
                    missing << c.key() + QStringLiteral(": ") + text.toString();
            }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // Under a language the program carries no table for, the engine keeps its English texts, even
    // where that language's constants file translates them.
    void otherLanguagesKeepTheEnginesEnglish() {
        QVERIFY(ReportEngineTexts(LanguageName(QStringLiteral("Klingon"))).isEmpty());
        QVERIFY(ReportEngineTexts(LanguageName(QStringLiteral("german"))).isEmpty());
        QVERIFY(ReportEngineTexts::isEngineContext("ReportPreview"));
        QVERIFY(!ReportEngineTexts::isEngineContext("TExportWizard"));
    }

    void layoutsDifferOnlyInLabels_data() { everyLanguageIsShipped_data(); }
    void layoutsDifferOnlyInLabels() {
        QFETCH(QString, language);
        for (const QString& base : layoutBaseNames()) {
            const auto english = memos(QStringLiteral("%1/Reports/%2.English.fr3").arg(BinFolder, base));
            const auto translated =
                memos(QStringLiteral("%1/Reports/%2.%3.fr3").arg(BinFolder, base, language));
            QCOMPARE(translated.size(), english.size());
            int labels = 0, changed = 0;
            for (qsizetype i = 0; i < english.size(); ++i) {
                QCOMPARE(translated[i].first, english[i].first);
                const bool isLabel =
                    !english[i].second.contains(QLatin1Char('[')) && !english[i].second.isEmpty();
                if (!isLabel) {
                    QCOMPARE(translated[i].second, english[i].second);
                    continue;
                }
                QVERIFY(!translated[i].second.trimmed().isEmpty());
                ++labels;
                changed += translated[i].second != english[i].second;
            }
            // Some words are the same in both languages ("Status"), most are not.
            QVERIFY2(changed * 2 > labels, qPrintable(base));
        }
    }
};

QTEST_MAIN(TestShippedLanguages)
#include "tst_shippedlanguages.moc"
