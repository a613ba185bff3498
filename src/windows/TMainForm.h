#pragma once

#include "domain/SearchStatements.h"
#include "domain/SignedInUser.h"
#include "domain/TTrainingDataModule.h"
#include "windows/TInfoReportHost.h"

#include <QMainWindow>
#include <QMap>
#include <memory>

class LanguageSession;
class QDockWidget;
class QTabWidget;
class Pickers;
class RecordPage;
class TEventPage;
class TUsersPage;

// The main window: one dock panel per screen, tabbed together, each holding its record
// page and search pages. It hides what the user's rights say "None" to, and asks before a
// typed change could be lost.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    enum class Panel { Requests, TrainingEvents, Courses, Quiz, Employee, Descriptions, Calendar, Tasks };

    // pickers: the lookups the pages use; the window makes its own when none is given.
    TMainForm(TTrainingDataModule* module, const SignedInUser& user, const MsgLangRes& messages,
              Pickers* pickers = nullptr, QWidget* parent = nullptr);
    ~TMainForm() override;

    QDockWidget* dock(Panel panel) const { return docks_.value(int(panel)); }
    // The page area of a panel; null when rights removed it.
    QTabWidget* pages(Panel panel) const { return pageAreas_.value(int(panel)); }
    RecordPage* recordPage(const QString& objectName) const;
    TUsersPage* usersPage() const;

    // The language setting, which picks the printed reports' templates ("English" by default).
    void setLanguage(const QString& language) { language_ = language; }
    // The run's language: when first shown, the window's texts take it, and so does the message
    // table (the one given to the constructor) that the whole program reads.
    void setLanguageSession(LanguageSession* session, MsgLangRes* messages);
    // The Print action of a record page: the report of the record on screen, in its preview.
    void printReport(ReportSources::Report report);
    // The import wizard on the employee table.
    void importEmployees();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanels();
    QDockWidget* addDock(Panel panel, const QString& name, const QString& caption, QWidget* content);
    QTabWidget* addPanel(Panel panel, const QString& name, const QString& caption);
    void addSearchPage(QTabWidget* area, SearchStatements::Page page, QWidget* recordPage);
    void addHistoryPage(QTabWidget* area);
    void connectPage(RecordPage* page);
    void connectPrint(RecordPage* page, ReportSources::Report report);
    void followEditing(TTrainingDataModule::Page page, bool editing);
    void FormCreate();
    void FormShow();
    void loadLanguage();
    void showTaskTotal(int total);
    bool settlePendingEdits();
    // The Calendar or Tasks panel: the administrator's page when one is placed, else the live panel.
    QWidget* panelContent(Panel panel, const QString& pageFile);
    // Brings the record page of a panel to the front (after its data set moved to a record).
    void showRecordPage(Panel panel);

    TTrainingDataModule* module_;
    std::unique_ptr<Pickers> ownPickers_;
    Pickers* pickers_;
    SignedInUser user_;
    const MsgLangRes& messages_;
    LanguageSession* languageSession_ = nullptr;
    MsgLangRes* translatedMessages_ = nullptr;
    QMap<int, QDockWidget*> docks_;
    QMap<int, QTabWidget*> pageAreas_;
    QMap<int, RecordPage*> editingPages_; // TTrainingDataModule::Page -> its record page
    QString language_ = QStringLiteral("English");
    bool shown_ = false;
    QString tasksCaption_;
};
