#pragma once

#include "exchange/ZipReader.h"

#include <QString>
#include <QXmlStreamReader>
#include <optional>
#include <vector>

// An Office Open XML file (a Word document, an Excel workbook) as the parts of its zip archive
// and the relationships that lead from one part to another: the package's own relationships name
// the main document, the main document's name its sheets, shared strings and styles.
class OfficePackage {
public:
    struct Relationship {
        QString id;
        QString type; // the type's last path step: "officeDocument", "worksheet", "styles", ...
        QString part; // the target as the archive names it ("xl/worksheets/sheet1.xml")
    };

    explicit OfficePackage(const QString& path) : zip_(path) {}

    bool open(QString* error) { return zip_.open(error); }
    ZipReader& zip() { return zip_; }

    // The relationships of a part (the package's own for an empty part); none when it has none.
    std::optional<std::vector<Relationship>> relationships(const QString& part, QString* error);
    // The part the package's relationships name as its main document; `fallback` when there are none.
    std::optional<QString> mainDocument(const QString& fallback, QString* error);

    // The part's bytes, for the small parts read whole (a workbook's sheet list, its styles).
    std::optional<QByteArray> readPart(const QString& part, QString* error);

private:
    ZipReader zip_;
};

// The reason an XML part could not be read: the fault its device found (a damaged archive
// entry) before the XML parser's own complaint, with the part and line.
QString xmlPartError(const QXmlStreamReader& xml, const QString& deviceFault, const QString& part);

// The text inside the current element, nested elements' text included; false on an XML fault.
// Elements named `skipped` (local names) are passed over with what they hold.
bool readInnerText(QXmlStreamReader& xml, QString* text, QStringView skipped = {});
