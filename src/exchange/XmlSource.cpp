#include "exchange/XmlSource.h"

#include "exchange/TextChunks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace {

constexpr int maxColumns = 1000;
constexpr qsizetype maxCellLength = 1 << 20;
constexpr int maxNamesCounted = 10000;
constexpr int maxDepth =
    1000; // elements inside elements // different element names a file's parts are looked for among
// An entity may grow to this many characters; one that grows beyond (the "billion laughs") stops
// the reading.
constexpr int entityExpansionLimit = 4096;
const QString schemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

QString tr(const char* text) {
    return QCoreApplication::translate("XmlSource", text);
}

// The reader of one XML file with its failure, if any: the parser's, or a problem found in what
// it read. Entities declared to come from outside the file are refused where they are declared.
class XmlStream {
public:
    explicit XmlStream(const QString& path) : file_(path) {}

    bool open(QString* error) {
        if (!TextChunks::open(file_, error))
            return false;
        xml_.setDevice(&file_);
        xml_.setEntityExpansionLimit(entityExpansionLimit);
        return true;
    }

    QXmlStreamReader& reader() { return xml_; }
    QString name() const { return xml_.qualifiedName().toString(); }

    // The next token; Invalid at the end of the document and once anything failed.
    QXmlStreamReader::TokenType next() {
        if (!problem_.isEmpty() || xml_.atEnd())
            return QXmlStreamReader::Invalid;
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::DTD)
            refuseOutsideEntities();
        else if (token == QXmlStreamReader::EntityReference)
            fail(tr("Line %1: the entity &%2; is not defined in the file.")
                     .arg(xml_.lineNumber())
                     .arg(xml_.name().toString()));
        depth_ += token == QXmlStreamReader::StartElement ? 1
                  : token == QXmlStreamReader::EndElement ? -1
                                                          : 0;
        if (depth_ > maxDepth)
            fail(tr("Line %1: elements stand more than %2 deep.").arg(xml_.lineNumber()).arg(maxDepth));
        if (!problem_.isEmpty() || xml_.hasError() || token == QXmlStreamReader::EndDocument)
            return QXmlStreamReader::Invalid;
        return token;
    }

    // Moves to the next child element of the element being read: true on its start, false at the
    // element's end (or the document's, or a failure).
    bool nextChild() {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
    }

    // Moves to the root element's start; false when there is none.
    bool toRoot() {
        for (;;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::Invalid) {
                if (problem_.isEmpty() && !xml_.hasError())
                    fail(tr("The file holds no XML element."));
                return false;
            }
        }
    }

    // Reads to the end of the element just started.
    void skipElement() {
        for (int depth = 1; depth > 0;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Invalid)
                return;
            depth += token == QXmlStreamReader::StartElement ? 1
                     : token == QXmlStreamReader::EndElement ? -1
                                                             : 0;
        }
    }

    // The text of the element just started, read to its end: as it stands, or with the blanks
    // simplified when it holds elements (their text is the indentation around them). Nothing
    // when reading failed or the text grows too long (then `place` says where).
    std::optional<QString> elementText(const QString& place) {
        QString text;
        bool nested = false;
        for (int depth = 1; depth > 0;) {
            switch (next()) {
            case QXmlStreamReader::Invalid:
                return std::nullopt;
            case QXmlStreamReader::StartElement:
                ++depth;
                nested = true;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
                text += xml_.text();
                if (text.size() > maxCellLength) {
                    fail(tr("%1: a value holds more than %2 characters.").arg(place).arg(maxCellLength));
                    return std::nullopt;
                }
                break;
            default:
                break;
            }
        }
        return nested ? text.simplified() : text;
    }

    // Reads on to the end of the document, so that whatever is wrong after the last row is found.
    void toEnd() {
        while (next() != QXmlStreamReader::Invalid) {
        }
    }

    void fail(const QString& problem) {
        if (problem_.isEmpty())
            problem_ = problem;
    }

    // Whether anything failed; the reason goes to error.
    bool failed(QString* error) const {
        if (!problem_.isEmpty()) {
            *error = problem_;
            return true;
        }
        if (!xml_.hasError())
            return false;
        *error = tr("%1 is not well-formed XML: line %2, column %3: %4")
                     .arg(QDir::toNativeSeparators(file_.fileName()))
                     .arg(xml_.lineNumber())
                     .arg(xml_.columnNumber())
                     .arg(xml_.errorString());
        return true;
    }

    // "Row 3 (line 17)"
    QString rowPlace(int rowNumber) const {
        return tr("Row %1 (line %2)").arg(rowNumber).arg(xml_.lineNumber());
    }

private:
    void refuseOutsideEntities() {
        for (const QXmlStreamEntityDeclaration& entity : xml_.entityDeclarations())
            if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                fail(tr("Line %1: the entity %2 is to be read from %3; entities from outside the file are "
                        "not read.")
                         .arg(xml_.lineNumber())
                         .arg(entity.name().toString(), entity.systemId().toString()));
                return;
            }
    }

    QFile file_;
    QXmlStreamReader xml_;
    QString problem_;
    int depth_ = 0;
};

bool isNil(const QXmlStreamAttributes& attributes) {
    return attributes.value(schemaInstance, QLatin1String("nil")) == QLatin1String("true");
}

// Our own export: <columns> naming each column, then a <row> per row, a child per value.
bool readOwnExport(XmlStream& xml, const SourceRowHandler& row, QString* error) {
    const QString notOurs =
        tr("This XML file is no export of this program; choose the element that holds each row.");
    if (!xml.toRoot())
        return !xml.failed(error);
    if (!xml.nextChild() || xml.name() != u"columns") {
        if (!xml.failed(error))
            *error = notOurs;
        return false;
    }
    QStringList titles;
    QHash<QString, int> columnOf; // by element name
    while (xml.nextChild()) {
        const QXmlStreamAttributes attributes = xml.reader().attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        if (xml.name() != u"column" || name.isEmpty() || columnOf.contains(name)) {
            xml.fail(notOurs);
            break;
        }
        if (titles.size() >= maxColumns) {
            xml.fail(tr("The file has more than %1 columns.").arg(maxColumns));
            break;
        }
        const QString field = attributes.value(QLatin1String("field")).toString();
        columnOf.insert(name, int(titles.size()));
        titles << (field.isEmpty() ? name : field);
        xml.skipElement();
    }
    if (xml.failed(error))
        return false;
    if (!row(0, titles))
        return true;
    for (int rowNumber = 1; xml.nextChild(); ++rowNumber) {
        if (xml.name() != u"row") {
            xml.fail(tr("Line %1: <%2> stands where a <row> should.")
                         .arg(xml.reader().lineNumber())
                         .arg(xml.name()));
            break;
        }
        QStringList cells(titles.size());
        while (xml.nextChild()) {
            const auto column = columnOf.constFind(xml.name());
            if (column == columnOf.constEnd()) {
                xml.fail(tr("%1: <%2> is not one of the columns.").arg(xml.rowPlace(rowNumber), xml.name()));
                break;
            }
            const QXmlStreamAttributes attributes = xml.reader().attributes();
            const QString iso = attributes.value(QLatin1String("iso")).toString();
            const std::optional<QString> text = xml.elementText(xml.rowPlace(rowNumber));
            if (!text)
                break;
            cells[*column] = isNil(attributes) ? QString() : iso.isEmpty() ? *text : iso;
        }
        if (xml.failed(error))
            return false;
        if (!row(rowNumber, cells))
            return true;
    }
    xml.toEnd();
    return !xml.failed(error);
}

// The columns of rows of a chosen element: its attributes' and children's names, in the order
// first met.
class RowColumns {
public:
    // False when there are too many.
    bool add(const QString& name) {
        if (columnOf_.contains(name))
            return true;
        if (titles_.size() >= maxColumns)
            return false;
        columnOf_.insert(name, int(titles_.size()));
        titles_ << name;
        return true;
    }
    int columnOf(const QString& name) const { return columnOf_.value(name, -1); }
    const QStringList& titles() const { return titles_; }

private:
    QStringList titles_;
    QHash<QString, int> columnOf_;
};

QStringList rowAttributeNames(const QXmlStreamReader& xml) {
    QStringList names;
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        if (attribute.namespaceUri() != schemaInstance)
            names << attribute.qualifiedName().toString();
    return names;
}

// Calls `onRow` at the start of each element of the name that is not inside another; it reads
// the element to its end. False when `onRow` said stop.
bool forEachRowElement(XmlStream& xml, const QString& rowElement,
                       const std::function<bool(int rowNumber)>& onRow) {
    int rowNumber = 0;
    for (QXmlStreamReader::TokenType token = xml.next(); token != QXmlStreamReader::Invalid;
         token = xml.next())
        if (token == QXmlStreamReader::StartElement && xml.name() == rowElement && !onRow(++rowNumber))
            return false;
    return true;
}

bool readRowTitles(XmlStream& xml, const QString& rowElement, RowColumns& columns, QString* error) {
    bool any = false;
    const QString tooMany = tr("The elements <%1> have more than %2 different children and attributes.")
                                .arg(rowElement)
                                .arg(maxColumns);
    forEachRowElement(xml, rowElement, [&](int) {
        any = true;
        for (const QString& name : rowAttributeNames(xml.reader()))
            if (!columns.add(name)) {
                xml.fail(tooMany);
                return false;
            }
        while (xml.nextChild()) {
            if (!columns.add(xml.name())) {
                xml.fail(tooMany);
                return false;
            }
            xml.skipElement();
        }
        return true;
    });
    if (xml.failed(error))
        return false;
    if (!any) {
        *error = tr("The file holds no element <%1>.").arg(rowElement);
        return false;
    }
    return true;
}

bool readChosenRows(XmlStream& xml, const QString& rowElement, const RowColumns& columns,
                    const SourceRowHandler& row) {
    const qsizetype columnCount = columns.titles().size();
    forEachRowElement(xml, rowElement, [&](int rowNumber) {
        QStringList cells(columnCount);
        std::vector<bool> filled(size_t(columnCount), false);
        const auto put = [&](const QString& name, const QString& text) {
            const int column = columns.columnOf(name);
            if (column < 0)
                return; // not there when the titles were read: the file changed in between
            QString& cell = cells[column];
            cell = filled[size_t(column)] ? cell + u'\n' + text : text;
            filled[size_t(column)] = true;
        };
        for (const QXmlStreamAttribute& attribute : xml.reader().attributes())
            if (attribute.namespaceUri() != schemaInstance)
                put(attribute.qualifiedName().toString(), attribute.value().toString());
        while (xml.nextChild()) {
            const QString name = xml.name();
            const bool nil = isNil(xml.reader().attributes());
            const std::optional<QString> text = xml.elementText(xml.rowPlace(rowNumber));
            if (!text)
                return false;
            put(name, nil ? QString() : *text);
        }
        return row(rowNumber, cells);
    });
    return true;
}

} // namespace

bool XmlSource::read(const SourceRowHandler& row, QString* error) {
    XmlStream xml(path_);
    if (!xml.open(error))
        return false;
    if (rowElement_.isEmpty())
        return readOwnExport(xml, row, error);

    RowColumns columns;
    if (!readRowTitles(xml, rowElement_, columns, error))
        return false;
    if (!row(0, columns.titles()))
        return true;
    XmlStream rows(path_);
    if (!rows.open(error))
        return false;
    readChosenRows(rows, rowElement_, columns, row);
    return !rows.failed(error);
}

std::optional<QStringList> XmlSource::rowElements(const QString& path, QString* error) {
    XmlStream xml(path);
    if (!xml.open(error))
        return std::nullopt;
    std::vector<QHash<QString, int>> children; // of each element open, by name
    QHash<QString, qint64> repeats;            // how often each name repeats under one parent
    QHash<QString, int> firstSeen;
    for (QXmlStreamReader::TokenType token = xml.next(); token != QXmlStreamReader::Invalid;
         token = xml.next()) {
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name();
            if (!children.empty() &&
                (children.back().contains(name) || children.back().size() < maxNamesCounted))
                ++children.back()[name];
            if (firstSeen.size() < maxNamesCounted && !firstSeen.contains(name))
                firstSeen.insert(name, int(firstSeen.size()));
            children.emplace_back();
        } else if (token == QXmlStreamReader::EndElement && !children.empty()) {
            for (auto counted = children.back().cbegin(); counted != children.back().cend(); ++counted)
                if (counted.value() > 1)
                    repeats[counted.key()] += counted.value();
            children.pop_back();
        }
    }
    if (xml.failed(error))
        return std::nullopt;
    QStringList names = repeats.keys();
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const qint64 countA = repeats.value(a);
        const qint64 countB = repeats.value(b);
        return countA != countB ? countA > countB
                                : firstSeen.value(a, maxNamesCounted) < firstSeen.value(b, maxNamesCounted);
    });
    if (names.isEmpty()) {
        *error = tr("No element repeats in %1, so none can be the rows.").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return names;
}
