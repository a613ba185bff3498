/*
 * Builds the SQL text and bound values for five search pages from one table of definitions. Each
 * definition holds fixed lines, filter conditions tied to boxes, an order line and the result
 * fields. definition() builds the table once, on first use. build() adds one "AND column op ?"
 * line per filled box and collects the values in the same order as the question marks.
 * forReading() then turns a SELECT DISTINCT into a GROUP BY for PostgreSQL, and resultColumns()
 * maps a page's fields to result store columns.
 */
#include "domain/SearchStatements.h"

#include "engine/ColumnValues.h"

#include "domain/StatementRows.h"
#include "engine/ValueError.h"
#include "i18n/RegionalDates.h"

#include <QLocale>
#include <stdexcept>
#include <tuple>

namespace SearchStatements {

namespace {

// Short names keep the condition tables readable; From and To are inclusive bounds (>= and <=), so
// a from/to pair on one column gives a closed range.
constexpr auto Eq = Comparison::Equals;
constexpr auto From = Comparison::AtLeast;
constexpr auto To = Comparison::AtMost;
constexpr auto Has = Comparison::Contains;

// A condition whose box is bound as typed text, or as an escaped pattern when the comparison is
// Contains; the false flag keeps build() from reading it as a date.
Condition text(const char* box, const char* column, Comparison comparison) {
    return {QString::fromUtf8(box), QString::fromLatin1(column), comparison, false};
}
// The true flag makes build() read the box through RegionalDates and bind a QDateTime, refusing
// text that holds no date.
Condition date(const char* box, const char* column, Comparison comparison) {
    return {QString::fromUtf8(box), QString::fromLatin1(column), comparison, true};
}
// Turns (name, type, width) triples into result fields, keeping their order; resultColumns() and
// forReading() both depend on that order and count matching the select list.
std::vector<ResultField> fields(std::initializer_list<std::tuple<const char*, ColumnType, int>> list) {
    std::vector<ResultField> result;
    for (const auto& [name, type, width] : list)
        result.push_back({QString::fromLatin1(name), type, width});
    return result;
}
// One-letter aliases for the column types used in the field tables below.
constexpr auto T = ColumnType::Text;
constexpr auto I = ColumnType::Integer;
constexpr auto D = ColumnType::DateTime;
constexpr auto M = ColumnType::Money;
constexpr auto F = ColumnType::Float;

// Fills the result side of each definition: the query data source, the key column a row is opened
// by, the data set that holds the record, and the fields in select-list order.
void addResults(std::vector<Definition>& d) {
    auto& requests = d[int(Page::Requests)];
    requests.dataSource = QStringLiteral("RequestQS");
    requests.keyField = QStringLiteral("RequestID");
    requests.recordDataSet = QStringLiteral("RequestTable");
    requests.fields = fields({{"RequestID", I, 0},
                              {"CourseCode", T, 10},
                              {"RequestDate", D, 0},
                              {"Location", T, 50},
                              {"TrainingTypeCode", T, 10},
                              {"BudgetCost", M, 0},
                              {"Approval1", T, 20},
                              {"Approval1Date", D, 0},
                              {"Approval2", T, 20},
                              {"Approval2Date", D, 0},
                              {"InstructorCode", T, 10},
                              {"InstructorName", T, 80},
                              {"EmployeeNo", T, 10},
                              {"FullName", T, 80},
                              {"CourseName", T, 10},
                              {"TypeDescription", T, 100},
                              {"ScheduledStartDate", D, 0},
                              {"ScheduledEndDate", D, 0}});
    auto& events = d[int(Page::Events)];
    events.dataSource = QStringLiteral("EventQS");
    events.keyField = QStringLiteral("EventNo");
    events.recordDataSet = QStringLiteral("EventTable");
    events.fields = fields({{"EventNo", T, 10},
                            {"EventTitle", T, 100},
                            {"EventTypeCode", T, 10},
                            {"TypeDescription", T, 100},
                            {"Category", T, 20},
                            {"CourseCode", T, 10},
                            {"InstructorCode", T, 10},
                            {"RefStandard", T, 100},
                            {"RefAudit", T, 100},
                            {"Status", T, 10},
                            {"BudgetCost", M, 0},
                            {"ActualCost", M, 0},
                            {"InstructorName", T, 80},
                            {"CourseName", T, 10},
                            {"ScheduledStartDate", D, 0},
                            {"ScheduledEndDate", D, 0},
                            {"ActualStartDate", D, 0},
                            {"ActualEndDate", D, 0}});
    // Score rows are keyed by EventNo and open records in EventTable, so every trainee row of one
    // event leads to the same event record.
    auto& scores = d[int(Page::Scores)];
    scores.dataSource = QStringLiteral("ScoreQS");
    scores.keyField = QStringLiteral("EventNo");
    scores.recordDataSet = QStringLiteral("EventTable");
    scores.fields = fields({{"EventNo", T, 10},
                            {"EventTitle", T, 100},
                            {"InstructorName", T, 80},
                            {"CourseName", T, 10},
                            {"Score1", F, 0},
                            {"Score2", F, 0},
                            {"Score3", F, 0},
                            {"FinalScore", F, 0},
                            {"FullName", T, 80},
                            {"CourseCode", T, 10},
                            {"InstructorCode", T, 10},
                            {"EmployeeNo", T, 20},
                            {"DepartmentCode", T, 10},
                            {"ActualStartDate", D, 0},
                            {"ActualEndDate", D, 0}});
    auto& courses = d[int(Page::Courses)];
    courses.dataSource = QStringLiteral("CourseQS");
    courses.keyField = QStringLiteral("CourseCode");
    courses.recordDataSet = QStringLiteral("CourseTable");
    courses.fields = fields({{"CourseCode", T, 10},
                             {"CourseName", T, 10},
                             {"CourseTypeCode", T, 10},
                             {"CourseTypeName", T, 100},
                             {"RefStandard", T, 100}});
    auto& employees = d[int(Page::Employees)];
    employees.dataSource = QStringLiteral("EmployeeQS");
    employees.keyField = QStringLiteral("EmployeeNo");
    employees.recordDataSet = QStringLiteral("EmployeeTable");
    employees.fields = fields({{"EmployeeNo", T, 20},
                               {"FullName", T, 80},
                               {"HireStartDate", D, 0},
                               {"HireEndDate", D, 0},
                               {"SocialSecurityNo", T, 20},
                               {"DepartmentName", T, 100},
                               {"Street", T, 50},
                               {"Apartment", T, 30},
                               {"City", T, 20},
                               {"Zip", T, 10},
                               {"HomePhone", T, 15},
                               {"PositionName", T, 100},
                               {"PositionCode", T, 10},
                               {"DriverLicenseNo", T, 20},
                               {"HealthCareNo", T, 20},
                               {"State", T, 10}});
}

// Converts Latin-1 literals into the fixed lines; build() joins them with CRLF, so each literal
// becomes one line of the statement.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromLatin1(t);
    return list;
}

// One definition per Page, indexed by the enum value. Each brace assignment is aggregate
// initialization, so any member it does not list is reset to its default; the result members are
// therefore filled afterwards by addResults().
std::vector<Definition> makeDefinitions() {
    std::vector<Definition> d(5);
    // Every fixed text ends in a WHERE that holds for the wanted rows, so each condition line can
    // start with AND whether or not an earlier box was filled. The two start-date boxes both test
    // ScheduledStartDate and so form a range.
    d[int(Page::Requests)] = {
        QStringLiteral("RequestQuery"),
        lines({"SELECT Trainingrequests.RequestID, Trainingrequests.RequestDate,",
               " Trainingrequests.CourseCode, Trainingrequests.Location, Trainingrequests.TrainingTypeCode,",
               " Trainingrequests.ScheduledStartDate, Trainingrequests.ScheduledEndDate,",
               " Trainingrequests.BudgetCost,",
               " Trainingrequests.Approval1, Trainingrequests.Approval1Date,",
               " Trainingrequests.Approval2, Trainingrequests.Approval2Date,",
               " Instructor.InstructorCode, Instructor.InstructorName,",
               " Trainingrequests.EmployeeNo, Employee.FullName, Course.CourseName,",
               " Trainingtype.TypeDescription", "FROM dbo.TrainingRequest Trainingrequests",
               " LEFT OUTER JOIN dbo.TrainingInstructor Instructor",
               " ON  (Trainingrequests.Instructor = Instructor.InstructorCode)",
               " LEFT OUTER JOIN dbo.Employee Employee",
               " ON  (Trainingrequests.EmployeeNo = Employee.EmployeeNo)",
               " LEFT OUTER JOIN dbo.TrainingCourse Course",
               " ON  (Trainingrequests.CourseCode = Course.CourseCode)",
               " LEFT OUTER JOIN dbo.TrainingType Trainingtype",
               " ON  (Trainingrequests.TrainingTypeCode = Trainingtype.TypeCode)",
               "WHERE ( Trainingrequests.RequestID>0 )"}),
        {text("Employee No", "Trainingrequests.EmployeeNo", Eq),
         text("Instructor", "Trainingrequests.Instructor", Eq),
         text("Course", "Trainingrequests.CourseCode", Eq),
         text("Training Type", "Trainingrequests.TrainingTypeCode", Eq),
         date("Course Start Date (from)", "Trainingrequests.ScheduledStartDate", From),
         date("Course Start Date (to)", "Trainingrequests.ScheduledStartDate", To),
         date("Request Date (from)", "Trainingrequests.RequestDate", From),
         date("Request Date (to)", "Trainingrequests.RequestDate", To),
         text("Notes", "Trainingrequests.CourseNotes", Has)},
        QStringLiteral("ORDER BY Trainingrequests.ScheduledStartDate DESC")};
    // The trainee join yields one row per trainee, so the Employee No and Department boxes can
    // filter on it; DISTINCT folds those rows back to one row per event.
    d[int(Page::Events)] = {
        QStringLiteral("EventQuery"),
        lines({"SELECT DISTINCT Trainingevent.EventNo, Trainingevent.EventTitle,",
               " Trainingevent.EventTypeCode, Eventtype.TypeDescription,",
               " Trainingevent.Category, Trainingevent.CourseCode,",
               " Trainingevent.InstructorCode, Trainingevent.RefStandard,",
               " Trainingevent.RefAudit, Trainingevent.Status,",
               " Trainingevent.ScheduledStartDate, Trainingevent.ScheduledEndDate,",
               " Trainingevent.ActualStartDate, Trainingevent.ActualEndDate,", " Trainingevent.BudgetCost,",
               " Trainingevent.ActualCost, Instructor.InstructorName, Course.CourseName",
               "FROM dbo.TrainingEvent Trainingevent", " LEFT OUTER JOIN dbo.TrainingInstructor Instructor",
               " ON  (Trainingevent.InstructorCode = Instructor.InstructorCode)",
               " LEFT OUTER JOIN dbo.TrainingCourse Course",
               " ON  (Trainingevent.CourseCode = Course.CourseCode)",
               " LEFT OUTER JOIN dbo.TrainingEventTrainee Eventtrainee",
               " ON  (Trainingevent.EventNo = Eventtrainee.EventNo)",
               " LEFT OUTER JOIN dbo.TrainingEventType Eventtype",
               " ON  (Trainingevent.EventTypeCode = Eventtype.TypeCode)",
               "WHERE ( Trainingevent.EventNo <>'' )"}),
        {text("Employee No", "Eventtrainee.Trainee", Eq),
         text("Instructor", "Trainingevent.InstructorCode", Eq),
         text("Course", "Trainingevent.CourseCode", Eq),
         date("Scheduled Date (from)", "Trainingevent.ScheduledStartDate", From),
         date("Scheduled Date (to)", "Trainingevent.ScheduledEndDate", To),
         date("Actual Date (from)", "Trainingevent.ActualStartDate", From),
         date("Actual Date (to)", "Trainingevent.ActualEndDate", To),
         text("Event Type", "Trainingevent.EventTypeCode", Eq),
         text("Department", "Eventtrainee.DepartmentCode", Eq),
         text("Event Name", "Trainingevent.EventTitle", Has), text("Category", "Trainingevent.Category", Has),
         text("Status", "Trainingevent.Status", Eq), text("Ref.Audit", "Trainingevent.RefAudit", Has),
         text("Ref.Std.", "Trainingevent.RefStandard", Has)},
        QStringLiteral("ORDER BY Trainingevent.EventNo DESC")};
    // One row per trainee and event with the trainee's scores. The final AND drops rows without a
    // matching employee, because a NULL EmployeeNo from the outer join makes "<> ''" unknown and
    // not true.
    d[int(Page::Scores)] = {
        QStringLiteral("ScoreQuery"),
        lines({"SELECT DISTINCT Trainingevent.EventNo, Trainingevent.EventTitle,",
               " Trainingevent.ActualStartDate, Trainingevent.ActualEndDate,",
               " Instructor.InstructorName, Course.CourseName, Eventtrainee.Score1,",
               " Eventtrainee.Score2, Eventtrainee.Score3, Eventtrainee.FinalScore,",
               " Employee.FullName, Trainingevent.CourseCode, Trainingevent.InstructorCode,",
               " Employee.EmployeeNo, Eventtrainee.DepartmentCode", "FROM dbo.TrainingEvent Trainingevent",
               "LEFT OUTER JOIN dbo.TrainingInstructor Instructor",
               " ON  (Trainingevent.InstructorCode = Instructor.InstructorCode)",
               "LEFT OUTER JOIN dbo.TrainingCourse Course",
               " ON  (Trainingevent.CourseCode = Course.CourseCode)",
               "LEFT OUTER JOIN dbo.TrainingEventTrainee Eventtrainee",
               " ON  (Trainingevent.EventNo = Eventtrainee.EventNo)", "LEFT OUTER JOIN dbo.Employee Employee",
               " ON  (Eventtrainee.Trainee = Employee.EmployeeNo)", "WHERE ( Trainingevent.EventNo <>'' )",
               "AND ( Employee.EmployeeNo <>'' )"}),
        {text("Employee No", "Eventtrainee.Trainee", Eq),
         text("Instructor", "Trainingevent.InstructorCode", Eq),
         text("Course", "Trainingevent.CourseCode", Eq),
         date("Actual Date (from)", "Trainingevent.ActualStartDate", From),
         date("Actual Date (to)", "Trainingevent.ActualEndDate", To),
         text("Event Type", "Trainingevent.EventTypeCode", Eq),
         text("Department", "Eventtrainee.DepartmentCode", Eq),
         text("Event Name", "Trainingevent.EventTitle", Has),
         text("Category", "Trainingevent.Category", Has)},
        QStringLiteral("ORDER BY Trainingevent.EventNo DESC")};
    // The resource tables are joined only so that the Resource box can filter; DISTINCT removes
    // the repeats that a course with several resources would give.
    d[int(Page::Courses)] = {
        QStringLiteral("CourseQuery"),
        lines({"SELECT DISTINCT Course.CourseCode, Course.CourseName, Course.CourseTypeCode,",
               " Coursetype.CourseTypeName, Course.RefStandard", "FROM dbo.TrainingCourse Course",
               " LEFT OUTER JOIN dbo.TrainingCourseType Coursetype",
               "  ON  (Course.CourseTypeCode = Coursetype.CourseTypeCode)",
               " LEFT OUTER JOIN dbo.TrainingCourseResource Courseresource",
               "  ON  (Course.CourseCode = Courseresource.CourseCode)",
               " LEFT OUTER JOIN dbo.TrainingResource Trainingresource",
               "  ON  (Courseresource.ResourceCode = Trainingresource.ResourceCode)",
               "WHERE ( Course.CourseCode <>'' )"}),
        {text("Course", "Course.CourseCode", Eq), text("Resource", "Courseresource.ResourceCode", Eq),
         text("Course Type", "Course.CourseTypeCode", Eq), text("Ref.Standard", "Course.RefStandard", Eq)},
        QStringLiteral("ORDER BY Course.CourseCode")};
    // The Department and Group Code boxes filter on Employee columns that the select list does not
    // return.
    d[int(Page::Employees)] = {
        QStringLiteral("EmployeeQuery"),
        lines({"SELECT Employee.EmployeeNo, Employee.FullName,",
               " Employee.HireStartDate, Employee.HireEndDate,",
               " Employee.SocialSecurityNo, Department.DepartmentName,",
               " Employee.Street, Employee.Apartment, Employee.City,",
               " Employee.Zip, Employee.HomePhone, Positions.PositionName,",
               " Positions.PositionCode, Employee.DriverLicenseNo,", " Employee.HealthCareNo, Employee.State",
               "FROM dbo.Employee Employee", " LEFT OUTER JOIN dbo.Department Department",
               " ON  (Employee.DepartmentCode = Department.DepartmentNo)",
               " LEFT OUTER JOIN dbo.EmployeePositionTree Positions",
               " ON  (Employee.CurrentPositionID = Positions.ID)", "WHERE ( Employee.EmployeeNo <>'' )"}),
        {text("Employee No", "Employee.EmployeeNo", Eq), text("Employee Name", "Employee.FullName", Has),
         text("Position", "Positions.PositionCode", Eq), text("Department", "Employee.DepartmentCode", Eq),
         text("Group Code", "Employee.GroupCode", Eq),
         date("Hire Start Date (from)", "Employee.HireStartDate", From),
         date("Hire Start Date (to)", "Employee.HireStartDate", To),
         date("Hire End Date (from)", "Employee.HireEndDate", From),
         date("Hire End Date (to)", "Employee.HireEndDate", To)},
        QStringLiteral("ORDER BY Employee.FullName")};
    // Must follow the assignments above, since each of them reset the result members of its
    // definition.
    addResults(d);
    return d;
}

// Maps a comparison to its SQL operator; the empty fallback is reached only by a value outside the
// four listed cases.
QString operatorOf(Comparison comparison) {
    switch (comparison) {
    case Comparison::Equals:
        return QStringLiteral("=");
    case Comparison::AtLeast:
        return QStringLiteral(">=");
    case Comparison::AtMost:
        return QStringLiteral("<=");
    case Comparison::Contains:
        return QStringLiteral("LIKE");
    }
    return {};
}

// The condition's line; a LIKE names its escape character, the same on every backend.
QString conditionLine(const Condition& c) {
    // For example, Event Name gives "AND Trainingevent.EventTitle LIKE ? ESCAPE '\'"; the C++
    // literal '\\' writes a single backslash into the SQL.
    const QString line = QStringLiteral("AND %1 %2 ?").arg(c.column, operatorOf(c.comparison));
    return c.comparison == Comparison::Contains ? line + QStringLiteral(" ESCAPE '\\'") : line;
}

// A box that searches inside a text finds what was typed, letter for letter: the wildcards typed
// (% and _) and the escape character are escaped so that each matches only itself, and so is "["
// (SQL Server reads "[a-z]" as a set of letters).
QString containsPattern(const QString& typed) {
    // The pattern is wrapped in % so the text may occur anywhere. For example, typed 50%_a becomes
    // %50\%\_a%: the typed % and _ each get a backslash, and the letters are copied as they are.
    QString pattern = QStringLiteral("%");
    for (const QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

} // namespace

// One store column per result field, in definition order, with the kind taken from storeKindOf for
// the field's type.
std::vector<ResultStore::Column> resultColumns(Page page) {
    std::vector<ResultStore::Column> columns;
    for (const ResultField& field : definition(page).fields)
        columns.push_back({field.name, storeKindOf(field.type)});
    return columns;
}

// All five pages, in the same order as their indexes in the definitions table.
std::vector<Page> pages() {
    return {Page::Requests, Page::Events, Page::Scores, Page::Courses, Page::Employees};
}

// The static local is built once, on the first call, and C++ makes that initialization
// thread-safe; at() throws std::out_of_range for a page outside the five.
const Definition& definition(Page page) {
    static const std::vector<Definition> definitions = makeDefinitions();
    return definitions.at(size_t(page));
}

// boxTexts[i] belongs to conditions[i]. For example, a Courses search with only "C1" in the Course
// box gives the fixed lines, then "AND Course.CourseCode = ?", then "ORDER BY Course.CourseCode",
// with values ["C1"].
BoundStatement build(Page page, const QStringList& boxTexts) {
    const Definition& d = definition(page);
    // Mismatched counts would pair texts with the wrong conditions, so the call is refused before
    // any line is built.
    if (boxTexts.size() != qsizetype(d.conditions.size()))
        throw std::invalid_argument("one text per filter box");
    QStringList statement = d.fixedLines;
    QVariantList values;
    for (size_t i = 0; i < d.conditions.size(); ++i) {
        const Condition& c = d.conditions[i];
        const QString typed = ColumnValues::withoutNuls(boxTexts[qsizetype(i)]);
        // An empty box adds neither a line nor a value, which keeps the values list in step with
        // the question marks of the lines actually added.
        if (typed.isEmpty())
            continue;
        statement << conditionLine(c);
        if (c.date) {
            // Read here, not by the database: the embedded database has no date type and would
            // compare the text with stored values letter by letter.
            const QDateTime day = RegionalDates::read(typed);
            // The message names the box and shows today's date in the regional short format as an
            // example of what to type.
            if (!day.isValid())
                throw ValueError(QStringLiteral("\"%1\" does not hold a date. Type a date like %2.")
                                     .arg(c.box, QLocale().toString(QDate::currentDate(),
                                                                    RegionalDates::shortDateFormat())));
            // Values are appended in the same order as their lines, and so match the positional ?
            // marks.
            values << day;
        } else if (c.comparison == Comparison::Contains) {
            // The embedded database refuses a LIKE pattern of more than 50,000 bytes ("pattern too
            // complex"); the box says so on every backend rather than fail on one.
            const QString pattern = containsPattern(typed);
            // The size is counted in UTF-8 bytes of the finished pattern, so the two % signs and
            // every escape backslash count too.
            if (pattern.toUtf8().size() > 50000)
                throw ValueError(
                    QStringLiteral("\"%1\" holds too long a text to search for. Shorten it.").arg(c.box));
            values << pattern;
        } else {
            // Equals, AtLeast and AtMost on text boxes bind the typed text unchanged.
            values << typed;
        }
    }
    // The order line always comes last, after a CRLF; forReading() finds it by that "\r\nORDER BY"
    // text.
    statement << d.orderLine;
    // The lines are joined with CRLF and the values returned beside them, for binding by position.
    return {statement.join(QStringLiteral("\r\n")), values};
}

// Any statement that is not for PostgreSQL, or does not start with SELECT DISTINCT, or has no CRLF
// ORDER BY, comes back unchanged. Otherwise DISTINCT is dropped and the rows are grouped by every
// select column, which keeps the same set of rows; the values are passed through as they are.
BoundStatement forReading(Page page, const BoundStatement& statement, Backend backend) {
    static const QString distinct = QStringLiteral("SELECT DISTINCT ");
    static const QString order = QStringLiteral("\r\nORDER BY ");
    const QString& text = statement.text;
    // lastIndexOf finds the order line that build() appended last; typed text never reaches the
    // statement text, since it is bound as values.
    const qsizetype orderAt = text.lastIndexOf(order);
    if (backend != Backend::PostgreSql || !text.startsWith(distinct) || orderAt < 0)
        return statement;
    // The select list names the page's fields, one column each.
    QStringList positions;
    // Courses has five fields and so gets "1, 2, 3, 4, 5"; Events has eighteen and gets 1 through
    // 18.
    for (size_t column = 1; column <= definition(page).fields.size(); ++column)
        positions << QString::number(column);
    // Keeps everything between "SELECT DISTINCT " and the order line: the select list, the joins,
    // the WHERE and the condition lines.
    QString grouped = QStringLiteral("SELECT ") + text.mid(distinct.size(), orderAt - distinct.size());
    // The GROUP BY is placed before the order line; for Courses the end reads "...WHERE (
    // Course.CourseCode <>'' )\r\nGROUP BY 1, 2, 3, 4, 5\r\nORDER BY Course.CourseCode".
    grouped += QStringLiteral("\r\nGROUP BY ") + positions.join(QStringLiteral(", ")) + text.mid(orderAt);
    return {grouped, statement.values};
}

} // namespace SearchStatements
