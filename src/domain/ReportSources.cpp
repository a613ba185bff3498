/*
 * Holds the fixed definitions of five reports, each a name, a key parameter with its type, a table
 * name and an ordered list of SQL queries with the fields they offer, built once and handed out by
 * definition(). statement() turns a query's text into a bound statement for one key, written in
 * the backend's quoting. columns() gives the result columns, typed from the table catalogue: the
 * query's own fields first, then its display fields. ReportReading runs the statements in the
 * listed order and fills in the display names afterwards.
 */
#include "domain/ReportSources.h"

#include "domain/StatementRows.h"
#include "engine/TableCatalogue.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace ReportSources {

namespace {

// Reads each literal as Latin-1, so the SQL lines and field names below can be written once as
// plain C strings.
QStringList latin1(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromLatin1(t);
    return list;
}

// Builds a query from its name, dataset, SQL lines and offered fields; its display fields and
// master link keep their defaults until a definition sets them, as the events and answers queries
// do.
Query query(const char* name, const char* dataSet, std::initializer_list<const char*> lines,
            std::initializer_list<const char*> fields) {
    return {QString::fromLatin1(name), QString::fromLatin1(dataSet), latin1(lines), latin1(fields)};
}

// For InstructorName the look-up reads InstructorName from TrainingInstructor where its
// InstructorCode equals the row's InstructorCode; the name is given twice, once for the display
// column and once for the column read.
DisplayField display(const char* name, const char* table, const char* key, const char* codeField) {
    return {QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(key),
            QString::fromLatin1(name), QString::fromLatin1(codeField)};
}

// The employee report, keyed by the text EmplNo: the employee with department, position and
// picture, then their experience, education and the events they were trainees of, each list sorted
// by its date descending.
Definition employee() {
    Query events = query(
        "_EventsQuery", "_EventsDataSet",
        {"SELECT Dbo_eventtrainee.EventNo, Dbo_positions.PositionName, Dbo_trainingevent.EventTitle,",
         " Dbo_department.DepartmentName, Dbo_trainingevent.CourseCode, Dbo_eventtrainee.Trainee,",
         " Dbo_eventtrainee.Score1, Dbo_eventtrainee.Score2, Dbo_eventtrainee.Score3,",
         " Dbo_eventtrainee.FinalScore, Dbo_eventtrainee.Comment, Dbo_trainingevent.ActualStartDate,",
         " Dbo_trainingevent.ActualEndDate, Dbo_trainingevent.Status, Dbo_trainingevent.InstructorCode,",
         " Dbo_trainingevent.ActualCost, Dbo_trainingevent.Duration",
         "FROM dbo.TrainingEventTrainee Dbo_eventtrainee",
         "LEFT OUTER JOIN dbo.EmployeePositionTree Dbo_positions",
         "ON  (Dbo_eventtrainee.PositionID = Dbo_positions.ID)",
         "LEFT OUTER JOIN dbo.TrainingEvent Dbo_trainingevent",
         "ON  (Dbo_eventtrainee.EventNo = Dbo_trainingevent.EventNo)",
         "LEFT OUTER JOIN dbo.Department Dbo_department",
         "ON  (Dbo_eventtrainee.DepartmentCode = Dbo_department.DepartmentNo)",
         "WHERE  Dbo_eventtrainee.Trainee= :EmplNo", "ORDER BY Dbo_trainingevent.ActualStartDate DESC"},
        {"EventNo", "PositionName", "EventTitle", "DepartmentName", "CourseCode", "Trainee", "Score1",
         "Score2", "Score3", "FinalScore", "Comment", "ActualStartDate", "ActualEndDate", "Status",
         "InstructorCode", "ActualCost", "Duration"});
    // Each event row gains the instructor's and the course's names, looked up by the codes the row
    // already carries.
    events.displayFields = {
        display("InstructorName", "TrainingInstructor", "InstructorCode", "InstructorCode"),
        display("CourseName", "TrainingCourse", "CourseCode", "CourseCode")};
    // The Picture column comes from a left join, so an employee without a picture still has a row,
    // with a null picture.
    return {
        QStringLiteral("TEmployeeInfoReportForm"),
        QStringLiteral("EmplNo"),
        KeyType::Text,
        QStringLiteral("Employee"),
        {query("_EmployeeQuery", "_EmployeeDataSet",
               {"SELECT Dbo_employee.EmployeeNo, Dbo_employee.FullName, Dbo_employee.HireStartDate,",
                " Dbo_employee.HireEndDate, Dbo_employee.SocialSecurityNo, Dbo_employee.DriverLicenseNo,",
                " Dbo_employee.HealthCareNo, Dbo_employee.GroupCode, Dbo_employee.WageType,",
                " Dbo_employee.DepartmentCode, Dbo_employee.Notes, Dbo_employee.MaritalStatus,",
                " Dbo_employee.Gender, Dbo_employee.BloodType, Dbo_employee.BirthDate, Dbo_employee.Hobbys,",
                " Dbo_employee.Street, Dbo_employee.Apartment, Dbo_employee.City, Dbo_employee.State,",
                " Dbo_employee.Country, Dbo_employee.Zip, Dbo_employee.OfficePhone, Dbo_employee.PhoneExt,",
                " Dbo_employee.HomePhone, Dbo_employee.CellPhone, Dbo_employee.EMail,",
                " Dbo_employee.PersonalWebPage, Dbo_employee.EmergencyPhone1,",
                " Dbo_employee.EmergencyContactName, Dbo_employee.EmergencyPhone2,",
                " Dbo_employee.EmergencyNote, Dbo_employee.Explanation2, Dbo_employee.Explanation1,",
                " Dbo_employee.MedicalInformation, Dbo_employee.OtherInformation,",
                " Dbo_department.DepartmentName, Dbo_positions.PositionName, dbo.EmployeePicture.Picture",
                "FROM dbo.Employee Dbo_employee",
                "LEFT OUTER JOIN dbo.EmployeePicture ON Dbo_employee.EmployeeNo = "
                "dbo.EmployeePicture.EmployeeNo",
                "LEFT OUTER JOIN dbo.Department Dbo_department ON Dbo_employee.DepartmentCode = "
                "Dbo_department.DepartmentNo",
                "LEFT OUTER JOIN dbo.EmployeePositionTree Dbo_positions ON Dbo_employee.CurrentPositionID = "
                "Dbo_positions.ID",
                "WHERE  Dbo_employee.EmployeeNo= :EmplNo", "ORDER BY Dbo_employee.HireStartDate DESC"},
               {"EmployeeNo",
                "FullName",
                "Picture",
                "HireStartDate",
                "HireEndDate",
                "SocialSecurityNo",
                "DriverLicenseNo",
                "HealthCareNo",
                "GroupCode",
                "DepartmentCode",
                "Notes",
                "BirthDate",
                "Hobbys",
                "Street",
                "Apartment",
                "City",
                "State",
                "Country",
                "Zip",
                "OfficePhone",
                "PhoneExt",
                "HomePhone",
                "CellPhone",
                "EMail",
                "PersonalWebPage",
                "EmergencyPhone1",
                "EmergencyContactName",
                "EmergencyPhone2",
                "EmergencyNote",
                "Explanation2",
                "Explanation1",
                "MedicalInformation",
                "OtherInformation",
                "DepartmentName",
                "PositionName"}),
         query("_ExperianceQuery", "_ExperianceDataSet",
               {"SELECT EmployeeNo, Date1, Date2, Experiance, Explanation",
                "FROM dbo.EmployeeExperiance Dbo_employeeexperiance", "WHERE  EmployeeNo= :EmplNo",
                "ORDER BY Date1 DESC"},
               {"EmployeeNo", "Date1", "Date2", "Experiance", "Explanation"}),
         query("_EducationQuery", "_EducationDataSet",
               {"SELECT EmployeeNo, Date1, Date2, Education, Explanation",
                "FROM dbo.EmployeeEducation Dbo_employeeeducation", "WHERE  EmployeeNo= :EmplNo",
                "ORDER BY Date1 DESC"},
               {"EmployeeNo", "Date1", "Date2", "Education", "Explanation"}),
         events}};
}

// The training event report, keyed by the text EvntNo: the event with its classroom caption,
// course, instructor and type, then its trainees and its resources; the trainee and resource
// queries have no ORDER BY, so their rows come in whatever order the database returns them.
Definition trainingEvent() {
    return {
        QStringLiteral("TTrainingEventInfoReportForm"),
        QStringLiteral("EvntNo"),
        KeyType::Text,
        QStringLiteral("TrainingEvent"),
        {query(
             "_EventQuery", "_TrainingEventsDataSet",
             {"SELECT Dbo_trainingevent.EventNo, Dbo_trainingevent.EventTitle, Dbo_trainingevent.CourseCode,",
              " Dbo_trainingevent.Status, Dbo_trainingevent.ScheduledStartDate,",
              " Dbo_trainingevent.ScheduledEndDate, Dbo_trainingevent.StartTime, Dbo_trainingevent.EndTime,",
              " Dbo_clndresources.Caption, Dbo_trainingevent.ActualStartDate,",
              " Dbo_trainingevent.ActualEndDate, Dbo_trainingevent.Duration, Dbo_trainingevent.BudgetCost,",
              " Dbo_trainingevent.ActualCost, Dbo_trainingevent.Explanation, Dbo_course.CourseName,",
              " Dbo_trainingevent.TrainersComment, Dbo_trainingevent.Category, Dbo_trainingevent.RefAudit,",
              " Dbo_trainingevent.RefStandard, Dbo_trainingevent.InstructorCode,",
              " Dbo_instructor.InstructorName, Dbo_trainingevent.EventTypeCode, "
              "Dbo_eventtype.TypeDescription",
              "FROM dbo.TrainingEvent Dbo_trainingevent",
              "LEFT OUTER JOIN dbo.TrainingClndResources Dbo_clndresources",
              "ON  (Dbo_trainingevent.ClassroomID = Dbo_clndresources.ResourceID)",
              "LEFT OUTER JOIN dbo.TrainingCourse Dbo_course",
              "ON  (Dbo_trainingevent.CourseCode = Dbo_course.CourseCode)",
              "LEFT OUTER JOIN dbo.TrainingInstructor Dbo_instructor",
              "ON  (Dbo_trainingevent.InstructorCode = Dbo_instructor.InstructorCode)",
              "LEFT OUTER JOIN dbo.TrainingEventType Dbo_eventtype",
              "ON  (Dbo_trainingevent.EventTypeCode = Dbo_eventtype.TypeCode)",
              "WHERE  (Dbo_trainingevent.EventNo =:EvntNo)"},
             {"EventNo",          "EventTitle",      "CourseCode",    "Status",         "ScheduledStartDate",
              "ScheduledEndDate", "StartTime",       "EndTime",       "Caption",        "ActualStartDate",
              "ActualEndDate",    "Duration",        "BudgetCost",    "ActualCost",     "Explanation",
              "CourseName",       "TrainersComment", "Category",      "RefAudit",       "RefStandard",
              "InstructorCode",   "InstructorName",  "EventTypeCode", "TypeDescription"}),
         query("_TraineeQuery", "_TrainieesDataSet",
               {"SELECT Dbo_eventtrainee.Trainee, dbo.Employee.FullName, Dbo_positions.PositionCode,",
                " Dbo_positions.PositionName, Dbo_department.DepartmentName, Dbo_eventtrainee.EventNo,",
                " Dbo_eventtrainee.Score1, Dbo_eventtrainee.Score2, Dbo_eventtrainee.Score3,",
                " Dbo_eventtrainee.FinalScore, Dbo_eventtrainee.Comment, Dbo_eventtrainee.DepartmentCode",
                "FROM dbo.TrainingEventTrainee Dbo_eventtrainee",
                "LEFT OUTER JOIN dbo.Employee ON Dbo_eventtrainee.Trainee = dbo.Employee.EmployeeNo",
                "LEFT OUTER JOIN dbo.EmployeePositionTree Dbo_positions ON Dbo_eventtrainee.PositionID = "
                "Dbo_positions.ID",
                "LEFT OUTER JOIN dbo.Department Dbo_department ON Dbo_eventtrainee.DepartmentCode = "
                "Dbo_department.DepartmentNo",
                "WHERE (Dbo_eventtrainee.EventNo=:EvntNo )"},
               {"Trainee", "FullName", "PositionCode", "PositionName", "DepartmentName", "EventNo", "Score1",
                "Score2", "Score3", "FinalScore", "Comment", "DepartmentCode"}),
         query("_ResourceQuery", "_ResourceDataSet",
               {"SELECT Dbo_eventresource.EventNo, Dbo_eventresource.ResourceCode, "
                "Dbo_trainingresource.ResourceName, Dbo_eventresource.Cost, Dbo_trainingresource.Unit, "
                "Dbo_eventresource.Quantity",
                "FROM dbo.TrainingEventResource Dbo_eventresource",
                "LEFT OUTER JOIN dbo.TrainingResource Dbo_trainingresource",
                "ON  (Dbo_eventresource.ResourceCode = Dbo_trainingresource.ResourceCode)",
                "WHERE  Dbo_eventresource.EventNo =:EvntNo"},
               {"EventNo", "ResourceCode", "ResourceName", "Cost", "Unit", "Quantity"})}};
}

// The course report, keyed by the text CrsCode: the course with its type name, its action steps
// and its resources with unit and cost from the resource table. The action steps' "No" is quoted
// in the text, so statement() rewrites it in the backend's own quoting.
Definition course() {
    return {
        QStringLiteral("TCourseInfoReportForm"),
        QStringLiteral("CrsCode"),
        KeyType::Text,
        QStringLiteral("TrainingCourse"),
        {query("_CourseQuery", "_CourseDataSet",
               {"SELECT Dbo_course.CourseCode, Dbo_course.CourseName, Dbo_course.CourseTypeCode, "
                "Dbo_coursetype.CourseTypeName, Dbo_course.Duration, Dbo_course.RefStandard, "
                "Dbo_course.TrainingGoals, Dbo_course.Recertification, Dbo_course.Explanations",
                "FROM dbo.TrainingCourse Dbo_course", "LEFT OUTER JOIN dbo.TrainingCourseType Dbo_coursetype",
                "ON  (Dbo_course.CourseTypeCode = Dbo_coursetype.CourseTypeCode)",
                "WHERE  Dbo_course.CourseCode =:CrsCode"},
               {"CourseCode", "CourseName", "CourseTypeCode", "CourseTypeName", "Duration", "RefStandard",
                "TrainingGoals", "Recertification", "Explanations"}),
         query("_ActionStepsQuery", "_ActionStepsDataSet",
               {"SELECT ActionSteps, Dbo_courseactionsteps.\"No\"",
                "FROM dbo.TrainingCourseActionSteps Dbo_courseactionsteps", "WHERE  CourseCode =:CrsCode"},
               {"ActionSteps", "No"}),
         query("_ResourceQuery", "_ResourceDataSet",
               {"SELECT Dbo_courseresource.ResourceCode, Dbo_trainingresource.ResourceName, "
                "Dbo_courseresource.Quantity, Dbo_trainingresource.Cost, Dbo_trainingresource.Unit, "
                "Dbo_courseresource.Explanation",
                "FROM dbo.TrainingCourseResource Dbo_courseresource",
                "LEFT OUTER JOIN dbo.TrainingResource Dbo_trainingresource",
                "ON  (Dbo_courseresource.ResourceCode = Dbo_trainingresource.ResourceCode)",
                "WHERE  Dbo_courseresource.CourseCode =:CrsCode"},
               {"ResourceCode", "ResourceName", "Quantity", "Cost", "Unit", "Explanation"})}};
}

Definition quiz() {
    // The answers of the whole quiz, in the answers' key order; each question's own answers are
    // those whose QuestionID is the question's (the quiz is the same for all of them).
    Query answers = query("_AnswersTable", "_AnswersDataSet",
                          {"SELECT QuizID, QuestionID, AnswerID, Answer, AnswerTrueFalse, Point",
                           "FROM dbo.TrainingAnswers Dbo_answers", "WHERE  QuizID =:QNo",
                           "ORDER BY QuizID, QuestionID, AnswerID"},
                          {"QuizID", "QuestionID", "AnswerID", "Answer", "AnswerTrueFalse", "Point"});
    // Ties each answer row to the _QuestionDataSet row with the same QuestionID, which makes
    // answers a detail dataset of the questions.
    answers.link = MasterLink{QStringLiteral("QuestionID"), QStringLiteral("_QuestionDataSet"),
                              QStringLiteral("QuestionID")};
    // The quiz report is keyed by the integer QNo; "Active" is quoted like "No" above and is
    // rewritten the same way.
    return {
        QStringLiteral("TQuizInfoReportForm"),
        QStringLiteral("QNo"),
        KeyType::Integer,
        QStringLiteral("TrainingQuiz"),
        {query(
             "_QuizQuery", "_QuizDataSet",
             {"SELECT QuizID, QuizName, Dbo_quiz.\"Active\", Category, Rights, QuizPassPercent, Explanations",
              "FROM dbo.TrainingQuiz Dbo_quiz", "WHERE  QuizID =:QNo"},
             {"QuizID", "QuizName", "Active", "Category", "Rights", "QuizPassPercent", "Explanations"}),
         query("_QuestionQuery", "_QuestionDataSet",
               {"SELECT QuizID, QuestionID, Question, QuestionType, QuestionTime",
                "FROM dbo.TrainingQuestions Dbo_questions", "WHERE  QuizID =:QNo"},
               {"QuizID", "QuestionID", "Question", "QuestionType", "QuestionTime"}),
         answers}};
}

// The training request report, keyed by the integer ReqNo, is one query: the request with course,
// employee, instructor and training-type names joined in. It alone passes a further false after
// its queries, a member the other definitions leave at its default.
Definition trainingRequest() {
    return {QStringLiteral("TTrainingRequestInfoReportForm"),
            QStringLiteral("ReqNo"),
            KeyType::Integer,
            QStringLiteral("TrainingRequest"),
            {query("_RequestQuery", "_RequestDataSet",
                   {"SELECT Dbo_trainingrequest.RequestID, Dbo_trainingrequest.EmployeeNo,",
                    " Dbo_trainingrequest.RequestDate, Dbo_trainingrequest.CourseCode, "
                    "Dbo_trainingrequest.Instructor,",
                    " Dbo_trainingrequest.Location, Dbo_trainingrequest.TrainingTypeCode,",
                    " Dbo_trainingrequest.ScheduledStartDate, Dbo_trainingrequest.ScheduledEndDate,",
                    " Dbo_trainingrequest.BudgetCost, Dbo_trainingrequest.CourseNotes, "
                    "Dbo_trainingrequest.Approval1,",
                    " Dbo_trainingrequest.Approval1Date, Dbo_trainingrequest.Approval2,",
                    " Dbo_trainingrequest.Approval2Date, Dbo_course.CourseName, Dbo_employee.FullName,",
                    " Dbo_instructor.InstructorName, Dbo_trainingtype.TypeDescription",
                    "FROM dbo.TrainingRequest Dbo_trainingrequest",
                    "LEFT OUTER JOIN dbo.TrainingCourse Dbo_course",
                    "ON  (Dbo_trainingrequest.CourseCode = Dbo_course.CourseCode)",
                    "LEFT OUTER JOIN dbo.Employee Dbo_employee",
                    "ON  (Dbo_trainingrequest.EmployeeNo = Dbo_employee.EmployeeNo)",
                    "LEFT OUTER JOIN dbo.TrainingInstructor Dbo_instructor",
                    "ON  (Dbo_trainingrequest.Instructor = Dbo_instructor.InstructorCode)",
                    "LEFT OUTER JOIN dbo.TrainingType Dbo_trainingtype",
                    "ON  (Dbo_trainingrequest.TrainingTypeCode = Dbo_trainingtype.TypeCode)",
                    "WHERE  Dbo_trainingrequest.RequestID =:ReqNo"},
                   {"RequestID", "EmployeeNo", "RequestDate", "CourseCode", "Instructor", "Location",
                    "TrainingTypeCode", "ScheduledStartDate", "ScheduledEndDate", "BudgetCost", "CourseNotes",
                    "Approval1", "Approval1Date", "Approval2", "Approval2Date", "CourseName", "FullName",
                    "InstructorName", "TypeDescription"})},
            false};
}

// The catalogue tables a statement names ("dbo.<table>"), in the order it names them.
std::vector<const TableDef*> tablesOf(const QString& statement) {
    // Matches every dbo.<name> in the text, including qualified column references such as
    // dbo.EmployeePicture.Picture, where \w stops at the dot and captures only the table.
    static const QRegularExpression named(QStringLiteral("\\bdbo\\.(\\w+)"));
    std::vector<const TableDef*> tables;
    // In the employee query the select list names dbo.EmployeePicture before the FROM names
    // dbo.Employee, so the list runs EmployeePicture, Employee, Department, EmployeePositionTree.
    for (const QRegularExpressionMatch& m : named.globalMatch(statement)) {
        const TableDef* table = &TableCatalogue::get(m.captured(1));
        // Duplicates are found by the address of the entry TableCatalogue::get returns, so a table
        // named several times is kept once, at its first place.
        if (std::find(tables.begin(), tables.end(), table) == tables.end())
            tables.push_back(table);
    }
    return tables;
}

// The first table of the list that has a column named `field`; the list's order decides when two
// joined tables share a name, e.g. EmployeeNo in the employee query is typed from EmployeePicture,
// named first, when the catalogue lists it there.
const ColumnDef& columnOf(const std::vector<const TableDef*>& tables, const QString& field) {
    for (const TableDef* table : tables)
        if (const ColumnDef* column = table->column(field))
            return *column;
    // A field that no named table holds throws, so a definition with a wrong field name fails as
    // soon as its columns are asked for.
    throw std::out_of_range("no table of the statement has a column " + field.toStdString());
}

} // namespace

std::vector<Report> reports() {
    return {Report::Employee, Report::TrainingEvent, Report::Course, Report::Quiz, Report::TrainingRequest};
}

// Built once, on the first call, and indexed by the Report's value, so this list must follow the
// enum's order, which reports() also gives; a value past the fifth makes at() throw
// std::out_of_range.
const Definition& definition(Report report) {
    static const std::vector<Definition> definitions = {employee(), trainingEvent(), course(), quiz(),
                                                        trainingRequest()};
    return definitions.at(size_t(report));
}

// The line break is the only separator between many lines, e.g. "...Dbo_trainingevent.Duration"
// and "FROM ...", so the lines cannot be joined without one.
QString text(const Query& query) {
    return query.lines.join(QStringLiteral("\r\n"));
}

BoundStatement statement(const Definition& report, const Query& query, const QVariant& key,
                         const SqlDialect& dialect) {
    QString statement = text(query);
    // Each :Key (the report's keyParameter, e.g. :EmplNo) becomes a positional ?; \b keeps a
    // longer name that starts with the key from matching. Every query here names its key once,
    // which is why the single bound value below fills the statement.
    statement.replace(QRegularExpression(QLatin1Char(':') + report.keyParameter + QStringLiteral("\\b")),
                      QStringLiteral("?"));
    // A quoted name (a reserved word) is written the way the backend's tables name it.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    // Copies the text between quoted names as it stands and writes each name through
    // dialect.quote, then appends the rest after the last match; with no quoted name the text is
    // unchanged.
    QString written;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : quoted.globalMatch(statement)) {
        written += statement.mid(from, m.capturedStart() - from) + dialect.quote(m.captured(1));
        from = m.capturedEnd();
    }
    statement = written + statement.mid(from);
    // A text key is bound as its string form.
    if (report.keyType == KeyType::Text)
        return {statement, {key.toString()}};
    bool number = false;
    // An integer key binds as a whole number when it reads as one, e.g. "42" binds 42; otherwise
    // it binds null, and a comparison with NULL matches no row, so the report reads empty.
    const qlonglong whole = key.toLongLong(&number);
    return {statement, {number ? QVariant(whole) : QVariant()}};
}

// The column order matches what ReportReading fills: the offered fields in their listed order,
// then the display fields.
std::vector<ResultStore::Column> columns(const Query& query) {
    const std::vector<const TableDef*> tables = tablesOf(text(query));
    std::vector<ResultStore::Column> result;
    for (const QString& field : query.fields)
        result.push_back({field, storeKindOf(columnOf(tables, field).type)});
    // A display field's type is that of the column it reads in its own table, not of the code it
    // is looked up by.
    for (const DisplayField& display : query.displayFields)
        result.push_back({display.name,
                          storeKindOf(columnOf({&TableCatalogue::get(display.table)}, display.result).type)});
    return result;
}

} // namespace ReportSources
