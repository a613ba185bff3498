/*
 * Opens an .xlsx package and learns from its workbook part which parts hold the sheets, the shared
 * strings and the styles, and whether dates count from 1904. The relationships are read first
 * because a sheet element names its part only through a relationship id. The accessors hold
 * meaningful values only after open has returned true.
 */
#include "exchange/XlsxWorkbook.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("XlsxWorkbook", text);
}

bool isTrue(QStringView value) {
    // Both spellings of an XML Schema true; anything else, including a missing attribute, is
    // false.
    return value == QLatin1String("1") || value == QLatin1String("true");
}

} // namespace

bool XlsxWorkbook::open(QString* error) {
    if (!package_.open(error))
        return false;
    const std::optional<QString> workbookPart =
        package_.mainDocument(QStringLiteral("xl/workbook.xml"), error);
    if (!workbookPart)
        return false;
    // The package can name a main document that the archive does not hold.
    if (!package_.zip().contains(*workbookPart)) {
        *error =
            tr("The file is a zip archive but not an Excel workbook: it holds no %1.").arg(*workbookPart);
        return false;
    }
    const auto relationships = package_.relationships(*workbookPart, error);
    if (!relationships)
        return false;
    QHash<QString, QString> partById;
    for (const OfficePackage::Relationship& relationship : *relationships) {
        // When a type appears more than once, the last relationship of it wins.
        partById.insert(relationship.id, relationship.part);
        if (relationship.type == QLatin1String("sharedStrings"))
            sharedStrings_ = relationship.part;
        else if (relationship.type == QLatin1String("styles"))
            styles_ = relationship.part;
    }
    const std::optional<QByteArray> bytes = package_.readPart(*workbookPart, error);
    if (!bytes)
        return false;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            dates1904_ = isTrue(attributes.value(QLatin1String("date1904")));
        } else if (xml.name() == QLatin1String("sheet")) {
            // The relationship id is r:id in the transitional namespace, another prefix in strict files.
            QString id;
            // Only the local name is matched, so the id is found whatever its prefix; the last
            // such attribute wins.
            for (const QXmlStreamAttribute& attribute : attributes)
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            const QString part = partById.value(id);
            // A sheet whose id maps to no part is skipped rather than reported.
            if (!part.isEmpty())
                sheets_.push_back({attributes.value(QLatin1String("name")).toString(), part});
        }
    }
    if (xml.hasError()) {
        *error = xmlPartError(xml, QString(), *workbookPart);
        return false;
    }
    // Reached as well when every sheet was skipped, so after a successful open the sheet list is
    // never empty.
    if (sheets_.empty()) {
        *error = tr("The workbook holds no sheets.");
        return false;
    }
    return true;
}
