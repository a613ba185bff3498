/*
 * Declares the five hosts, each a TInfoReportHost adding only a slot that calls showReport, and
 * the factory that makes one by report kind. Every constructor takes the data module and a
 * ReportPlace by value, which it moves to the base.
 */
#pragma once

#include "windows/TInfoReportHost.h"

#include <memory>

// The five report hosts, one per record page with a Print button.

class TEmployeeInfoReportForm : public TInfoReportHost {
    Q_OBJECT
public:
    TEmployeeInfoReportForm(TTrainingDataModule* module, ReportPlace place, QWidget* parent = nullptr);
public slots:
    // The constructor connects the Show button to this slot by member pointer, so renaming it
    // means changing that connect too.
    void Button1Click() { showReport(); }
};

class TTrainingEventInfoReportForm : public TInfoReportHost {
    Q_OBJECT
public:
    TTrainingEventInfoReportForm(TTrainingDataModule* module, ReportPlace place, QWidget* parent = nullptr);
public slots:
    void ShowButtonClick() { showReport(); }
};

class TCourseInfoReportForm : public TInfoReportHost {
    Q_OBJECT
public:
    TCourseInfoReportForm(TTrainingDataModule* module, ReportPlace place, QWidget* parent = nullptr);
public slots:
    void ShowButtonClick() { showReport(); }
};

class TQuizInfoReportForm : public TInfoReportHost {
    Q_OBJECT
public:
    TQuizInfoReportForm(TTrainingDataModule* module, ReportPlace place, QWidget* parent = nullptr);
public slots:
    void ShowButtonClick() { showReport(); }
};

class TTrainingRequestInfoReportForm : public TInfoReportHost {
    Q_OBJECT
public:
    TTrainingRequestInfoReportForm(TTrainingDataModule* module, ReportPlace place, QWidget* parent = nullptr);
public slots:
    void ShowButtonClick() { showReport(); }
};

// The host of a report, made for one print.
std::unique_ptr<TInfoReportHost> makeInfoReportHost(ReportSources::Report report, TTrainingDataModule* module,
                                                    ReportPlace place, QWidget* parent);
