#pragma once

#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolBar;

// The help book, shown in one window that every caller shares: asking for a topic while it is
// open raises it and scrolls to the topic instead of opening a second window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The anchors of the book the program opens.
    static inline const QString Overview = QStringLiteral("Hlp_Overview");
    static inline const QString Requests = QStringLiteral("Hlp_Requests");
    static inline const QString TrainingEvents = QStringLiteral("Hlp_TrainingEvents");
    static inline const QString Courses = QStringLiteral("Hlp_Courses");
    static inline const QString Quiz = QStringLiteral("Hlp_Quiz");
    static inline const QString Employee = QStringLiteral("Hlp_Employee");
    static inline const QString Descriptions = QStringLiteral("Hlp_Descriptions");
    static inline const QString Calendar = QStringLiteral("Hlp_Calendar");
    static inline const QString Tasks = QStringLiteral("Hlp_Tasks");
    static inline const QString Toolbar = QStringLiteral("Hlp_Toolbar");
    static inline const QString Rights = QStringLiteral("Hlp_Rights");
    static inline const QString Search = QStringLiteral("Hlp_Search");
    static inline const QString Reports = QStringLiteral("Hlp_Reports");
    static QStringList topics();

    static QUrl bookUrl() { return QUrl(QStringLiteral("qrc:/help/training-help.html")); }

    // Opens the shared window (owned by `parent` when it is created) or raises it, and shows
    // `topic`; a topic the book lacks shows the overview.
    static HelpWindow* showTopic(const QString& topic, QWidget* parent = nullptr);

    void goToTopic(const QString& topic);
    bool hasTopic(const QString& topic) const { return anchors_.contains(topic); }
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* findBox() const { return findBox_; }

    // Selects the next match of the find box's text, from the top again after the last one.
    bool findNext();

private:
    explicit HelpWindow(QWidget* parent);
    void collectAnchors();

    QTextBrowser* browser_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QSet<QString> anchors_;
};
