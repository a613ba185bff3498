/*
 * Lists the fields an employee import can fill, in the order of the table below. Each entry pairs
 * an Employee column name with a title marked for translation; the column is looked up in the
 * catalogue's Employee definition, and the field takes the column's own name, the translated title
 * and whether the definition marks the column required. The list is rebuilt on every call from a
 * table built once.
 */
#include "exchange/EmployeeImport.h"

#include "engine/TableCatalogue.h"

#include <QCoreApplication>

std::vector<ImportField> employeeImportFields() {
    // QT_TRANSLATE_NOOP only marks the titles for extraction; they are translated below under the
    // same context, EmployeeImport. Titles are shown text and need not match the names, as Hobbys
    // shows as Hobbies.
    static const std::pair<const char*, const char*> titled[] = {
        {"EmployeeNo", QT_TRANSLATE_NOOP("EmployeeImport", "Employee No")},
        {"FullName", QT_TRANSLATE_NOOP("EmployeeImport", "Full Name")},
        {"HireStartDate", QT_TRANSLATE_NOOP("EmployeeImport", "Hire Start Date")},
        {"HireEndDate", QT_TRANSLATE_NOOP("EmployeeImport", "End Date")},
        {"SocialSecurityNo", QT_TRANSLATE_NOOP("EmployeeImport", "Social Security No")},
        {"DriverLicenseNo", QT_TRANSLATE_NOOP("EmployeeImport", "Driver License No")},
        {"HealthCareNo", QT_TRANSLATE_NOOP("EmployeeImport", "Health Care No")},
        {"GroupCode", QT_TRANSLATE_NOOP("EmployeeImport", "Group Code")},
        {"CurrentPositionID", QT_TRANSLATE_NOOP("EmployeeImport", "Current Position ID")},
        {"DepartmentCode", QT_TRANSLATE_NOOP("EmployeeImport", "Department Code")},
        {"Street", QT_TRANSLATE_NOOP("EmployeeImport", "Street")},
        {"Apartment", QT_TRANSLATE_NOOP("EmployeeImport", "Apartment/Suite")},
        {"City", QT_TRANSLATE_NOOP("EmployeeImport", "City")},
        {"State", QT_TRANSLATE_NOOP("EmployeeImport", "State")},
        {"Zip", QT_TRANSLATE_NOOP("EmployeeImport", "Zip/Postal Code")},
        {"Country", QT_TRANSLATE_NOOP("EmployeeImport", "Country")},
        {"EMail", QT_TRANSLATE_NOOP("EmployeeImport", "E-Mail")},
        {"OfficePhone", QT_TRANSLATE_NOOP("EmployeeImport", "Office Phone")},
        {"PhoneExt", QT_TRANSLATE_NOOP("EmployeeImport", "Ext.")},
        {"HomePhone", QT_TRANSLATE_NOOP("EmployeeImport", "Home Phone")},
        {"CellPhone", QT_TRANSLATE_NOOP("EmployeeImport", "Cell Phone")},
        {"PersonalWebPage", QT_TRANSLATE_NOOP("EmployeeImport", "Personal Web Page")},
        {"Notes", QT_TRANSLATE_NOOP("EmployeeImport", "Notes")},
        {"BirthDate", QT_TRANSLATE_NOOP("EmployeeImport", "Birth Date")},
        {"Gender", QT_TRANSLATE_NOOP("EmployeeImport", "Gender")},
        {"MaritalStatus", QT_TRANSLATE_NOOP("EmployeeImport", "Marital Status")},
        {"BloodType", QT_TRANSLATE_NOOP("EmployeeImport", "Blood Type")},
        {"WageType", QT_TRANSLATE_NOOP("EmployeeImport", "Wage Type")},
        {"EmergencyContactName", QT_TRANSLATE_NOOP("EmployeeImport", "Emergency Contact Name")},
        {"EmergencyPhone1", QT_TRANSLATE_NOOP("EmployeeImport", "Emergency Phone 1")},
        {"EmergencyPhone2", QT_TRANSLATE_NOOP("EmployeeImport", "Emergency Phone 2")},
        {"EmergencyNote", QT_TRANSLATE_NOOP("EmployeeImport", "Emergency Note")},
        {"MedicalInformation", QT_TRANSLATE_NOOP("EmployeeImport", "Medical Information")},
        {"OtherInformation", QT_TRANSLATE_NOOP("EmployeeImport", "Other Information")},
        {"Explanation1", QT_TRANSLATE_NOOP("EmployeeImport", "Explanation 1")},
        {"Explanation2", QT_TRANSLATE_NOOP("EmployeeImport", "Explanation 2")},
        {"Hobbys", QT_TRANSLATE_NOOP("EmployeeImport", "Hobbies")},
    };
    // All lookups below go to this one Employee definition.
    const TableDef& employee = TableCatalogue::get(QStringLiteral("Employee"));
    std::vector<ImportField> fields;
    for (const auto& [field, title] : titled) {
        const ColumnDef* column = employee.column(QString::fromLatin1(field));
        // Every name listed must exist in the Employee definition; Q_ASSERT checks that only in
        // debug builds.
        Q_ASSERT(column);
        // The name comes from the column rather than from the literal, so the catalogue's spelling
        // is the one used.
        fields.push_back({column->name, QCoreApplication::translate("EmployeeImport", title),
                          employee.isRequired(*column)});
    }
    return fields;
}
