/*
 * Builds the employee record page over the module's EmployeeTable. It has an Employee group of
 * fields, then tabs for position history, personal information and notes, then the page buttons.
 * The position-history grid reads EmployeePositionTable and takes its position names from a
 * lookup. The personal tab gets its own vertical layout so that its address group is placed inside
 * that tab.
 */
#include "TEmployeePage.h"

#include "Choices.h"
#include "data/TTrainingDataModule.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;

TEmployeePage::TEmployeePage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("EmployeePage"), QStringLiteral("Employee Information"), module->EmployeeTable, parent) {
    QGroupBox* employee = addGroup(QStringLiteral("EmployeeGroup"), QStringLiteral("Employee"));
    addFields(employee, {
        {"EmployeeNo", "Employee No", "EmployeeNo"},
        {"FullName", "Full Name", "FullName"},
        {"HireStartDate", "Hire Start Date", "HireStartDate", K::Date, true, true},
        {"HireEndDate", "End Date", "HireEndDate", K::Date, true, true},
        {"SocialSecurityNo", "Social Security No", "SocialSecurityNo"},
        {"DriverLicenseNo", "Driver License No", "DriverLicenseNo"},
        {"HealthCareNo", "Health Care No", "HealthCareNo"},
        {"GroupCode", "Group Code", "GroupCode"},
        {"CurrentPosition", "Current Position", "CurrentPositionName", K::Text, false, true},
        {"DepartmentCode", "Department Code", "DepartmentCode", K::Text, true, true},
        {"DepartmentName", "Department Name", "DepartmentName", K::Text, false},
    });
    QTabWidget* tabs = addTabs(QStringLiteral("EmployeeTabs"));
    auto* history = new QWidget(tabs);
    history->setObjectName(QStringLiteral("PositionHistoryTab"));
    // Three columns, indices 0 to 2: start date, end date and position name.
    DataGrid* grid = addDetailGrid(history, QStringLiteral("PositionHistory"), module->EmployeePositionTable,
                                   {{QStringLiteral("Start Date"), QStringLiteral("StartDate"), QStringLiteral("StartDate"), K::Date},
                                    {QStringLiteral("End Date"), QStringLiteral("EndDate"), QStringLiteral("EndDate"), K::Date},
                                    {QStringLiteral("Position Name"), QStringLiteral("PositionName"), QStringLiteral("PositionID")}});
    // Index 2 is the Position Name column. It picks from EmployeePositionTree, by ID and
    // PositionName.
    grid->setChoices(2, Choices::fromTable(module, QStringLiteral("EmployeePositionTree"), QStringLiteral("ID"), QStringLiteral("PositionName")));
    tabs->addTab(history, QStringLiteral("Position History"));

    auto* personal = new QWidget(tabs);
    personal->setObjectName(QStringLiteral("PersonalInformationTab"));
    // The layout is passed to addGroup so the Address group is placed in this tab rather than in
    // the page's own content.
    auto* personalLayout = new QVBoxLayout(personal);
    QGroupBox* address = addGroup(QStringLiteral("AddressGroup"), QStringLiteral("Adress"), personalLayout);
    addFields(address, {
        {"Street", "Street", "Street"},
        {"Apartment", "Apartment/Suite", "Apartment"},
        {"City", "City", "City"},
        {"State", "State", "State"},
        {"Zip", "Zip/Postal Code", "Zip"},
        {"Country", "Country", "Country"},
        {"EMail", "E-Mail", "EMail"},
        {"OfficePhone", "Office Phone", "OfficePhone"},
        {"PhoneExt", "Ext.", "PhoneExt"},
        {"HomePhone", "Home Phone", "HomePhone"},
        {"CellPhone", "Cell Phone", "CellPhone"},
        {"PersonalWebPage", "Personel Web Page", "PersonalWebPage"},
    });
    // The stretch takes the spare height below the group, keeping the address fields at the top of
    // the tab.
    personalLayout->addStretch(1);
    tabs->addTab(personal, QStringLiteral("Personal Information"));
    addMemoTab(tabs, {"Notes", "Notes", "Notes", K::Memo, true, false, E::Memo});

    // Import is added with the other buttons so that it exists for the next line to disable it.
    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help, PageButton::Import});
    pageButton(PageButton::Import)->setEnabled(false); // only the administrator "Admin" imports
}
