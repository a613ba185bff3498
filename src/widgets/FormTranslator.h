#pragma once

#include <QString>
#include <QStringList>

class LanguageSession;
class QWidget;

// Puts a window's texts into the session's language: the window's caption and font, and for
// each element it owns, in order, its caption, the lines of its tab or item list, the column
// titles of a plain grid, a spin box's suffix and a box's placeholder. A text the forms file
// lacks stays as built in and is written into the file, so the file ends up holding every text
// of the window. The section is the window's class name; keys are the element's name and what
// the text is ("Post_Caption", "Pages_Tabs[2]", "Trainees_ColumnsCaption[0]"). Where two
// elements share a name, the names of their owners tell them apart ("RequestPage.Notes_Caption").
class FormTranslator {
public:
    struct Options {
        QStringList ignored;      // element names left as they are
        bool wrapWritten = false; // write built-in texts as "<text>"
    };

    FormTranslator(LanguageSession& session, QString section, Options options);
    FormTranslator(LanguageSession& session, QString section);

    void translate(QWidget* window);

    // An element whose text shows data or changes while the window is open: never translated.
    static void keepAsShown(QWidget* element);
    // An element whose inner parts take their texts another way: they are left alone.
    static void textsTheirOwnWay(QWidget* element);
    // True once translate() ran for the window.
    static bool isTranslated(const QWidget* window);
    // The section a window's texts are kept in: its "languageSection" property, else its class.
    static QString sectionOf(const QWidget* window);

private:
    template <class Set> void apply(const QString& key, const QString& builtIn, Set set);
    void translateElement(QWidget* element, const QString& name);
    void translateActions(QWidget* window);
    void translateFont(QWidget* window, const QString& name);

    LanguageSession& session_;
    QString section_;
    Options options_;
};
