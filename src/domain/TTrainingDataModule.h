#pragma once

#include "domain/AccessRights.h"
#include "domain/WorkingQuery.h"
#include "engine/DataSet.h"
#include "engine/LookupTable.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <memory>
#include <vector>

class ChangeHistory;
class MsgLangRes;
class StatementQuery;
class UserPasswords;
class UserPrompt;
struct SignedInUser;

// The data layer: every data set the screens bind to, the read-only lookups behind their
// display columns, and the record rules that guard them. Created once after the login on
// its own connection and kept for the program's lifetime.
class TTrainingDataModule : public QObject {
    Q_OBJECT
public:
    // Record pages whose "?" and detail buttons follow the editing of their record.
    enum class Page { Requests, Events, Employees, Courses, Positions, Quiz };
    Q_ENUM(Page)

    TTrainingDataModule(const QSqlDatabase& db, const SqlDialect& dialect, const SignedInUser& user,
                        const MsgLangRes& messages, UserPrompt& prompt, QObject* parent = nullptr);
    // The module keeps the messages by reference: a temporary would be gone by the first rule.
    TTrainingDataModule(const QSqlDatabase&, const SqlDialect&, const SignedInUser&, MsgLangRes&&,
                        UserPrompt&, QObject* = nullptr) = delete;
    ~TTrainingDataModule() override;

    // Table data sets.
    DataSet* RequestTable;
    DataSet* EventTable;
    DataSet* EventTraineeTable;
    DataSet* EventResourceTable;
    DataSet* CourseTable;
    DataSet* CourseResourceTable;
    DataSet* ActionStepsTable;
    DataSet* ResourcesTable;
    DataSet* TrainingTypesTable;
    DataSet* EventTypesTable;
    DataSet* InstructorTable;
    DataSet* TrainingRequirementsTable;
    DataSet* QuizTable;
    DataSet* QuestionTable;
    DataSet* AnswersTable;
    DataSet* EmployeeTable;
    DataSet* EducationTable;
    DataSet* ExperienceTable;
    DataSet* EmployeePositionTable;
    DataSet* EmployeeFlexTable;
    DataSet* DepartmentTable;
    DataSet* PositionsTable;
    DataSet* EmployeeFlexibleFieldTable;
    DataSet* ClassroomTable;
    DataSet* AuthorityTable;
    DataSet* TMAuthorityDetailTable;

    // Read-only look-ups behind the display columns.
    LookupTable* EmployeeLookupTable;
    LookupTable* DepartmentLookupTable;
    LookupTable* PositionLookupTable;
    LookupTable* CourseLookupTable;
    LookupTable* TrainingTypeLookupTable;
    LookupTable* InstructorLookupTable;
    LookupTable* EventTypeLookupTable;
    LookupTable* ResourceLookupTable;

    // The working queries of the search pages, closed until their first search.
    WorkingQuery* RequestQuery;
    WorkingQuery* EventQuery;
    WorkingQuery* ScoreQuery;
    WorkingQuery* CourseQuery;
    WorkingQuery* EmployeeQuery;
    WorkingQuery* workingQuery(SearchStatements::Page page) const;
    // The working queries read on connections of their own, made by this factory.
    void setReadingConnections(const ConnectionFactory& connections);
    const ConnectionFactory& readingConnections() const { return readingConnections_; }

    const StatementQuery& statementQuery() const { return *statementQuery_; }
    UserPrompt& prompt() const { return prompt_; }
    const MsgLangRes& messages() const { return messages_; }
    const AccessRights& rights() const { return rights_; }
    // The change history every data set writes to, in the transaction of its change.
    ChangeHistory& changeHistory() const { return *changeHistory_; }
    const QString& userName() const { return userName_; }
    // New passwords for the rows of AuthorityTable.
    UserPasswords& userPasswords() const { return *userPasswords_; }
    const std::vector<DataSet*>& dataSets() const { return dataSets_; }
    DataSet* dataSet(const QString& name) const;
    QSqlDatabase database() const { return db_; }
    const SqlDialect& dialect() const { return dialect_; }

    // The caption that names a required column in the "required fields" message; the
    // record pages set their label texts here, English captions are the default.
    void setRequiredCaption(const QString& dataSetName, const QString& column, const QString& caption);
    QString requiredCaption(const QString& dataSetName, const QString& column) const;

    // Sets every Planned event whose scheduled start lies before `today` to Delayed, with
    // the texts of the current language. Errors are ignored: the program starts anyway.
    void markOverdueEventsDelayed(const QDate& today);

signals:
    void editingStarted(TTrainingDataModule::Page page);
    void editingEnded(TTrainingDataModule::Page page);

private:
    DataSet* makeDataSet(const QString& name, const QString& table);
    LookupTable* makeLookup(const QString& name, const QString& table, const QString& key,
                            const QStringList& columns);
    void buildDataSets();
    void linkDisplayColumns();
    void attachEditingNotifications();

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    const MsgLangRes& messages_;
    UserPrompt& prompt_;
    AccessRights rights_;
    std::unique_ptr<StatementQuery> statementQuery_; // not in this header: windows run no statements
    std::vector<DataSet*> dataSets_;
    std::vector<std::unique_ptr<LookupTable>> lookups_;
    std::unique_ptr<UserPasswords> userPasswords_;
    std::unique_ptr<ChangeHistory> changeHistory_;
    QString userName_;
    QMap<QString, QString> captions_; // "DataSet.Column" -> caption
    ConnectionFactory readingConnections_;
};
