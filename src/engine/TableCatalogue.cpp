/*
 * Declares, in code, every table the program knows: its name, its columns with type, width and NOT
 * NULL flag, its primary key and its indexes. buildCatalogue() assembles the list from small
 * helper builders and short type aliases, and tables() builds it once into a static vector that
 * lives for the rest of the program. find() and get() look a table up by name, ignoring case and
 * an optional "dbo." prefix. TableDef's own lookups search a single definition's columns and key,
 * and createdOnFirstUse() marks the bookkeeping tables that an older database may not have yet.
 */
#include "engine/TableCatalogue.h"

#include <stdexcept>

namespace {

// A text column of the given width in characters; the column allows NULL unless notNull is passed.
ColumnDef text(const char* name, int width, bool notNull = false) {
    return {QString::fromLatin1(name), ColumnType::Text, width, notNull};
}
// Width 0 for every column made here, whatever its type; only text() gives a width.
ColumnDef col(const char* name, ColumnType type, bool notNull = false) {
    return {QString::fromLatin1(name), type, 0, notNull};
}
// The columns go into the index in the order given, so {"EventNo", "Trainee"} makes one composite
// index led by EventNo.
IndexDef index(std::initializer_list<const char*> names) {
    IndexDef def;
    for (const char* n : names)
        def.columns << QString::fromLatin1(n);
    return def;
}
// An empty list means the table has no primary key, which is how the key-less tables below are
// written with {}.
QStringList key(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* n : names)
        list << QString::fromLatin1(n);
    return list;
}

// Short aliases that keep the column lists below readable; they exist only inside this file.
constexpr auto Int = ColumnType::Integer;
constexpr auto Small = ColumnType::SmallInt;
constexpr auto Float = ColumnType::Float;
constexpr auto Money = ColumnType::Money;
constexpr auto Date = ColumnType::DateTime;
constexpr auto Memo = ColumnType::Memo;
constexpr auto Bool = ColumnType::Boolean;
constexpr auto Identity = ColumnType::Identity;
constexpr auto Blob = ColumnType::Blob;

// The order of push_back here is the order tables() returns, and find() returns the first table
// whose name matches.
std::vector<TableDef> buildCatalogue() {
    std::vector<TableDef> t;

    // --- users and rights ---
    t.push_back({QStringLiteral("Role"),
                 {col("RoleID", Identity), text("RoleDescription", 50)},
                 key({"RoleID"}),
                 {}});
    // Password holds an Argon2id hash string (about 100 characters) or an older plain value.
    t.push_back({QStringLiteral("User"),
                 {text("UserName", 60, true), text("Password", 255), col("RoleID", Int)},
                 key({"UserName"}),
                 {}});
    // Visible is built with ColumnDef directly because neither helper fits: col() would give width
    // 0 and text() would give type Text.
    t.push_back({QStringLiteral("TrainingAuthority"),
                 {text("UserName", 25), text("ScreenName", 50), text("Authority", 50),
                  ColumnDef{QStringLiteral("Visible"), Blob, 1, false}},
                 {},
                 {index({"UserName"})}});

    // --- people and organisation ---
    {
        // Made with empty columns first and filled on the next line, so that the long column list
        // stays readable.
        TableDef e{QStringLiteral("Employee"), {}, key({"EmployeeNo"}), {}};
        e.columns = {text("EmployeeNo", 20, true), text("FullName", 80), text("SocialSecurityNo", 20),
                     text("DriverLicenseNo", 20), text("HealthCareNo", 20), col("CurrentPositionID", Small),
                     text("GroupCode", 10), text("DepartmentCode", 10), col("Notes", Memo),
                     text("Street", 50), text("Apartment", 30), text("City", 20), text("State", 10),
                     text("Country", 10), text("Zip", 10), text("OfficePhone", 15), text("PhoneExt", 5),
                     text("HomePhone", 15), text("CellPhone", 15), text("EMail", 30),
                     text("PersonalWebPage", 80), text("EmergencyContactName", 80),
                     text("EmergencyPhone1", 10), text("EmergencyPhone2", 10), col("EmergencyNote", Memo),
                     col("MedicalInformation", Memo), col("OtherInformation", Memo),
                     col("Explanation1", Memo), col("Explanation2", Memo), col("HireStartDate", Date),
                     col("HireEndDate", Date), col("BirthDate", Date),
                     // Read by the employee report only.
                     text("WageType", 20), text("MaritalStatus", 20), text("Gender", 20),
                     text("BloodType", 20), col("Hobbys", Memo)};
        // Single-column indexes only; the key column EmployeeNo is not listed among them.
        e.indexes = {index({"FullName"}),          index({"DepartmentCode"}), index({"GroupCode"}),
                     index({"CurrentPositionID"}), index({"HireStartDate"}),  index({"HireEndDate"})};
        t.push_back(e);
    }
    // Without a primary key, nothing in this definition stops two rows from holding the same
    // EmployeeNo.
    t.push_back({QStringLiteral("EmployeePicture"),
                 {text("EmployeeNo", 20), col("Picture", Blob)},
                 {},
                 {index({"EmployeeNo"})}});
    t.push_back({QStringLiteral("EmployeeEducation"),
                 {text("EmployeeNo", 20), text("Education", 150), col("Explanation", Memo),
                  col("Date1", Date, true), col("Date2", Date)},
                 {},
                 {index({"EmployeeNo"})}});
    t.push_back({QStringLiteral("EmployeeExperiance"),
                 {text("EmployeeNo", 20), text("Experiance", 150), col("Explanation", Memo),
                  col("Date1", Date, true), col("Date2", Date)},
                 {},
                 {index({"EmployeeNo"})}});
    t.push_back({QStringLiteral("EmployeePosition"),
                 {text("EmployeeNo", 20), col("PositionID", Small), text("Note", 150),
                  col("StartDate", Date, true), col("EndDate", Date)},
                 {},
                 {index({"EmployeeNo"})}});
    {
        // EmployeeFlexible holds the values and EmployeeFlexibleFieldLabel the captions for the
        // same numbered fields.
        TableDef flex{
            QStringLiteral("EmployeeFlexible"), {text("EmployeeNo", 20)}, {}, {index({"EmployeeNo"})}};
        TableDef labels{QStringLiteral("EmployeeFlexibleFieldLabel"), {}, {}, {}};
        // Makes Field1 to Field18 in both tables: 80 characters wide for the values and 20 wide
        // for the labels. For example, i = 1 yields "Field1".
        for (int i = 1; i <= 18; ++i) {
            // The array outlives the two text() calls that read it, and each call turns the bytes
            // into a QString right away.
            const QByteArray name = "Field" + QByteArray::number(i);
            flex.columns.push_back(text(name.constData(), 80));
            labels.columns.push_back(text(name.constData(), 20));
        }
        t.push_back(flex);
        t.push_back(labels);
    }
    t.push_back({QStringLiteral("Department"),
                 {text("DepartmentNo", 10, true), text("DepartmentName", 100), col("Explanations", Memo)},
                 key({"DepartmentNo"}),
                 {}});
    t.push_back({QStringLiteral("EmployeePositionTree"),
                 {col("ID", Identity), col("UpperID", Small), text("PositionCode", 10),
                  text("PositionName", 100), col("Notes", Memo)},
                 key({"ID"}),
                 {index({"PositionCode"}), index({"UpperID"})}});
    // A table with no key and no index.
    t.push_back(
        {QStringLiteral("GeneralSettings"),
         {text("ConnectionString", 255), col("RevisionNumberFormat", Small), col("NoticeFolderDay", Small),
          col("NoticeActive", Bool), text("EmailNoticeHeader1", 255), text("EmailNoticeHeader2", 255),
          col("EmailNoticeMessage", Memo), col("SendFile", Bool), col("EmailDisplay", Bool),
          text("IntranetPage", 200), col("ShowIntranetPage", Bool), text("IISServer", 80)},
         {},
         {}});
    // A single integer column with no key or index.
    t.push_back({QStringLiteral("NumberCounter"), {col("TrainingRequestID", Int)}, {}, {}});

    // --- training ---
    t.push_back({QStringLiteral("TrainingRequest"),
                 {col("RequestID", Identity), text("EmployeeNo", 10), col("RequestDate", Date),
                  text("CourseCode", 10), text("Instructor", 10), text("Location", 50),
                  text("TrainingTypeCode", 10), col("BudgetCost", Money), col("CourseNotes", Memo),
                  text("Approval1", 50), col("Approval1Date", Date), text("Approval2", 50),
                  col("Approval2Date", Date), col("ScheduledStartDate", Date), col("ScheduledEndDate", Date)},
                 key({"RequestID"}),
                 {index({"EmployeeNo"}), index({"CourseCode"}), index({"Instructor"}),
                  index({"TrainingTypeCode"}), index({"ScheduledStartDate"}), index({"RequestDate"})}});
    // Keyed on the text EventNo, not on an identity column, so identityColumn() returns null for
    // this table.
    t.push_back({QStringLiteral("TrainingEvent"),
                 {text("EventNo", 10, true),
                  text("EventTitle", 100),
                  text("EventTypeCode", 10),
                  text("CourseCode", 10),
                  text("InstructorCode", 10),
                  col("ClassroomID", Small),
                  text("RefStandard", 100),
                  text("RefAudit", 100),
                  text("Category", 20),
                  text("Status", 10),
                  col("BudgetCost", Money),
                  col("ActualCost", Money),
                  col("ScheduledStartDate", Date),
                  col("ScheduledEndDate", Date),
                  text("StartTime", 10),
                  text("EndTime", 10),
                  col("ActualStartDate", Date),
                  col("ActualEndDate", Date),
                  col("Duration", Float),
                  col("Explanation", Memo),
                  col("TrainersComment", Memo)},
                 key({"EventNo"}),
                 {index({"CourseCode"}), index({"InstructorCode"}), index({"EventTypeCode"}),
                  index({"Status", "ScheduledStartDate"}), index({"ScheduledStartDate"}),
                  index({"ScheduledEndDate"}), index({"ActualStartDate"}), index({"ActualEndDate"})}});
    // Trainee rows carry no key; the composite index on EventNo and Trainee serves lookups by
    // event and by both columns together.
    t.push_back({QStringLiteral("TrainingEventTrainee"),
                 {text("EventNo", 10), text("Trainee", 20), text("DepartmentCode", 10),
                  col("PositionID", Small), col("Score1", Float), col("Score2", Float), col("Score3", Float),
                  col("FinalScore", Float), col("Comment", Memo)},
                 {},
                 {index({"EventNo", "Trainee"}), index({"Trainee"}), index({"DepartmentCode"})}});
    t.push_back({QStringLiteral("TrainingEventResource"),
                 {text("EventNo", 10), text("ResourceCode", 10), col("Cost", Money), col("Quantity", Float)},
                 {},
                 {index({"EventNo", "ResourceCode"})}});
    t.push_back({QStringLiteral("TrainingCourse"),
                 {text("CourseCode", 10, true), text("CourseName", 100), text("CourseTypeCode", 10),
                  col("Duration", Float), text("RefStandard", 100), col("Explanations", Memo),
                  col("TrainingGoals", Memo), col("Recertification", Small)},
                 key({"CourseCode"}),
                 {index({"CourseTypeCode"}), index({"RefStandard"})}});
    t.push_back(
        {QStringLiteral("TrainingCourseResource"),
         {text("CourseCode", 10), text("ResourceCode", 10), col("Quantity", Small), col("Explanation", Memo)},
         {},
         {index({"CourseCode"}), index({"ResourceCode"})}});
    // CourseCode and No are both NOT NULL, yet the table has no primary key, so isKeyColumn() is
    // false for both.
    t.push_back({QStringLiteral("TrainingCourseActionSteps"),
                 {text("CourseCode", 10, true), col("No", Int, true), col("ActionSteps", Memo)},
                 {},
                 {index({"CourseCode"})}});
    t.push_back({QStringLiteral("TrainingResource"),
                 {text("ResourceCode", 10, true), text("ResourceName", 100), col("Cost", Money),
                  text("Unit", 10), col("Explanation", Memo)},
                 key({"ResourceCode"}),
                 {}});
    // Two tables with the same column layout and key, differing only in name.
    for (const char* name : {"TrainingType", "TrainingEventType"}) {
        t.push_back({QString::fromLatin1(name),
                     {text("TypeCode", 10, true), text("TypeDescription", 100), col("Notes", Memo)},
                     key({"TypeCode"}),
                     {}});
    }
    t.push_back({QStringLiteral("TrainingInstructor"),
                 {text("InstructorCode", 10, true), text("InstructorName", 80), col("Notes", Memo)},
                 key({"InstructorCode"}),
                 {}});
    t.push_back({QStringLiteral("TrainingCourseType"),
                 {text("CourseTypeCode", 10), text("CourseTypeName", 100)},
                 {},
                 {index({"CourseTypeCode"})}});
    t.push_back({QStringLiteral("TrainingClndResources"),
                 {col("ResourceID", Identity), text("Caption", 32)},
                 key({"ResourceID"}),
                 {}});
    t.push_back({QStringLiteral("TrainingPositionTrainingRequirements"),
                 {col("ID", Small), text("CourseCode", 10), text("Note", 100)},
                 {},
                 {index({"ID"}), index({"CourseCode"})}});
    // QuizID is a plain NOT NULL integer key rather than an Identity column, so no value is
    // generated for it on insert.
    t.push_back({QStringLiteral("TrainingQuiz"),
                 {col("QuizID", Int, true), text("QuizName", 75, true), text("Category", 25),
                  col("Explanations", Memo), col("Rights", Small), text("QuizPassPercent", 10),
                  col("Active", Int, true)},
                 key({"QuizID"}),
                 {}});
    t.push_back({QStringLiteral("TrainingQuestions"),
                 {col("QuizID", Int, true), col("QuestionID", Int, true), col("Question", Memo, true),
                  col("QuestionType", Int), col("QuestionTime", Int)},
                 {},
                 {index({"QuizID", "QuestionID"})}});
    // Answer is the only text column in this table, and it is NOT NULL.
    t.push_back({QStringLiteral("TrainingAnswers"),
                 {col("QuizID", Int, true), col("QuestionID", Int, true), col("AnswerID", Int, true),
                  text("Answer", 200, true), col("AnswerTrueFalse", Bool, true), col("Point", Int, true)},
                 {},
                 {index({"QuizID", "QuestionID"})}});

    // --- our own bookkeeping, created on first use where an older database lacks it ---
    // Facts about the database itself, one row per name (the database's own random id).
    t.push_back({QStringLiteral("DatabaseProperty"),
                 {text("PropertyName", 40, true), text("PropertyValue", 255)},
                 key({"PropertyName"}),
                 {}});
    // The last calendar sequence number sent per event, shared by every workstation.
    t.push_back({QStringLiteral("AppointmentSequence"),
                 {text("EventNo", 10, true), col("SequenceNo", Int, true)},
                 key({"EventNo"}),
                 {}});
    // Every change the program stores through its data sets: one row per column changed, in UTC.
    t.push_back({QStringLiteral("ChangeHistory"),
                 {col("ChangeID", Identity), col("ChangedAt", Date, true), text("UserName", 60),
                  text("TableName", 60, true), text("RecordKey", 100), text("Operation", 10, true),
                  text("ColumnName", 60), col("OldValue", Memo), col("NewValue", Memo)},
                 key({"ChangeID"}),
                 {index({"TableName", "RecordKey"}), index({"ChangedAt"}), index({"UserName"})}});
    // Per employee and course, the latest completion that counts and the first planned start,
    // kept up to date by triggers so the due list need not read every trainee row.
    t.push_back({QStringLiteral("QualificationHolding"),
                 {text("EmployeeNo", 20, true), text("CourseCode", 10, true), col("LastCompleted", Date),
                  col("PlannedDate", Date)},
                 key({"EmployeeNo", "CourseCode"}),
                 {}});
    // The qualification options those triggers follow: one row per status of a Kind
    // (Completed, Planned, Canceled), and a PassMark row when a pass mark is required.
    t.push_back({QStringLiteral("QualificationRule"),
                 {text("Kind", 10, true), text("Status", 10), col("PassMark", Float)},
                 {},
                 {}});
    // Returned by value and kept by tables() as its single static copy.
    return t;
}

} // namespace

// Case-insensitive, and the first match wins. The pointer points into this definition's columns
// vector, so it stays valid as long as the TableDef lives unchanged, which for catalogue tables
// means until the program ends.
const ColumnDef* TableDef::column(const QString& columnName) const {
    for (const ColumnDef& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Case-insensitive. Always false for a table whose key list is empty.
bool TableDef::isKeyColumn(const QString& columnName) const {
    return primaryKey.contains(columnName, Qt::CaseInsensitive);
}

// The first Identity column, or null when there is none. For example, Role gives RoleID, while
// User gives null.
const ColumnDef* TableDef::identityColumn() const {
    for (const ColumnDef& c : columns)
        if (c.type == ColumnType::Identity)
            return &c;
    return nullptr;
}

// find() first strips "dbo." and ignores case, and the catalogue's own spelling is then compared
// with the list. So "dbo.changehistory" resolves to ChangeHistory and returns true, while an
// unknown name returns false.
bool TableCatalogue::createdOnFirstUse(const QString& tableName) {
    // Kept in step by hand with the bookkeeping tables at the end of buildCatalogue().
    static const QStringList later{QStringLiteral("DatabaseProperty"), QStringLiteral("AppointmentSequence"),
                                   QStringLiteral("ChangeHistory"), QStringLiteral("QualificationHolding"),
                                   QStringLiteral("QualificationRule")};
    const TableDef* table = find(tableName);
    return table && later.contains(table->name);
}

// A function-local static is initialised on the first call, once, even when several threads call
// at the same time. Every later call returns the same vector.
const std::vector<TableDef>& TableCatalogue::tables() {
    static const std::vector<TableDef> catalogue = buildCatalogue();
    return catalogue;
}

// Only one leading "dbo." is removed, ignoring case. Example: "DBO.employee" becomes "employee",
// which matches Employee. The scan is linear over every table.
const TableDef* TableCatalogue::find(const QString& tableName) {
    QString name = tableName;
    if (name.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        name = name.mid(4);
    for (const TableDef& table : tables())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

// For callers that treat an unknown table as a programming error rather than a case to handle.
const TableDef& TableCatalogue::get(const QString& tableName) {
    if (const TableDef* table = find(tableName))
        return *table;
    // The message carries the name as passed, including any "dbo." prefix.
    throw std::out_of_range("unknown table " + tableName.toStdString());
}

// Identity counts as numeric along with the other number types, while Boolean does not.
bool isNumeric(ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
    case ColumnType::Float:
    case ColumnType::Money:
        return true;
    case ColumnType::Text:
    case ColumnType::DateTime:
    case ColumnType::Memo:
    case ColumnType::Boolean:
    case ColumnType::Blob:
        return false;
    }
    // Reached only for a value outside the enumerators, such as one produced by a cast.
    return false;
}
