/*
 * Builds the five report hosts and the factory that picks one by report kind. Each constructor
 * hands its report kind, a translated title, the data module and the moved place to
 * TInfoReportHost, then connects the base's Show button to the host's own slot, which prints
 * through showReport. makeInfoReportHost returns the new host as a TInfoReportHost owned by the
 * caller, so code that prints needs only the report kind.
 */
#include "windows/TInfoReportForms.h"

#include <QPushButton>

using ReportSources::Report;

// The employee host connects to Button1Click while the other four use ShowButtonClick; both slots
// only call showReport.
TEmployeeInfoReportForm::TEmployeeInfoReportForm(TTrainingDataModule* module, ReportPlace place,
                                                 QWidget* parent)
    : TInfoReportHost(Report::Employee, tr("Employee Information"), module, std::move(place), parent) {
    connect(showButton(), &QPushButton::clicked, this, &TEmployeeInfoReportForm::Button1Click);
}

TTrainingEventInfoReportForm::TTrainingEventInfoReportForm(TTrainingDataModule* module, ReportPlace place,
                                                           QWidget* parent)
    : TInfoReportHost(Report::TrainingEvent, tr("Training Event Information"), module, std::move(place),
                      parent) {
    connect(showButton(), &QPushButton::clicked, this, &TTrainingEventInfoReportForm::ShowButtonClick);
}

TCourseInfoReportForm::TCourseInfoReportForm(TTrainingDataModule* module, ReportPlace place, QWidget* parent)
    : TInfoReportHost(Report::Course, tr("Course Information"), module, std::move(place), parent) {
    connect(showButton(), &QPushButton::clicked, this, &TCourseInfoReportForm::ShowButtonClick);
}

TQuizInfoReportForm::TQuizInfoReportForm(TTrainingDataModule* module, ReportPlace place, QWidget* parent)
    : TInfoReportHost(Report::Quiz, tr("Quiz"), module, std::move(place), parent) {
    connect(showButton(), &QPushButton::clicked, this, &TQuizInfoReportForm::ShowButtonClick);
}

TTrainingRequestInfoReportForm::TTrainingRequestInfoReportForm(TTrainingDataModule* module, ReportPlace place,
                                                               QWidget* parent)
    : TInfoReportHost(Report::TrainingRequest, tr("Training Request"), module, std::move(place), parent) {
    connect(showButton(), &QPushButton::clicked, this, &TTrainingRequestInfoReportForm::ShowButtonClick);
}

// Has no default case, so a compiler that warns on unhandled enum values flags a Report value
// added without a host here.
std::unique_ptr<TInfoReportHost> makeInfoReportHost(Report report, TTrainingDataModule* module,
                                                    ReportPlace place, QWidget* parent) {
    switch (report) {
    case Report::Employee:
        return std::make_unique<TEmployeeInfoReportForm>(module, std::move(place), parent);
    case Report::TrainingEvent:
        return std::make_unique<TTrainingEventInfoReportForm>(module, std::move(place), parent);
    case Report::Course:
        return std::make_unique<TCourseInfoReportForm>(module, std::move(place), parent);
    case Report::Quiz:
        return std::make_unique<TQuizInfoReportForm>(module, std::move(place), parent);
    case Report::TrainingRequest:
        return std::make_unique<TTrainingRequestInfoReportForm>(module, std::move(place), parent);
    }
    // Only a value outside the five listed kinds gets here, and the function has no host to return
    // for it.
    Q_UNREACHABLE();
}
