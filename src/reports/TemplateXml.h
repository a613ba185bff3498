#pragma once

#include "reports/ReportTemplate.h"
#include "reports/TemplateIssue.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <vector>

// Report templates in our XML format:
//
//   <skilloryReport formatVersion="1">
//     <dataset name="_EmployeeDataSet"><field name="FullName"/>...</dataset>
//     <page name="..." paperWidth=".." paperHeight=".." orientation="portrait|landscape" margin...>
//       <band kind="reportTitle|pageHeader|header|masterData|detailData|subDetailData|summary" ...>
//         <memo name=".." left=".." ...>text with [expressions]</memo>
//         <line .../> <rectangle .../> <picture .../>
//
// Lengths are integer hundredths of a millimetre. Reading never fails outright: a file that is
// not ours gives one issue and an empty template; faults inside one of ours (unknown elements,
// values, datasets or fields, memo texts that do not parse, objects outside their band) each
// give an issue with their place, and everything that can be used is kept.
namespace TemplateXml {

inline const QString rootElement = QStringLiteral("skilloryReport");
inline const QString versionAttribute = QStringLiteral("formatVersion");

struct ReadResult {
    ReportTemplate layout;
    std::vector<TemplateIssue> issues; // in file order
};

// `fileName` is how issues name the file.
ReadResult read(QIODevice& device, const QString& fileName);
ReadResult read(const QString& path);

// The canonical text of a template: the same template always gives the same bytes.
QByteArray write(const ReportTemplate& layout);

// Replaces the file at `path` all at once: when writing fails, the file there stays as it was.
bool save(const ReportTemplate& layout, const QString& path, QString* error = nullptr);

} // namespace TemplateXml
