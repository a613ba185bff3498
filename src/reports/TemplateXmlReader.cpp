/*
 * Turns the bytes of a template file into a ReportTemplate and a list of issues, reading with a
 * stream reader over the decoded text. The constructor indexes where each line starts, so that
 * elementPosition() can turn the reader's character offset into a 1-based line and column for the
 * start tag being read. read() checks the root, then hands dataset and page elements to their
 * readers, which descend into bands and objects. Every unknown element is reported and skipped,
 * and every attribute problem is reported at its element's start tag. Alongside pages and bands
 * the reader records positions_, kept index for index with layout_.pages, each page's bands and
 * each band's objects. TemplateCheck's problems, found after reading, are placed in the file
 * through it before all issues are sorted by place.
 */
#include "reports/TemplateXmlReader.h"

#include "reports/TemplateCheck.h"

#include <algorithm>

using namespace TemplateXmlWords;

namespace {

// Only a leading U+FEFF goes; one anywhere else stays part of the text.
QString withoutByteOrderMark(QString text) {
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Both the element name of a band and the kind its issues carry.
const QString bandKind = QStringLiteral("band");

} // namespace

// xml_ reads text_, the same string the line index is built from, so reader offsets index it
// directly.
TemplateXmlReader::TemplateXmlReader(const QByteArray& bytes, const QString& fileName)
    : text_(withoutByteOrderMark(QString::fromUtf8(bytes))), fileName_(fileName), xml_(text_) {
    lineStarts_.push_back(0);
    for (qsizetype i = 0; i < text_.size(); ++i) {
        // Only \n ends a line, so in a \r\n file the \r is the last character of its line and
        // moves no column.
        if (text_[i] == QLatin1Char('\n'))
            lineStarts_.push_back(i + 1);
    }
}

TemplateXml::ReadResult TemplateXmlReader::read() {
    // A file that is not a template gives only the root's issue and an empty template.
    if (!readRoot())
        return {ReportTemplate(), std::move(issues_)};
    // These start elements are the root's children; the loop ends at the root's end tag or at the
    // first XML error.
    while (xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("dataset"))
            readDataSet();
        else if (xml_.name() == QLatin1String("page"))
            readPage();
        else
            skipUnknownElement({}, {});
    }
    // A well-formedness error stops reading. It is reported where the reader stopped, with the
    // 0-based column made 1-based, and what was read before it is kept.
    if (xml_.hasError())
        report({int(xml_.lineNumber()), int(xml_.columnNumber()) + 1}, {}, {}, xml_.errorString());
    // Checked on the layout as read, so bands left out for an unknown kind are not checked either.
    reportTemplateProblems();
    // Stable, so issues at the same place keep the order they were found, reading issues before
    // TemplateCheck's.
    std::stable_sort(issues_.begin(), issues_.end(), [](const TemplateIssue& a, const TemplateIssue& b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    return {std::move(layout_), std::move(issues_)};
}

bool TemplateXmlReader::readRoot() {
    // An empty or malformed document has no start element at all.
    if (!xml_.readNextStartElement()) {
        report({int(xml_.lineNumber()), int(xml_.columnNumber()) + 1}, {}, {},
               QStringLiteral("not a report template: %1").arg(xml_.errorString()));
        return false;
    }
    // Taken while the reader still stands on the root's start tag.
    const Position position = elementPosition();
    if (xml_.name() != TemplateXml::rootElement) {
        report(position, {}, {},
               QStringLiteral("not a report template: the document is <%1>, not <%2>")
                   .arg(xml_.name(), TemplateXml::rootElement));
        return false;
    }
    TemplateXmlAttributes attributes(xml_.attributes());
    // An absent version gives an empty text, which fails toInt like any other non-number; "0" and
    // negatives are refused too.
    const QString versionText = attributes.text(TemplateXml::versionAttribute);
    bool ok = false;
    const int version = versionText.toInt(&ok);
    if (!ok || version < 1) {
        report(position, {}, {}, QStringLiteral("no format version (\"%1\")").arg(versionText));
        return false;
    }
    // A newer file is refused whole: the caller gets an empty template.
    if (version > ReportTemplate::currentFormatVersion) {
        report(position, {}, {},
               QStringLiteral("format version %1 is newer than this program reads (%2)")
                   .arg(version)
                   .arg(ReportTemplate::currentFormatVersion));
        return false;
    }
    layout_.formatVersion = version;
    // Reported only after the version was taken, so formatVersion itself never shows as an unknown
    // attribute.
    reportAttributes(position, {}, {}, attributes);
    return true;
}

void TemplateXmlReader::readDataSet() {
    const Position position = elementPosition();
    TemplateXmlAttributes attributes(xml_.attributes());
    TemplateDataSet dataSet;
    // A dataset and its fields are kept even when their names are empty or missing.
    dataSet.name = attributes.text(QStringLiteral("name"));
    const QString kind = QStringLiteral("dataset");
    reportAttributes(position, kind, dataSet.name, attributes);
    while (xml_.readNextStartElement()) {
        if (xml_.name() != QLatin1String("field")) {
            skipUnknownElement(kind, dataSet.name);
            continue;
        }
        const Position fieldPosition = elementPosition();
        TemplateXmlAttributes fieldAttributes(xml_.attributes());
        // Field names are appended in file order; duplicates are kept.
        dataSet.fields << fieldAttributes.text(QStringLiteral("name"));
        reportAttributes(fieldPosition, kind, dataSet.name, fieldAttributes);
        // Consumes the field element up to its end tag; any text inside it is dropped and any
        // child element is reported.
        readContent(kind, dataSet.name);
    }
    layout_.dataSets.push_back(std::move(dataSet));
}

void TemplateXmlReader::readPage() {
    const Position position = elementPosition();
    TemplateXmlAttributes attributes(xml_.attributes());
    TemplatePage page;
    page.name = attributes.text(QStringLiteral("name"));
    // Each absent attribute leaves the TemplatePage default; an unreadable one does too and is
    // reported.
    page.paperWidth = attributes.integer(QStringLiteral("paperWidth"), page.paperWidth);
    page.paperHeight = attributes.integer(QStringLiteral("paperHeight"), page.paperHeight);
    page.orientation = attributes.word(QStringLiteral("orientation"), pageOrientations, page.orientation);
    page.margins.left = attributes.integer(QStringLiteral("marginLeft"), page.margins.left);
    page.margins.top = attributes.integer(QStringLiteral("marginTop"), page.margins.top);
    page.margins.right = attributes.integer(QStringLiteral("marginRight"), page.margins.right);
    page.margins.bottom = attributes.integer(QStringLiteral("marginBottom"), page.margins.bottom);
    const QString kind = QStringLiteral("page");
    reportAttributes(position, kind, page.name, attributes);
    // One entry per band kept, filled by readBand in step with page.bands.
    std::vector<BandPositions> positions;
    while (xml_.readNextStartElement()) {
        if (xml_.name() == bandKind)
            readBand(page, positions);
        else
            skipUnknownElement(kind, page.name);
    }
    layout_.pages.push_back(std::move(page));
    // Pushed together with the page, so positions_[p] always matches layout_.pages[p].
    positions_.push_back(std::move(positions));
}

void TemplateXmlReader::readBand(TemplatePage& page, std::vector<BandPositions>& positions) {
    BandPositions bandPositions{elementPosition(), {}};
    TemplateXmlAttributes attributes(xml_.attributes());
    TemplateBand band;
    // nullopt both when kind is absent and when its word is unknown; an unknown word has already
    // been noted by word().
    const std::optional<BandKind> kind = attributes.word(QStringLiteral("kind"), bandKinds);
    band.name = attributes.text(QStringLiteral("name"));
    band.height = attributes.integer(QStringLiteral("height"), band.height);
    // A band of unknown kind is left out; its other attributes are read only so that its kind
    // is the one fault reported.
    if (!kind || isDataBand(*kind))
        band.dataSet = attributes.text(QStringLiteral("dataset"));
    // With a known kind, only the attributes that kind uses are taken; the others stay unasked and
    // come out as unknown attributes, e.g. dataset on a pageHeader band.
    if (!kind || kind == BandKind::PageHeader)
        band.notOnFirstPage = attributes.boolean(QStringLiteral("notOnFirstPage"), band.notOnFirstPage);
    if (!kind || kind == BandKind::MasterData) {
        band.newPagePerRow = attributes.boolean(QStringLiteral("newPagePerRow"), band.newPagePerRow);
        band.printIfDetailEmpty =
            attributes.boolean(QStringLiteral("printIfDetailEmpty"), band.printIfDetailEmpty);
    }
    reportAttributes(bandPositions.band, bandKind, band.name, attributes);
    if (!kind) {
        // Without its kind a band cannot be placed; what it holds goes with it.
        if (!attributes.has(QStringLiteral("kind")))
            report(bandPositions.band, bandKind, band.name, QStringLiteral("no kind"));
        // Nothing is pushed to page.bands or positions, so later band indexes still pair up.
        xml_.skipCurrentElement();
        return;
    }
    band.kind = *kind;
    while (xml_.readNextStartElement()) {
        const Position position = elementPosition();
        // An object and its position are pushed together; TemplateCheck's object indexes rely on
        // that pairing.
        if (std::optional<TemplateObject> object = readObject(position)) {
            band.objects.push_back(std::move(*object));
            bandPositions.objects.push_back(position);
        } else {
            skipUnknownElement(bandKind, band.name);
        }
    }
    page.bands.push_back(std::move(band));
    positions.push_back(std::move(bandPositions));
}

// Called with the reader on a start tag. For an element that is not an object it returns nullopt
// without consuming anything, so the caller can report and skip it.
std::optional<TemplateObject> TemplateXmlReader::readObject(const Position& position) {
    TemplateXmlAttributes attributes(xml_.attributes());
    TemplateObject object;
    if (xml_.name() == QLatin1String("memo"))
        object = readMemo(attributes);
    else if (xml_.name() == QLatin1String("line"))
        object = readLine(attributes);
    else if (xml_.name() == QLatin1String("rectangle"))
        object = readRectangle(attributes);
    else if (xml_.name() == QLatin1String("picture"))
        object = readPicture(attributes);
    else
        return std::nullopt;
    const QString kind = kindOf(object);
    const QString name = nameOf(object);
    // Attributes are reported at the start tag, before the content is read.
    reportAttributes(position, kind, name, attributes);
    // Content is read for every object kind to move past its end tag, but only a memo keeps it.
    const QString content = readContent(kind, name);
    if (auto* memo = std::get_if<TemplateMemo>(&object))
        memo->text = content;
    return object;
}

TemplateMemo TemplateXmlReader::readMemo(TemplateXmlAttributes& attributes) {
    TemplateMemo memo;
    memo.name = attributes.text(QStringLiteral("name"));
    memo.box = readBox(attributes);
    memo.font.family = attributes.text(QStringLiteral("font"), memo.font.family);
    memo.font.pixelSize = attributes.integer(QStringLiteral("fontSize"), memo.font.pixelSize);
    // Each listed style word names a bool member of TemplateFont and sets it to true; none is ever
    // set to false here.
    for (bool TemplateFont::*style : attributes.words(QStringLiteral("fontStyle"), fontStyles))
        memo.font.*style = true;
    memo.textColor = attributes.color(QStringLiteral("textColor"), memo.textColor);
    memo.fillColor = attributes.color(QStringLiteral("fillColor"), memo.fillColor);
    memo.horizontalAlignment =
        attributes.word(QStringLiteral("align"), horizontalAlignments, memo.horizontalAlignment);
    memo.verticalAlignment =
        attributes.word(QStringLiteral("verticalAlign"), verticalAlignments, memo.verticalAlignment);
    memo.frame = readFrame(attributes);
    memo.singleLine = attributes.boolean(QStringLiteral("singleLine"), memo.singleLine);
    memo.wordWrap = attributes.boolean(QStringLiteral("wordWrap"), memo.wordWrap);
    memo.hideZeros = attributes.boolean(QStringLiteral("hideZeros"), memo.hideZeros);
    return memo;
}

TemplateLine TemplateXmlReader::readLine(TemplateXmlAttributes& attributes) {
    TemplateLine line;
    line.name = attributes.text(QStringLiteral("name"));
    line.left = attributes.integer(QStringLiteral("left"), line.left);
    line.top = attributes.integer(QStringLiteral("top"), line.top);
    line.length = attributes.integer(QStringLiteral("length"), line.length);
    line.orientation = attributes.word(QStringLiteral("orientation"), lineOrientations, line.orientation);
    line.width = attributes.integer(QStringLiteral("lineWidth"), line.width);
    line.color = attributes.color(QStringLiteral("color"), line.color);
    return line;
}

TemplateRectangle TemplateXmlReader::readRectangle(TemplateXmlAttributes& attributes) {
    TemplateRectangle rectangle;
    rectangle.name = attributes.text(QStringLiteral("name"));
    rectangle.box = readBox(attributes);
    rectangle.frame = readFrame(attributes);
    rectangle.fillColor = attributes.color(QStringLiteral("fillColor"), rectangle.fillColor);
    return rectangle;
}

TemplatePicture TemplateXmlReader::readPicture(TemplateXmlAttributes& attributes) {
    TemplatePicture picture;
    picture.name = attributes.text(QStringLiteral("name"));
    picture.box = readBox(attributes);
    picture.dataSet = attributes.text(QStringLiteral("dataset"));
    picture.field = attributes.text(QStringLiteral("field"));
    return picture;
}

// Shared by memos, rectangles and pictures, so all three read the same four attribute names.
TemplateBox TemplateXmlReader::readBox(TemplateXmlAttributes& attributes) {
    TemplateBox box;
    box.left = attributes.integer(QStringLiteral("left"), box.left);
    box.top = attributes.integer(QStringLiteral("top"), box.top);
    box.width = attributes.integer(QStringLiteral("width"), box.width);
    box.height = attributes.integer(QStringLiteral("height"), box.height);
    return box;
}

TemplateFrame TemplateXmlReader::readFrame(TemplateXmlAttributes& attributes) {
    TemplateFrame frame;
    // Sides are OR'd together, so a repeated word changes nothing; an absent attribute leaves the
    // default sides.
    for (Qt::Edge side : attributes.words(QStringLiteral("frame"), frameSides))
        frame.sides |= side;
    frame.width = attributes.integer(QStringLiteral("frameWidth"), frame.width);
    frame.color = attributes.color(QStringLiteral("frameColor"), frame.color);
    return frame;
}

// Gathers the character data up to the current element's end tag. Each nested element is reported
// and skipped whole, so the end tag the loop meets is always that of the element being read.
QString TemplateXmlReader::readContent(const QString& kind, const QString& name) {
    QString content;
    // At an XML error atEnd() turns true and the text gathered so far is returned.
    while (!xml_.atEnd()) {
        xml_.readNext();
        if (xml_.isEndElement())
            break;
        if (xml_.isCharacters())
            content += xml_.text();
        else if (xml_.isStartElement())
            skipUnknownElement(kind, name);
    }
    return content;
}

void TemplateXmlReader::skipUnknownElement(const QString& ownerKind, const QString& ownerName) {
    // Reported at its own start tag, under the kind and name of the element holding it; both are
    // empty for the root's children.
    report(elementPosition(), ownerKind, ownerName, QStringLiteral("unknown element <%1>").arg(xml_.name()));
    xml_.skipCurrentElement();
}

TemplateXmlReader::Position TemplateXmlReader::elementPosition() const {
    // The reader stands just after the start tag; its "<" is the last one before, as attribute
    // values cannot hold a bare "<".
    const qsizetype start = text_.lastIndexOf(QLatin1Char('<'), qsizetype(xml_.characterOffset()) - 1);
    const auto line =
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), std::max<qsizetype>(start, 0)) - 1;
    return {int(line - lineStarts_.begin()) + 1, int(start - *line) + 1};
}

void TemplateXmlReader::report(const Position& position, const QString& kind, const QString& name,
                               const QString& message) {
    // Every issue carries the file name given to the constructor.
    issues_.push_back({fileName_, position.line, position.column, kind, name, message});
}

void TemplateXmlReader::reportAttributes(const Position& position, const QString& kind, const QString& name,
                                         const TemplateXmlAttributes& attributes) {
    // Every problem of the element gets the same position, its start tag.
    for (const QString& problem : attributes.problems())
        report(position, kind, name, problem);
}

void TemplateXmlReader::reportTemplateProblems() {
    for (const TemplateCheck::Problem& problem : TemplateCheck::check(layout_)) {
        // Page and band indexes come from the layout as read, which matches positions_ entry for
        // entry.
        const BandPositions& band = positions_[size_t(problem.place.page)][size_t(problem.place.band)];
        // Object -1 means the band itself, placed at the band's start tag.
        const Position& position =
            problem.place.object < 0 ? band.band : band.objects[size_t(problem.place.object)];
        report(position, problem.kind, problem.name, problem.message);
    }
}
