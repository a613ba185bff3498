/*
 * Builds the employee page. It has a group of employee fields, then tabs for position history,
 * address and contact data, and notes, plus List, Print, Help and Import buttons. The history tab
 * holds a grid over EmployeePositionTable whose position column chooses from EmployeePositionTree.
 * connectActions runs after the constructor and wires the List button to the employee picker and
 * the history grid's add and remove buttons.
 */
#include "windows/TEmployeePage.h"

#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"
#include "windows/Choices.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;
using P = RecordPage::Pick;

TEmployeePage::TEmployeePage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("EmployeePage"), tr("Employee Information"), module->EmployeeTable, parent),
      module_(module) {
    QGroupBox* employee = addGroup(QStringLiteral("EmployeeGroup"), QStringLiteral("Employee"));
    addFields(employee,
              {
                  {"EmployeeNo", "Employee No", "EmployeeNo"},
                  {"FullName", "Full Name", "FullName"},
                  {"HireStartDate", "Hire Start Date", "HireStartDate", K::Date, true, P::Date},
                  {"HireEndDate", "End Date", "HireEndDate", K::Date, true, P::Date},
                  {"SocialSecurityNo", "Social Security No", "SocialSecurityNo"},
                  {"DriverLicenseNo", "Driver License No", "DriverLicenseNo"},
                  {"HealthCareNo", "Health Care No", "HealthCareNo"},
                  {"GroupCode", "Group Code", "GroupCode"},
                  {"CurrentPosition", "Current Position", "CurrentPositionName", K::Text, false, P::Position,
                   E::Line, nullptr, "CurrentPositionID"},
                  {"DepartmentCode", "Department Code", "DepartmentCode", K::Text, true, P::Department},
                  {"DepartmentName", "Department Name", "DepartmentName", K::Text, false},
              });
    QTabWidget* tabs = addTabs(QStringLiteral("EmployeeTabs"));
    auto* history = new QWidget(tabs);
    history->setObjectName(QStringLiteral("PositionHistoryTab"));
    // The column order fixes the index used below: Start Date is 0, End Date 1 and Position Name
    // 2.
    DataGrid* grid =
        addDetailGrid(history, QStringLiteral("PositionHistory"), module->EmployeePositionTable,
                      {{tr("Start Date"), QStringLiteral("StartDate"), QStringLiteral("StartDate"), K::Date},
                       {tr("End Date"), QStringLiteral("EndDate"), QStringLiteral("EndDate"), K::Date},
                       {tr("Position Name"), QStringLiteral("PositionName"), QStringLiteral("PositionID")}});
    // Column 2 stores PositionID and chooses among EmployeePositionTree rows by ID, showing
    // PositionName. Reordering the columns means changing this index.
    grid->setChoices(2, Choices::fromTable(module, QStringLiteral("EmployeePositionTree"),
                                           QStringLiteral("ID"), QStringLiteral("PositionName")));
    tabs->addTab(history, tr("Position History"));

    auto* personal = new QWidget(tabs);
    personal->setObjectName(QStringLiteral("PersonalInformationTab"));
    auto* personalLayout = new QVBoxLayout(personal);
    // The third argument puts the address group into the tab's own layout instead of the page
    // content, so it appears under the Personal Information tab.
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
    // The stretch keeps the address fields at the top of the tab.
    personalLayout->addStretch(1);
    tabs->addTab(personal, tr("Personal Information"));
    // Notes gets a tab of its own through addMemoTab rather than a field in a group.
    addMemoTab(tabs, {"Notes", "Notes", "Notes", K::Memo, true, P::None, E::Memo});

    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help, PageButton::Import});
    pageButton(PageButton::Import)->setEnabled(false); // only the administrator "Admin" imports
}

void TEmployeePage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    // The lambda captures this, so the current EmployeeNo is read when the List action fires, not
    // when it is connected.
    connectList([this, pickers] {
        return QVariant(pickers->PickEmployee(dataSet()->text(QStringLiteral("EmployeeNo"))));
    });
    // A history row gets its position and is left open for its dates.
    connectAdd(
        findChild<QToolButton*>(QStringLiteral("PositionHistoryAddButton")), module_->EmployeeTable,
        module_->EmployeePositionTable,
        [pickers](DataSet& row) { row.assignValue(QStringLiteral("PositionID"), pickers->PickPosition()); },
        true);
    // Both history buttons are found by names that begin with "PositionHistory", the grid name
    // given in the constructor, so renaming one means renaming the other.
    connectRemove(findChild<QToolButton*>(QStringLiteral("PositionHistoryRemoveButton")),
                  module_->EmployeePositionTable);
}
