#pragma once

#include "domain/ReportSources.h"
#include "widgets/ReportPreview.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class DataSet;
struct LoadedTemplate;
class QPushButton;
class TTrainingDataModule;

// What a print needs to know about the workstation: the language setting that picks the
// template, and the program's folder the templates lie in.
struct ReportPlace {
    QString language = QStringLiteral("English");
    QString programFolder;
};

// The host of one information report, made by a record page's Print action for a single print
// and destroyed after it. It is given the key of the record on screen; its show operation
// loads the template for the language, runs the report's queries for the key and shows the
// pages in the preview, returning when the preview is closed. Its own small window, with the
// Show button that starts the show operation, is never displayed.
class TInfoReportHost : public QWidget {
    Q_OBJECT

public:
    TInfoReportHost(ReportSources::Report report, QString title, TTrainingDataModule* module,
                    ReportPlace place, QWidget* parent = nullptr);

    // The table whose current record a report prints, and the column that holds its key.
    struct KeySource {
        DataSet* table;
        QString column;
    };
    static KeySource keySource(ReportSources::Report report, const TTrainingDataModule* module);

    ReportSources::Report report() const { return report_; }
    void setReportKey(const QVariant& key) { key_ = key; }
    // The key of the record the key source's table stands on (empty or 0 on an empty table).
    void setKeyFromCurrentRecord();
    QPushButton* showButton() const { return showButton_; }

protected:
    // Throws DatabaseError when a query is refused; no preview is shown then.
    void showReport();

private:
    // What the preview's Edit opens, and how the report is laid out again after a save.
    ReportPreview::TemplateEditing templateEditing(const LoadedTemplate& loaded,
                                                   const ReportData& data) const;
    void tellTemplateIssues(const QString& file, const QStringList& issues) const;

    ReportSources::Report report_;
    QString title_;
    TTrainingDataModule* module_;
    ReportPlace place_;
    QVariant key_;
    QPushButton* showButton_;
};
