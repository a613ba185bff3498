/*
 * Builds the training data module. It creates every named data set over its catalogue table, links
 * details to their masters, and adds lookup tables that feed display columns. It then attaches the
 * rules for rights, required columns, defaults, cascading deletes, editing notifications and user
 * administration. A rule stops an action by warning through the prompt and throwing Abort. Direct
 * statements all run through the shared deleteQuery_, so they use the module's connection and
 * dialect.
 */
#include "TTrainingDataModule.h"

#include "Abort.h"
#include "ColumnValues.h"
#include "UserPrompt.h"
#include "ValueError.h"
#include "access/ScreenKeys.h"
#include "i18n/MsgLangRes.h"

#include <QDateTime>

namespace {
using Point = DataSet::RulePoint;
using Links = QList<QPair<QString, QString>>;

// Splits a space-separated Latin-1 list into names. For example, "CourseCode ResourceCode
// Quantity" gives three names, and extra spaces produce no empty names.
QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }
} // namespace

TTrainingDataModule::TTrainingDataModule(const QSqlDatabase& db, const SqlDialect& dialect, const SignedInUser& user,
                                         const MsgLangRes& messages, UserPrompt& prompt, QObject* parent)
    : QObject(parent), db_(db), dialect_(dialect), messages_(messages), prompt_(prompt),
      rights_(user, messages, prompt), deleteQuery_(db) {
    setObjectName(QStringLiteral("TrainingDM"));
    // The order matters. buildDataSets must set the data-set pointers that every later step uses,
    // and makeLookup connects only to data sets that already exist in dataSets_.
    buildDataSets();
    linkDisplayColumns();
    attachRightsRules();
    attachRequiredColumnsRules();
    attachDefaults();
    attachEmployeeDetailRule();
    attachCascades();
    attachEditingNotifications();
    attachUserAdministration();
    // Each data set gets the prompt before any of them opens, so rules that fire while opening can
    // already warn.
    for (DataSet* dataSet : dataSets_)
        dataSet->setPrompt(&prompt_);
    // Masters first: a detail reads its rows from its master's current row.
    for (DataSet* dataSet : dataSets_)
        if (!dataSet->isDetail())
            dataSet->open();
    for (DataSet* dataSet : dataSets_)
        if (dataSet->isDetail())
            dataSet->open();
}

TTrainingDataModule::~TTrainingDataModule() = default;

// Registering the data set in dataSets_ is what lets dataSet(name), the prompt loop, the opening
// loops and makeLookup reach it.
DataSet* TTrainingDataModule::makeDataSet(const QString& name, const QString& table) {
    auto* dataSet = new DataSet(name, TableCatalogue::get(table), db_, dialect_, this);
    dataSets_.push_back(dataSet);
    return dataSet;
}

// The module owns each lookup through lookups_. The lookup is emptied whenever a data set over the
// same table writes, so its display columns show fresh values.
LookupTable* TTrainingDataModule::makeLookup(const QString& name, const QString& table, const QString& key,
                                             const QStringList& columns) {
    lookups_.push_back(std::make_unique<LookupTable>(name, TableCatalogue::get(table), key, columns, db_, dialect_));
    LookupTable* lookup = lookups_.back().get();
    // What the program stores through a data set shows at once in every display column.
    for (DataSet* dataSet : dataSets_)
        if (dataSet->table().name == lookup->table().name)
            connect(dataSet, &DataSet::dataWritten, this, [lookup] { lookup->invalidate(); });
    return lookup;
}

// A linear search by name that returns the first match, or nullptr when no data set has that name.
DataSet* TTrainingDataModule::dataSet(const QString& name) const {
    for (DataSet* dataSet : dataSets_)
        if (dataSet->name() == name)
            return dataSet;
    return nullptr;
}

void TTrainingDataModule::buildDataSets() {
    RequestTable = makeDataSet(QStringLiteral("RequestTable"), QStringLiteral("TrainingRequest"));
    EventTable = makeDataSet(QStringLiteral("EventTable"), QStringLiteral("TrainingEvent"));
    EventTraineeTable = makeDataSet(QStringLiteral("EventTraineeTable"), QStringLiteral("TrainingEventTrainee"));
    // Each Links pair names a detail column and the master column it must equal. Here a trainee
    // row belongs to the event whose EventNo matches.
    EventTraineeTable->setMaster(EventTable, Links{{"EventNo", "EventNo"}});
    EventTraineeTable->setOrder({QStringLiteral("Trainee")});
    EventResourceTable = makeDataSet(QStringLiteral("EventResourceTable"), QStringLiteral("TrainingEventResource"));
    EventResourceTable->setMaster(EventTable, Links{{"EventNo", "EventNo"}});
    EventResourceTable->setOrder({QStringLiteral("ResourceCode")});

    CourseTable = makeDataSet(QStringLiteral("CourseTable"), QStringLiteral("TrainingCourse"));
    CourseResourceTable = makeDataSet(QStringLiteral("CourseResourceTable"), QStringLiteral("TrainingCourseResource"));
    // Only these three columns are used, not every column of the catalogue table.
    CourseResourceTable->setColumns(words("CourseCode ResourceCode Quantity"));
    CourseResourceTable->setMaster(CourseTable, Links{{"CourseCode", "CourseCode"}});
    ActionStepsTable = makeDataSet(QStringLiteral("ActionStepsTable"), QStringLiteral("TrainingCourseActionSteps"));
    ActionStepsTable->setMaster(CourseTable, Links{{"CourseCode", "CourseCode"}});

    ResourcesTable = makeDataSet(QStringLiteral("ResourcesTable"), QStringLiteral("TrainingResource"));
    TrainingTypesTable = makeDataSet(QStringLiteral("TrainingTypesTable"), QStringLiteral("TrainingType"));
    EventTypesTable = makeDataSet(QStringLiteral("EventTypesTable"), QStringLiteral("TrainingEventType"));
    InstructorTable = makeDataSet(QStringLiteral("InstructorTable"), QStringLiteral("TrainingInstructor"));

    QuizTable = makeDataSet(QStringLiteral("QuizTable"), QStringLiteral("TrainingQuiz"));
    QuestionTable = makeDataSet(QStringLiteral("QuestionTable"), QStringLiteral("TrainingQuestions"));
    QuestionTable->setMaster(QuizTable, Links{{"QuizID", "QuizID"}});
    AnswersTable = makeDataSet(QStringLiteral("AnswersTable"), QStringLiteral("TrainingAnswers"));
    // An answer needs two matching columns, because a QuestionID is unique only within its quiz.
    AnswersTable->setMaster(QuestionTable, Links{{"QuizID", "QuizID"}, {"QuestionID", "QuestionID"}});

    EmployeeTable = makeDataSet(QStringLiteral("EmployeeTable"), QStringLiteral("Employee"));
    // Employee rows use every catalogue column except the five named in the list.
    QStringList employeeColumns;
    for (const ColumnDef& c : EmployeeTable->table().columns)
        if (!words("WageType MaritalStatus Gender BloodType Hobbys").contains(c.name))
            employeeColumns << c.name;
    EmployeeTable->setColumns(employeeColumns);
    EducationTable = makeDataSet(QStringLiteral("EducationTable"), QStringLiteral("EmployeeEducation"));
    ExperienceTable = makeDataSet(QStringLiteral("ExperienceTable"), QStringLiteral("EmployeeExperiance"));
    EmployeePositionTable = makeDataSet(QStringLiteral("EmployeePositionTable"), QStringLiteral("EmployeePosition"));
    EmployeeFlexTable = makeDataSet(QStringLiteral("EmployeeFlexTable"), QStringLiteral("EmployeeFlexible"));
    for (DataSet* detail : {EducationTable, ExperienceTable, EmployeePositionTable, EmployeeFlexTable})
        detail->setMaster(EmployeeTable, Links{{"EmployeeNo", "EmployeeNo"}});

    DepartmentTable = makeDataSet(QStringLiteral("DepartmentTable"), QStringLiteral("Department"));
    PositionsTable = makeDataSet(QStringLiteral("PositionsTable"), QStringLiteral("EmployeePositionTree"));
    TrainingRequirementsTable =
        makeDataSet(QStringLiteral("TrainingRequirementsTable"), QStringLiteral("TrainingPositionTrainingRequirements"));
    // A position's training requirements share its ID column.
    TrainingRequirementsTable->setMaster(PositionsTable, Links{{"ID", "ID"}});
    EmployeeFlexibleFieldTable =
        makeDataSet(QStringLiteral("EmployeeFlexibleFieldTable"), QStringLiteral("EmployeeFlexibleFieldLabel"));
    ClassroomTable = makeDataSet(QStringLiteral("ClassroomTable"), QStringLiteral("TrainingClndResources"));

    AuthorityTable = makeDataSet(QStringLiteral("AuthorityTable"), QStringLiteral("User"));
    TMAuthorityDetailTable = makeDataSet(QStringLiteral("TMAuthorityDetailTable"), QStringLiteral("TrainingAuthority"));
    // The detail rows keep only the user name, the screen and the authority level, and they are
    // tied to the user by UserName.
    TMAuthorityDetailTable->setColumns(words("UserName ScreenName Authority"));
    TMAuthorityDetailTable->setMaster(AuthorityTable, Links{{"UserName", "UserName"}});

    // Columns a post refuses to leave empty, named by the data layer's own message.
    EducationTable->setRequired({QStringLiteral("Date1")});
    ExperienceTable->setRequired({QStringLiteral("Date1")});
    EmployeePositionTable->setRequired({QStringLiteral("StartDate")});
    DepartmentTable->setRequired({QStringLiteral("DepartmentNo")});
    ActionStepsTable->setRequired(words("CourseCode No"));
    QuizTable->setRequired(words("QuizID QuizName Active"));
    QuestionTable->setRequired(words("QuizID QuestionID Question"));
    AnswersTable->setRequired(words("QuizID QuestionID AnswerID Answer AnswerTrueFalse Point"));
}

void TTrainingDataModule::linkDisplayColumns() {
    EmployeeLookupTable = makeLookup(QStringLiteral("EmployeeLookupTable"), QStringLiteral("Employee"),
                                     QStringLiteral("EmployeeNo"),
                                     words("EmployeeNo FullName CurrentPositionID DepartmentCode EMail"));
    DepartmentLookupTable = makeLookup(QStringLiteral("DepartmentLookupTable"), QStringLiteral("Department"),
                                       QStringLiteral("DepartmentNo"), words("DepartmentNo DepartmentName"));
    PositionLookupTable = makeLookup(QStringLiteral("PositionLookupTable"), QStringLiteral("EmployeePositionTree"),
                                     QStringLiteral("ID"), words("ID UpperID PositionCode PositionName"));
    CourseLookupTable = makeLookup(QStringLiteral("CourseLookupTable"), QStringLiteral("TrainingCourse"),
                                   QStringLiteral("CourseCode"), words("CourseCode CourseName CourseTypeCode"));
    TrainingTypeLookupTable = makeLookup(QStringLiteral("TrainingTypeLookupTable"), QStringLiteral("TrainingType"),
                                         QStringLiteral("TypeCode"), words("TypeCode TypeDescription"));
    InstructorLookupTable = makeLookup(QStringLiteral("InstructorLookupTable"), QStringLiteral("TrainingInstructor"),
                                       QStringLiteral("InstructorCode"), words("InstructorCode InstructorName"));
    EventTypeLookupTable = makeLookup(QStringLiteral("EventTypeLookupTable"), QStringLiteral("TrainingEventType"),
                                      QStringLiteral("TypeCode"), words("TypeCode TypeDescription"));
    ResourceLookupTable = makeLookup(QStringLiteral("ResourceLookupTable"), QStringLiteral("TrainingResource"),
                                     QStringLiteral("ResourceCode"), words("ResourceCode ResourceName Cost Unit"));

    // Describes one display column. name is the column shown in dataSet, code is dataSet's column
    // whose value is looked up by the lookup's key, result is the lookup column shown, and width
    // is the display width.
    struct Display {
        DataSet* dataSet;
        const char* name;
        const char* code;
        LookupTable* lookup;
        const char* result;
        int width;
    };
    // For example, in the first row a request's EmployeeNo is looked up in EmployeeLookupTable by
    // its EmployeeNo key, and that employee's FullName is shown as EmployeeName.
    const Display displays[] = {
        {RequestTable, "EmployeeName", "EmployeeNo", EmployeeLookupTable, "FullName", 80},
        {RequestTable, "CourseName", "CourseCode", CourseLookupTable, "CourseName", 100},
        {RequestTable, "InstructorName", "Instructor", InstructorLookupTable, "InstructorName", 80},
        {RequestTable, "TrainingTypeName", "TrainingTypeCode", TrainingTypeLookupTable, "TypeDescription", 80},
        {EventTable, "EventTypeName", "EventTypeCode", EventTypeLookupTable, "TypeDescription", 50},
        {EventTable, "CourseName", "CourseCode", CourseLookupTable, "CourseName", 80},
        {EventTable, "InstructorName", "InstructorCode", InstructorLookupTable, "InstructorName", 80},
        {EventTraineeTable, "TraineeName", "Trainee", EmployeeLookupTable, "FullName", 80},
        {EventTraineeTable, "DepartmentName", "DepartmentCode", DepartmentLookupTable, "DepartmentName", 80},
        {EventTraineeTable, "PositionName", "PositionID", PositionLookupTable, "PositionName", 80},
        {EventTraineeTable, "EMail", "Trainee", EmployeeLookupTable, "EMail", 100},
        {EventResourceTable, "ResourceName", "ResourceCode", ResourceLookupTable, "ResourceName", 100},
        {EventResourceTable, "Unit", "ResourceCode", ResourceLookupTable, "Unit", 10},
        {CourseTable, "CourseTypeDescription", "CourseTypeCode", TrainingTypeLookupTable, "TypeDescription", 50},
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

// Each guarded data set checks the signed-in user's rights for its screen key before editing and
// before deleting. It also checks before inserting, unless it is one of the four employee details.
void TTrainingDataModule::attachRightsRules() {
    const std::pair<DataSet*, QString> guarded[] = {
        {RequestTable, ScreenKeys::TrainingRequests},   {EventTable, ScreenKeys::TrainingEvents},
        {EventTraineeTable, ScreenKeys::TrainingEvents}, {EventResourceTable, ScreenKeys::TrainingEvents},
        {CourseTable, ScreenKeys::Courses},             {CourseResourceTable, ScreenKeys::Courses},
        {ActionStepsTable, ScreenKeys::Courses},        {EmployeeTable, ScreenKeys::Employee},
        {EducationTable, ScreenKeys::Employee},         {ExperienceTable, ScreenKeys::Employee},
        {EmployeePositionTable, ScreenKeys::Employee},  {EmployeeFlexTable, ScreenKeys::Employee},
        {PositionsTable, ScreenKeys::Descriptions},     {TrainingRequirementsTable, ScreenKeys::Descriptions},
        {ResourcesTable, ScreenKeys::Descriptions},     {TrainingTypesTable, ScreenKeys::Descriptions},
        {EventTypesTable, ScreenKeys::Descriptions},    {InstructorTable, ScreenKeys::Descriptions},
        {DepartmentTable, ScreenKeys::Descriptions},    {ClassroomTable, ScreenKeys::Descriptions},
        {QuizTable, ScreenKeys::Quiz},                  {QuestionTable, ScreenKeys::Quiz},
        {AnswersTable, ScreenKeys::Quiz},
    };
    const auto employeeDetails = {EducationTable, ExperienceTable, EmployeePositionTable, EmployeeFlexTable};
    for (const auto& [dataSet, screenKey] : guarded) {
        // The key is copied into a named local so that each lambda captures its own QString by
        // value.
        const QString key = screenKey;
        // The employee details test their insert right in their own rule (below).
        if (std::find(employeeDetails.begin(), employeeDetails.end(), dataSet) == employeeDetails.end())
            dataSet->addRule(Point::BeforeInsert, [this, key](DataSet&) { rights_.RequireInsertRight(key); });
        dataSet->addRule(Point::BeforeEdit, [this, key](DataSet&) { rights_.RequireEditRight(key); });
        dataSet->addRule(Point::BeforeDelete, [this, key](DataSet&) { rights_.RequireDeleteRight(key); });
    }
}

// Captions are stored under "DataSetName.Column" so that the same column name in two data sets can
// read differently.
void TTrainingDataModule::setRequiredCaption(const QString& dataSetName, const QString& column, const QString& caption) {
    captions_.insert(dataSetName + QLatin1Char('.') + column, caption);
}

// A column without a caption is shown by its own name.
QString TTrainingDataModule::requiredCaption(const QString& dataSetName, const QString& column) const {
    return captions_.value(dataSetName + QLatin1Char('.') + column, column);
}

// Posting is refused when any listed column is empty. The warning names the empty columns inside
// braces after the localized message. For example, if EmployeeNo and Instructor are empty in a
// request, the list reads " {Employee No;Instructor}".
void TTrainingDataModule::requireColumns(DataSet& dataSet, const QStringList& columns) {
    QString list = QStringLiteral(" {");
    bool missing = false;
    for (int i = 0; i < columns.size(); ++i) {
        if (!ColumnValues::isEmpty(dataSet.value(columns[i])))
            continue;
        missing = true;
        list += requiredCaption(dataSet.name(), columns[i]);
        if (i + 1 < columns.size())
            list += QLatin1Char(';');
    }
    list += QLatin1Char('}');
    if (!missing)
        return;
    prompt_.warning(messages_.text(QStringLiteral("StrRequiredFields")) + list);
    throw Abort();
}

void TTrainingDataModule::attachRequiredColumnsRules() {
    setRequiredCaption(QStringLiteral("RequestTable"), QStringLiteral("EmployeeNo"), QStringLiteral("Employee No"));
    setRequiredCaption(QStringLiteral("RequestTable"), QStringLiteral("CourseCode"), QStringLiteral("Course Code"));
    setRequiredCaption(QStringLiteral("RequestTable"), QStringLiteral("Instructor"), QStringLiteral("Instructor"));
    setRequiredCaption(QStringLiteral("EventTable"), QStringLiteral("EventNo"), QStringLiteral("Event No"));
    setRequiredCaption(QStringLiteral("EventTable"), QStringLiteral("CourseCode"), QStringLiteral("Course Code"));
    setRequiredCaption(QStringLiteral("EventTable"), QStringLiteral("InstructorCode"), QStringLiteral("Instructor"));
    // These captions apply only to the request and event columns checked before a post.
    RequestTable->addRule(Point::BeforePost,
                          [this](DataSet& d) { requireColumns(d, words("EmployeeNo CourseCode Instructor")); });
    EventTable->addRule(Point::BeforePost,
                        [this](DataSet& d) { requireColumns(d, words("EventNo CourseCode InstructorCode")); });
}

// Fills in starting values as soon as a row is inserted, before the user types anything.
void TTrainingDataModule::attachDefaults() {
    RequestTable->addRule(Point::AfterInsert, [](DataSet& d) {
        // The local date and time at the moment of the insert.
        d.assignValue(QStringLiteral("RequestDate"), QDateTime::currentDateTime());
    });
    QuizTable->addRule(Point::AfterInsert, [](DataSet& d) {
        d.assignValue(QStringLiteral("Rights"), 10000);
        d.assignValue(QStringLiteral("QuizPassPercent"), QStringLiteral("50%"));
        d.assignValue(QStringLiteral("Active"), 1);
    });
    QuestionTable->addRule(Point::AfterInsert, [](DataSet& d) {
        d.assignValue(QStringLiteral("QuestionType"), 1);
        d.assignValue(QStringLiteral("QuestionTime"), 40);
    });
}

void TTrainingDataModule::attachEmployeeDetailRule() {
    // A detail row never waits for an unsaved employee: the employee is stored first.
    for (DataSet* detail : {EducationTable, ExperienceTable, EmployeePositionTable, EmployeeFlexTable}) {
        // The insert right for the Employee screen is checked here in place of the general rights
        // rule. The master is posted only while it is itself being inserted.
        detail->addRule(Point::BeforeInsert, [this](DataSet&) {
            rights_.RequireInsertRight(ScreenKeys::Employee);
            if (EmployeeTable->state() != DataSet::State::Insert)
                return;
            // If posting the employee fails, the warning is shown and Abort cancels the detail
            // insert, so no detail is added for an employee that was not stored.
            try {
                EmployeeTable->post();
            } catch (const DatabaseError& e) {
                prompt_.warning(e.text());
                throw Abort();
            } catch (const ValueError& e) {
                prompt_.warning(e.text());
                throw Abort();
            }
        });
    }
}

void TTrainingDataModule::attachCascades() {
    struct Step {
        DataSet* master;
        const char* table;
        const char* column;
        const char* masterColumn;
    };
    // In this order, inside the master's delete transaction: all or nothing.
    const Step steps[] = {
        {EventTable, "TrainingEventTrainee", "EventNo", "EventNo"},
        {EventTable, "TrainingEventResource", "EventNo", "EventNo"},
        {CourseTable, "TrainingCourseResource", "CourseCode", "CourseCode"},
        {EmployeeTable, "EmployeeEducation", "EmployeeNo", "EmployeeNo"},
        {EmployeeTable, "EmployeeExperiance", "EmployeeNo", "EmployeeNo"},
        {EmployeeTable, "EmployeeFlexible", "EmployeeNo", "EmployeeNo"},
        // A position takes its training requirements with it; they mean nothing without it.
        {PositionsTable, "TrainingPositionTrainingRequirements", "ID", "ID"},
    };
    // Each statement is built once, when the steps are attached. The master's key is bound only at
    // delete time, from its current row. For example, deleting event 7 runs the trainee delete and
    // then the resource delete, each with EventNo bound to 7.
    for (const Step& step : steps) {
        const QString statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                      .arg(dialect_.table(QString::fromLatin1(step.table)),
                                           dialect_.quote(QString::fromLatin1(step.column)));
        const QString masterColumn = QString::fromLatin1(step.masterColumn);
        step.master->addDeleteStep(
            [this, statement, masterColumn](DataSet& master) { deleteQuery_.exec(statement, {master.value(masterColumn)}); });
    }
}

// The page is told that editing began on insert or edit, and that it ended on post or cancel.
// Positions and their training requirements both report the Positions page.
void TTrainingDataModule::attachEditingNotifications() {
    const std::pair<DataSet*, Page> drivers[] = {
        {RequestTable, Page::Requests},   {EventTable, Page::Events},
        {EmployeeTable, Page::Employees}, {CourseTable, Page::Courses},
        {PositionsTable, Page::Positions}, {TrainingRequirementsTable, Page::Positions},
        {QuizTable, Page::Quiz},
    };
    for (const auto& [dataSet, page] : drivers) {
        const Page p = page;
        dataSet->addRule(Point::AfterInsert, [this, p](DataSet&) { emit editingStarted(p); });
        dataSet->addRule(Point::AfterEdit, [this, p](DataSet&) { emit editingStarted(p); });
        dataSet->addRule(Point::AfterPost, [this, p](DataSet&) { emit editingEnded(p); });
        dataSet->addRule(Point::AfterCancel, [this, p](DataSet&) { emit editingEnded(p); });
    }
}

// Status holds localized message text. Events that are still "planned" in the current language and
// scheduled before midnight of today get the localized "delayed" text, and then the event rows are
// re-read.
void TTrainingDataModule::markOverdueEventsDelayed(const QDate& today) {
    try {
        deleteQuery_.exec(QStringLiteral("UPDATE dbo.TrainingEvent SET Status = ? WHERE ScheduledStartDate < ? "
                                         "AND Status = ?"),
                          {messages_.text(QStringLiteral("StrDelayed")), QDateTime(today, QTime(0, 0)),
                           messages_.text(QStringLiteral("StrPlanned"))});
        EventTable->refresh();
    } catch (const DatabaseError&) {
        // The window opens normally whatever the database said.
    }
}

// Gives one read-only row for each of the five screens listed. Screen and level are stored as
// localized message texts, not as keys.
QList<QVariantList> TTrainingDataModule::defaultRightsRows(const QString& userName) const {
    QList<QVariantList> rows;
    for (const QString& screen : {ScreenKeys::Courses, ScreenKeys::Descriptions, ScreenKeys::Employee,
                                  ScreenKeys::TrainingEvents, ScreenKeys::TrainingRequests})
        rows.append({userName, messages_.text(screen), messages_.text(LevelKeys::ReadOnly)});
    return rows;
}

namespace {
QString insertRightSql(const SqlDialect& d) {
    return QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
        .arg(d.table(QStringLiteral("TrainingAuthority")), d.quote(QStringLiteral("UserName")),
             d.quote(QStringLiteral("ScreenName")), d.quote(QStringLiteral("Authority")));
}
} // namespace

// Each default row is inserted on its own, so a row the database refuses does not stop the others.
void TTrainingDataModule::addDefaultRights(const QString& userName) {
    for (const QVariantList& row : defaultRightsRows(userName)) {
        try {
            deleteQuery_.exec(insertRightSql(dialect_), row);
        } catch (const DatabaseError&) {
            // dropped silently; the next one is tried
        }
    }
}

void TTrainingDataModule::attachUserAdministration() {
    AuthorityTable->setRequired({QStringLiteral("UserName")});
    // A user shown without any rights rows gets the defaults.
    connect(AuthorityTable, &DataSet::currentRowChanged, this, [this] {
        // Defaults are added only while browsing an existing user whose rights detail is open and
        // has no rows. A user who already has any rights row is left alone.
        if (AuthorityTable->state() != DataSet::State::Browse || AuthorityTable->isEmpty() ||
            !TMAuthorityDetailTable->isOpen() || TMAuthorityDetailTable->rowCount() > 0)
            return;
        addDefaultRights(AuthorityTable->text(QStringLiteral("UserName")));
        // The detail is re-read so that the newly inserted default rows appear.
        TMAuthorityDetailTable->refresh();
    });
    // A new user and its default rows are stored together, or neither is.
    AuthorityTable->addInsertStep([this](DataSet& users) {
        // This insert step runs with the new user's insert. Unlike addDefaultRights, it lets a
        // failing row's error through.
        const QString name = users.text(QStringLiteral("UserName"));
        // The rights table holds 25 characters of a name: a longer name can own no rows,
        // and a refused row must not undo the user.
        if (name.size() > TableCatalogue::get(QStringLiteral("TrainingAuthority")).column(QStringLiteral("UserName"))->width)
            return;
        for (const QVariantList& row : defaultRightsRows(name))
            deleteQuery_.exec(insertRightSql(dialect_), row);
    });
    AuthorityTable->addRule(Point::BeforeDelete, [this](DataSet& users) {
        // The confirmation is asked before the Admin check, so even the Admin row is confirmed and
        // then silently kept.
        if (!prompt_.confirm(messages_.text(QStringLiteral("StrThisrecordwillbedeleted"))))
            throw Abort();
        // The administrator's own row stays, without a word.
        if (users.text(QStringLiteral("UserName")) == QLatin1String("Admin"))
            throw Abort();
    });
    // Removes every rights row of the user being deleted, as part of that user's delete.
    AuthorityTable->addDeleteStep([this](DataSet& users) {
        deleteQuery_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                              .arg(dialect_.table(QStringLiteral("TrainingAuthority")),
                                   dialect_.quote(QStringLiteral("UserName"))),
                          {users.value(QStringLiteral("UserName"))});
    });
}
