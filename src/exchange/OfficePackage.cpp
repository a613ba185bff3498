/*
 * Reads the parts of an Office Open XML zip archive and follows the relationship parts that link
 * them. relationships() finds a part's sibling "_rels" part, parses it and returns ids, short
 * types and archive names, and mainDocument() searches the package's own list for the main part.
 * The free functions give XML errors one wording and gather an element's text for callers that
 * parse parts themselves.
 */
#include "exchange/OfficePackage.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("OfficePackage", text);
}

// readPart loads a part whole only up to 64 << 20 bytes, that is 64 MiB.
constexpr qint64 largestSmallPart = qint64(64) << 20;

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml"; "_rels/.rels" for the package.
QString relationshipsPart(const QString& part) {
    // For "xl/workbook.xml" the slash is at 2, giving "xl/" + "_rels/" + "workbook.xml" + ".rels";
    // for an empty part lastIndexOf gives -1, so both halves are empty and the result is
    // "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A target as the archive names it: from the root when it starts with "/", otherwise from the
// folder of the part that points to it.
QString targetPart(const QString& from, const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    // From "xl/workbook.xml" the target "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml", and cleanPath folds steps back, so "../docProps/app.xml" becomes
    // "docProps/app.xml".
    const QString folder = from.left(from.lastIndexOf(QLatin1Char('/')) + 1);
    return QDir::cleanPath(folder + target);
}

} // namespace

std::optional<QByteArray> OfficePackage::readPart(const QString& part, QString* error) {
    return zip_.readAll(part, largestSmallPart, error);
}

std::optional<std::vector<OfficePackage::Relationship>> OfficePackage::relationships(const QString& part,
                                                                                     QString* error) {
    const QString relsPart = relationshipsPart(part);
    std::vector<Relationship> found;
    // A part without a relationships part is no error; it has an empty list.
    if (!zip_.contains(relsPart))
        return found;
    const std::optional<QByteArray> bytes = readPart(relsPart, error);
    if (!bytes)
        return std::nullopt;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Targets outside the archive are not parts, so they are left out.
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        const QString type = attributes.value(QLatin1String("Type")).toString();
        // section with -1 keeps only the text after the last slash, so a full type URI shrinks to
        // a name such as "worksheet".
        found.push_back({attributes.value(QLatin1String("Id")).toString(), type.section(QLatin1Char('/'), -1),
                         targetPart(part, attributes.value(QLatin1String("Target")).toString())});
    }
    if (xml.hasError()) {
        *error = xmlPartError(xml, QString(), relsPart);
        return std::nullopt;
    }
    return found;
}

std::optional<QString> OfficePackage::mainDocument(const QString& fallback, QString* error) {
    const auto packageRelationships = relationships(QString(), error);
    if (!packageRelationships)
        return std::nullopt;
    for (const Relationship& relationship : *packageRelationships)
        if (relationship.type == QLatin1String("officeDocument"))
            return relationship.part;
    return fallback;
}

QString xmlPartError(const QXmlStreamReader& xml, const QString& deviceFault, const QString& part) {
    if (!deviceFault.isEmpty())
        return deviceFault;
    return tr("%1, line %2: %3").arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

bool readInnerText(QXmlStreamReader& xml, QString* text, QStringView skipped) {
    // The reader stands on the element's start, so depth 1 is that element, and the loop ends
    // right after its matching end.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // skipCurrentElement reads through the skipped element's own end, so depth stays as it
            // was and none of its text is added.
            if (!skipped.isEmpty() && xml.name() == skipped)
                xml.skipCurrentElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            *text += xml.text();
            break;
        default:
            break;
        }
    }
    return !xml.hasError();
}
