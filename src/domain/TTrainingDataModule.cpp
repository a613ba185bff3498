/*
 * Builds the data layer once: the five search working queries, every table data set with its
 * master links and sort orders, the lookups behind display columns, then the rule sets, and opens
 * the data sets, masters before details. Each lookup is connected to the dataWritten signal of
 * every data set on the same table, so a write through that data set invalidates it. Chosen record
 * data sets carry rules that emit editingStarted and editingEnded with their page. The module also
 * marks overdue events Delayed and keeps required-field captions under "DataSet.Column" keys.
 */
#include "domain/TTrainingDataModule.h"

#include "domain/BookingConflictRules.h"
#include "domain/CascadeRules.h"
#include "domain/ChangeHistory.h"
#include "domain/DefaultValuesRules.h"
#include "domain/RequiredColumnsRules.h"
#include "domain/RightsRules.h"
#include "domain/UserAdministrationRules.h"
#include "domain/UserPasswords.h"
#include "engine/DatabaseError.h"
#include "engine/StatementQuery.h"
#include "i18n/MsgLangRes.h"

#include <QDateTime>

namespace {
using Point = DataSet::RulePoint;
using Links = QList<QPair<QString, QString>>;

// Splits a space-separated Latin-1 list, dropping empty pieces: "A  B" gives {"A", "B"}.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

// The order of steps matters: data sets exist before the lookups connect to them and before
// display columns point at them, and every member is set before the rule sets, UserPasswords and
// the editing rules receive the module.
TTrainingDataModule::TTrainingDataModule(const QSqlDatabase& db, const SqlDialect& dialect,
                                         const SignedInUser& user, const MsgLangRes& messages,
                                         UserPrompt& prompt, QObject* parent)
    : QObject(parent), db_(db), dialect_(dialect), messages_(messages), prompt_(prompt),
      rights_(user, messages, prompt), statementQuery_(std::make_unique<StatementQuery>(db)),
      changeHistory_(std::make_unique<ChangeHistory>(db, dialect, user.UserName)), userName_(user.UserName) {
    setObjectName(QStringLiteral("TrainingDM"));
    using SearchStatements::Page;
    // The module is each query's Qt parent and deletes it.
    RequestQuery = new WorkingQuery(Page::Requests, this);
    EventQuery = new WorkingQuery(Page::Events, this);
    ScoreQuery = new WorkingQuery(Page::Scores, this);
    CourseQuery = new WorkingQuery(Page::Courses, this);
    EmployeeQuery = new WorkingQuery(Page::Employees, this);
    buildDataSets();
    linkDisplayColumns();
    RightsRules::attach(*this);
    RequiredColumnsRules::attach(*this);
    DefaultValuesRules::attach(*this);
    CascadeRules::attach(*this);
    UserAdministrationRules::attach(*this);
    BookingConflictRules::attach(*this);
    userPasswords_ = std::make_unique<UserPasswords>(*this);
    attachEditingNotifications();
    // Every data set, details included, gets the prompt and the change recorder before any of them
    // opens.
    for (DataSet* dataSet : dataSets_) {
        dataSet->setPrompt(&prompt_);
        dataSet->setChangeRecorder(changeHistory_.get());
    }
    // Masters first: a detail reads its rows from its master's current row.
    for (DataSet* dataSet : dataSets_)
        if (!dataSet->isDetail())
            dataSet->open();
    // A detail opens only after every master in dataSets_ has opened, whatever its position in the
    // list.
    for (DataSet* dataSet : dataSets_)
        if (dataSet->isDetail())
            dataSet->open();
}

// Defined here, where StatementQuery, ChangeHistory and UserPasswords are complete types, so their
// unique_ptr members can be destroyed; the header only declares them.
TTrainingDataModule::~TTrainingDataModule() = default;

// Walks the five queries and returns the first whose page() matches, or nullptr when none does.
WorkingQuery* TTrainingDataModule::workingQuery(SearchStatements::Page page) const {
    for (WorkingQuery* query : {RequestQuery, EventQuery, ScoreQuery, CourseQuery, EmployeeQuery})
        if (query->page() == page)
            return query;
    return nullptr;
}

// Keeps the factory for readingConnections() and hands it, with the backend of this module's
// dialect, to each of the five queries; a later call replaces it in all of them.
void TTrainingDataModule::setReadingConnections(const ConnectionFactory& connections) {
    readingConnections_ = connections;
    for (WorkingQuery* query : {RequestQuery, EventQuery, ScoreQuery, CourseQuery, EmployeeQuery})
        query->setConnections(connections, dialect_.backend());
}

// The module is the data set's Qt parent and deletes it; dataSets_ only lists it, in creation
// order, which is the order the constructor's loops set up and open data sets.
DataSet* TTrainingDataModule::makeDataSet(const QString& name, const QString& table) {
    auto* dataSet = new DataSet(name, TableCatalogue::get(table), db_, dialect_, this);
    dataSets_.push_back(dataSet);
    return dataSet;
}

// lookups_ owns the lookup, and the connections capture its raw pointer. Only data sets already in
// dataSets_ are connected, matched by catalogue table name: EmployeeLookupTable reads table
// Employee, so writes through EmployeeTable invalidate it.
LookupTable* TTrainingDataModule::makeLookup(const QString& name, const QString& table, const QString& key,
                                             const QStringList& columns) {
    lookups_.push_back(
        std::make_unique<LookupTable>(name, TableCatalogue::get(table), key, columns, db_, dialect_));
    LookupTable* lookup = lookups_.back().get();
    // What the program stores through a data set shows at once in every display column.
    for (DataSet* dataSet : dataSets_)
        if (dataSet->table().name == lookup->table().name)
            connect(dataSet, &DataSet::dataWritten, this, [lookup] { lookup->invalidate(); });
    return lookup;
}

// Linear search by name; the first match wins and an unknown name gives nullptr.
DataSet* TTrainingDataModule::dataSet(const QString& name) const {
    for (DataSet* dataSet : dataSets_)
        if (dataSet->name() == name)
            return dataSet;
    return nullptr;
}

// Each master is created before the detail that calls setMaster on it; a link list pairs column
// names, one pair per key column.
void TTrainingDataModule::buildDataSets() {
    RequestTable = makeDataSet(QStringLiteral("RequestTable"), QStringLiteral("TrainingRequest"));
    EventTable = makeDataSet(QStringLiteral("EventTable"), QStringLiteral("TrainingEvent"));
    EventTraineeTable =
        makeDataSet(QStringLiteral("EventTraineeTable"), QStringLiteral("TrainingEventTrainee"));
    EventTraineeTable->setMaster(EventTable, Links{{"EventNo", "EventNo"}});
    // Detail lists come in the order their pages show them: by the name beside the code.
    EventTraineeTable->setOrder({QStringLiteral("TraineeName"), QStringLiteral("Trainee")});
    EventResourceTable =
        makeDataSet(QStringLiteral("EventResourceTable"), QStringLiteral("TrainingEventResource"));
    EventResourceTable->setMaster(EventTable, Links{{"EventNo", "EventNo"}});
    EventResourceTable->setOrder({QStringLiteral("ResourceName"), QStringLiteral("ResourceCode")});

    CourseTable = makeDataSet(QStringLiteral("CourseTable"), QStringLiteral("TrainingCourse"));
    CourseResourceTable =
        makeDataSet(QStringLiteral("CourseResourceTable"), QStringLiteral("TrainingCourseResource"));
    // Only three columns are set here; resource name, unit cost and unit come as display columns
    // from the resource lookup.
    CourseResourceTable->setColumns(words("CourseCode ResourceCode Quantity"));
    CourseResourceTable->setMaster(CourseTable, Links{{"CourseCode", "CourseCode"}});
    ActionStepsTable =
        makeDataSet(QStringLiteral("ActionStepsTable"), QStringLiteral("TrainingCourseActionSteps"));
    ActionStepsTable->setMaster(CourseTable, Links{{"CourseCode", "CourseCode"}});

    ResourcesTable = makeDataSet(QStringLiteral("ResourcesTable"), QStringLiteral("TrainingResource"));
    TrainingTypesTable = makeDataSet(QStringLiteral("TrainingTypesTable"), QStringLiteral("TrainingType"));
    EventTypesTable = makeDataSet(QStringLiteral("EventTypesTable"), QStringLiteral("TrainingEventType"));
    InstructorTable = makeDataSet(QStringLiteral("InstructorTable"), QStringLiteral("TrainingInstructor"));

    QuizTable = makeDataSet(QStringLiteral("QuizTable"), QStringLiteral("TrainingQuiz"));
    QuestionTable = makeDataSet(QStringLiteral("QuestionTable"), QStringLiteral("TrainingQuestions"));
    QuestionTable->setMaster(QuizTable, Links{{"QuizID", "QuizID"}});
    AnswersTable = makeDataSet(QStringLiteral("AnswersTable"), QStringLiteral("TrainingAnswers"));
    // Answers follow a question through both key columns together, QuizID and QuestionID.
    AnswersTable->setMaster(QuestionTable, Links{{"QuizID", "QuizID"}, {"QuestionID", "QuestionID"}});

    EmployeeTable = makeDataSet(QStringLiteral("EmployeeTable"), QStringLiteral("Employee"));
    // Every catalogue column but the five named ones, in catalogue order: a column named Gender is
    // left out, FullName is kept.
    QStringList employeeColumns;
    for (const ColumnDef& c : EmployeeTable->table().columns)
        if (!words("WageType MaritalStatus Gender BloodType Hobbys").contains(c.name))
            employeeColumns << c.name;
    EmployeeTable->setColumns(employeeColumns);
    EducationTable = makeDataSet(QStringLiteral("EducationTable"), QStringLiteral("EmployeeEducation"));
    ExperienceTable = makeDataSet(QStringLiteral("ExperienceTable"), QStringLiteral("EmployeeExperiance"));
    EmployeePositionTable =
        makeDataSet(QStringLiteral("EmployeePositionTable"), QStringLiteral("EmployeePosition"));
    EmployeeFlexTable = makeDataSet(QStringLiteral("EmployeeFlexTable"), QStringLiteral("EmployeeFlexible"));
    // All four employee details follow the employee by the same EmployeeNo link.
    for (DataSet* detail : {EducationTable, ExperienceTable, EmployeePositionTable, EmployeeFlexTable})
        detail->setMaster(EmployeeTable, Links{{"EmployeeNo", "EmployeeNo"}});
    EmployeePositionTable->setOrder({QStringLiteral("StartDate")},
                                    Qt::DescendingOrder); // the current position first

    DepartmentTable = makeDataSet(QStringLiteral("DepartmentTable"), QStringLiteral("Department"));
    PositionsTable = makeDataSet(QStringLiteral("PositionsTable"), QStringLiteral("EmployeePositionTree"));
    TrainingRequirementsTable = makeDataSet(QStringLiteral("TrainingRequirementsTable"),
                                            QStringLiteral("TrainingPositionTrainingRequirements"));
    // Requirements follow the position tree row by its ID.
    TrainingRequirementsTable->setMaster(PositionsTable, Links{{"ID", "ID"}});
    TrainingRequirementsTable->setOrder({QStringLiteral("CourseName"), QStringLiteral("CourseCode")});
    EmployeeFlexibleFieldTable = makeDataSet(QStringLiteral("EmployeeFlexibleFieldTable"),
                                             QStringLiteral("EmployeeFlexibleFieldLabel"));
    ClassroomTable = makeDataSet(QStringLiteral("ClassroomTable"), QStringLiteral("TrainingClndResources"));

    AuthorityTable = makeDataSet(QStringLiteral("AuthorityTable"), QStringLiteral("User"));
    TMAuthorityDetailTable =
        makeDataSet(QStringLiteral("TMAuthorityDetailTable"), QStringLiteral("TrainingAuthority"));
    // Three columns only, with UserName as the link to the user row.
    TMAuthorityDetailTable->setColumns(words("UserName ScreenName Authority"));
    TMAuthorityDetailTable->setMaster(AuthorityTable, Links{{"UserName", "UserName"}});
    // The order the login reads them in: of two rows for one screen, the lower one counts.
    TMAuthorityDetailTable->setOrder(words("ScreenName Authority"));
}

// Lookups are made after every data set exists, so makeLookup finds the data sets on their tables;
// then the table below gives each data set its display columns.
void TTrainingDataModule::linkDisplayColumns() {
    EmployeeLookupTable = makeLookup(QStringLiteral("EmployeeLookupTable"), QStringLiteral("Employee"),
                                     QStringLiteral("EmployeeNo"),
                                     words("EmployeeNo FullName CurrentPositionID DepartmentCode EMail"));
    DepartmentLookupTable = makeLookup(QStringLiteral("DepartmentLookupTable"), QStringLiteral("Department"),
                                       QStringLiteral("DepartmentNo"), words("DepartmentNo DepartmentName"));
    PositionLookupTable =
        makeLookup(QStringLiteral("PositionLookupTable"), QStringLiteral("EmployeePositionTree"),
                   QStringLiteral("ID"), words("ID UpperID PositionCode PositionName"));
    CourseLookupTable =
        makeLookup(QStringLiteral("CourseLookupTable"), QStringLiteral("TrainingCourse"),
                   QStringLiteral("CourseCode"), words("CourseCode CourseName CourseTypeCode"));
    TrainingTypeLookupTable =
        makeLookup(QStringLiteral("TrainingTypeLookupTable"), QStringLiteral("TrainingType"),
                   QStringLiteral("TypeCode"), words("TypeCode TypeDescription"));
    InstructorLookupTable =
        makeLookup(QStringLiteral("InstructorLookupTable"), QStringLiteral("TrainingInstructor"),
                   QStringLiteral("InstructorCode"), words("InstructorCode InstructorName"));
    EventTypeLookupTable =
        makeLookup(QStringLiteral("EventTypeLookupTable"), QStringLiteral("TrainingEventType"),
                   QStringLiteral("TypeCode"), words("TypeCode TypeDescription"));
    ResourceLookupTable =
        makeLookup(QStringLiteral("ResourceLookupTable"), QStringLiteral("TrainingResource"),
                   QStringLiteral("ResourceCode"), words("ResourceCode ResourceName Cost Unit"));

    // One display column: the data set it belongs to, its name, the data set column in code, the
    // lookup, the lookup column shown, and a width. Every result column is among its lookup's
    // listed columns, e.g. EMail in the Employee lookup's five, and one code column can feed
    // several displays, as Trainee feeds TraineeName and EMail.
    struct Display {
        DataSet* dataSet;
        const char* name;
        const char* code;
        LookupTable* lookup;
        const char* result;
        int width;
    };
    const Display displays[] = {
        {RequestTable, "EmployeeName", "EmployeeNo", EmployeeLookupTable, "FullName", 80},
        {RequestTable, "CourseName", "CourseCode", CourseLookupTable, "CourseName", 100},
        {RequestTable, "InstructorName", "Instructor", InstructorLookupTable, "InstructorName", 80},
        {RequestTable, "TrainingTypeName", "TrainingTypeCode", TrainingTypeLookupTable, "TypeDescription",
         80},
        {EventTable, "EventTypeName", "EventTypeCode", EventTypeLookupTable, "TypeDescription", 50},
        {EventTable, "CourseName", "CourseCode", CourseLookupTable, "CourseName", 80},
        {EventTable, "InstructorName", "InstructorCode", InstructorLookupTable, "InstructorName", 80},
        {EventTraineeTable, "TraineeName", "Trainee", EmployeeLookupTable, "FullName", 80},
        {EventTraineeTable, "DepartmentName", "DepartmentCode", DepartmentLookupTable, "DepartmentName", 80},
        {EventTraineeTable, "PositionName", "PositionID", PositionLookupTable, "PositionName", 80},
        {EventTraineeTable, "EMail", "Trainee", EmployeeLookupTable, "EMail", 100},
        {EventResourceTable, "ResourceName", "ResourceCode", ResourceLookupTable, "ResourceName", 100},
        {EventResourceTable, "Unit", "ResourceCode", ResourceLookupTable, "Unit", 10},
        {CourseTable, "CourseTypeDescription", "CourseTypeCode", TrainingTypeLookupTable, "TypeDescription",
         50},
        {CourseResourceTable, "ResourceName", "ResourceCode", ResourceLookupTable, "ResourceName", 100},
        {CourseResourceTable, "UnitCost", "ResourceCode", ResourceLookupTable, "Cost", 0},
        {CourseResourceTable, "Unit", "ResourceCode", ResourceLookupTable, "Unit", 10},
        {TrainingRequirementsTable, "CourseName", "CourseCode", CourseLookupTable, "CourseName", 100},
        {EmployeeTable, "CurrentPositionName", "CurrentPositionID", PositionLookupTable, "PositionName", 80},
        {EmployeeTable, "DepartmentName", "DepartmentCode", DepartmentLookupTable, "DepartmentName", 80},
        {PositionsTable, "UpperPositionName", "UpperID", PositionLookupTable, "PositionName", 80},
        {EmployeePositionTable, "PositionName", "PositionID", PositionLookupTable, "PositionName", 80},
    };
    for (const Display& d : displays)
        d.dataSet->addDisplayColumn({QString::fromLatin1(d.name), QString::fromLatin1(d.code), d.lookup,
                                     QString::fromLatin1(d.result), d.width});
}

// Page here is this class's own enum, not the search pages'. Inserting or editing emits
// editingStarted, posting or cancelling emits editingEnded; PositionsTable and
// TrainingRequirementsTable both report Positions, so editing either one follows that page.
void TTrainingDataModule::attachEditingNotifications() {
    const std::pair<DataSet*, Page> drivers[] = {
        {RequestTable, Page::Requests},    {EventTable, Page::Events},
        {EmployeeTable, Page::Employees},  {CourseTable, Page::Courses},
        {PositionsTable, Page::Positions}, {TrainingRequirementsTable, Page::Positions},
        {QuizTable, Page::Quiz},
    };
    for (const auto& [dataSet, page] : drivers) {
        // A lambda cannot capture a structured binding before C++20, hence this copy.
        const Page p = page;
        dataSet->addRule(Point::AfterInsert, [this, p](DataSet&) { emit editingStarted(p); });
        dataSet->addRule(Point::AfterEdit, [this, p](DataSet&) { emit editingStarted(p); });
        dataSet->addRule(Point::AfterPost, [this, p](DataSet&) { emit editingEnded(p); });
        dataSet->addRule(Point::AfterCancel, [this, p](DataSet&) { emit editingEnded(p); });
    }
}

// One UPDATE with three bound values, in order: the Delayed text, midnight of today, the Planned
// text. An event starting late yesterday becomes Delayed; one starting at 09:00 today stays
// Planned, because it is not before 00:00 today.
void TTrainingDataModule::markOverdueEventsDelayed(const QDate& today) {
    // Only DatabaseError is swallowed; any other exception leaves the method.
    try {
        const int changed = statementQuery_->exec(
            QStringLiteral("UPDATE dbo.TrainingEvent SET Status = ? WHERE ScheduledStartDate < ? "
                           "AND Status = ?"),
            {messages_.text(QStringLiteral("StrDelayed")), QDateTime(today, QTime(0, 0)),
             messages_.text(QStringLiteral("StrPlanned"))});
        // Refreshed whatever the count: the UPDATE ran through statementQuery_, not through the
        // data set.
        EventTable->refresh();
        if (changed > 0)
            emit EventTable->dataWritten(); // what follows the events (tasks, calendar) reads them again
    } catch (const DatabaseError&) {
        // The window opens normally whatever the database said.
    }
}

// Keyed "DataSet.Column", e.g. "RequestTable.EmployeeNo"; setting one again replaces the earlier
// caption.
void TTrainingDataModule::setRequiredCaption(const QString& dataSetName, const QString& column,
                                             const QString& caption) {
    captions_.insert(dataSetName + QLatin1Char('.') + column, caption);
}

// Falls back to the column name itself when no caption was set for that pair.
QString TTrainingDataModule::requiredCaption(const QString& dataSetName, const QString& column) const {
    return captions_.value(dataSetName + QLatin1Char('.') + column, column);
}
