/*
 * Turns a report template into XML bytes through one QXmlStreamWriter. write opens the root
 * element, writePage calls writeBand, and writeBand calls writeObject for each object; each level
 * closes its own element before it returns. Enumerated values, colours and flag lists become words
 * through the TemplateXmlWords tables that the reader also uses. writeBox and writeFrame give
 * their shared attributes one order on every object that has them.
 */
#include "reports/TemplateXmlWriter.h"

#include "reports/TemplateXml.h"
#include "reports/TemplateXmlWords.h"

#include <QBuffer>

using namespace TemplateXmlWords;

// The writer member is reused across calls. Each call points it at a fresh buffer over the
// returned bytes, then detaches it at the end, so it never keeps the buffer that dies on return.
QByteArray TemplateXmlWriter::write(const ReportTemplate& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    xml_.setDevice(&buffer);
    xml_.setAutoFormatting(true);
    xml_.setAutoFormattingIndent(2);
    // writeStartDocument puts the XML declaration before the root element; writeEndDocument later
    // closes any element still open.
    xml_.writeStartDocument();
    xml_.writeStartElement(TemplateXml::rootElement);
    writeInteger(TemplateXml::versionAttribute, layout.formatVersion);
    for (const TemplateDataSet& dataSet : layout.dataSets)
        writeDataSet(dataSet);
    for (const TemplatePage& page : layout.pages)
        writePage(page);
    xml_.writeEndElement();
    xml_.writeEndDocument();
    xml_.setDevice(nullptr);
    return bytes;
}

void TemplateXmlWriter::writeDataSet(const TemplateDataSet& dataSet) {
    xml_.writeStartElement(QStringLiteral("dataset"));
    xml_.writeAttribute(QStringLiteral("name"), dataSet.name);
    // Each field becomes an empty field element carrying only its name, in the dataset's list
    // order.
    for (const QString& field : dataSet.fields) {
        xml_.writeEmptyElement(QStringLiteral("field"));
        xml_.writeAttribute(QStringLiteral("name"), field);
    }
    xml_.writeEndElement();
}

void TemplateXmlWriter::writePage(const TemplatePage& page) {
    xml_.writeStartElement(QStringLiteral("page"));
    xml_.writeAttribute(QStringLiteral("name"), page.name);
    writeInteger(QStringLiteral("paperWidth"), page.paperWidth);
    writeInteger(QStringLiteral("paperHeight"), page.paperHeight);
    // textOf gives an empty string for a value missing from its table, so such a value is written
    // as an empty attribute rather than left out.
    xml_.writeAttribute(QStringLiteral("orientation"), textOf(pageOrientations, page.orientation));
    writeInteger(QStringLiteral("marginLeft"), page.margins.left);
    writeInteger(QStringLiteral("marginTop"), page.margins.top);
    writeInteger(QStringLiteral("marginRight"), page.margins.right);
    writeInteger(QStringLiteral("marginBottom"), page.margins.bottom);
    for (const TemplateBand& band : page.bands)
        writeBand(band);
    xml_.writeEndElement();
}

void TemplateXmlWriter::writeBand(const TemplateBand& band) {
    xml_.writeStartElement(QStringLiteral("band"));
    xml_.writeAttribute(QStringLiteral("kind"), textOf(bandKinds, band.kind));
    xml_.writeAttribute(QStringLiteral("name"), band.name);
    writeInteger(QStringLiteral("height"), band.height);
    // Some attributes belong only to certain kinds: dataset to the kinds isDataBand accepts,
    // notOnFirstPage to page headers, and the two row flags to master data bands. For any other
    // kind, whatever these fields hold is not saved.
    if (isDataBand(band.kind))
        xml_.writeAttribute(QStringLiteral("dataset"), band.dataSet);
    if (band.kind == BandKind::PageHeader)
        writeBoolean(QStringLiteral("notOnFirstPage"), band.notOnFirstPage);
    if (band.kind == BandKind::MasterData) {
        writeBoolean(QStringLiteral("newPagePerRow"), band.newPagePerRow);
        writeBoolean(QStringLiteral("printIfDetailEmpty"), band.printIfDetailEmpty);
    }
    for (const TemplateObject& object : band.objects)
        writeObject(object);
    xml_.writeEndElement();
}

void TemplateXmlWriter::writeObject(const TemplateObject& object) {
    // std::visit picks the writer for the object's alternative at compile time; the final else
    // takes every alternative that is not a memo, line or rectangle.
    std::visit(
        [this](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, TemplateMemo>)
                writeMemo(o);
            else if constexpr (std::is_same_v<T, TemplateLine>)
                writeLine(o);
            else if constexpr (std::is_same_v<T, TemplateRectangle>)
                writeRectangle(o);
            else
                writePicture(o);
        },
        object);
}

void TemplateXmlWriter::writeMemo(const TemplateMemo& memo) {
    xml_.writeStartElement(QStringLiteral("memo"));
    xml_.writeAttribute(QStringLiteral("name"), memo.name);
    writeBox(memo.box);
    xml_.writeAttribute(QStringLiteral("font"), memo.font.family);
    writeInteger(QStringLiteral("fontSize"), memo.font.pixelSize);
    // The set flags are joined in table order, so bold with underline gives "bold underline" and a
    // plain font gives an empty attribute.
    xml_.writeAttribute(QStringLiteral("fontStyle"),
                        listText(fontStyles, [&](bool TemplateFont::*style) { return memo.font.*style; }));
    xml_.writeAttribute(QStringLiteral("textColor"), colorText(memo.textColor));
    xml_.writeAttribute(QStringLiteral("fillColor"), colorText(memo.fillColor));
    xml_.writeAttribute(QStringLiteral("align"), textOf(horizontalAlignments, memo.horizontalAlignment));
    xml_.writeAttribute(QStringLiteral("verticalAlign"), textOf(verticalAlignments, memo.verticalAlignment));
    writeFrame(memo.frame);
    writeBoolean(QStringLiteral("singleLine"), memo.singleLine);
    writeBoolean(QStringLiteral("wordWrap"), memo.wordWrap);
    writeBoolean(QStringLiteral("hideZeros"), memo.hideZeros);
    // QXmlStreamWriter adds attributes only while the start tag is still open, so every attribute
    // must come before the text, which is written as escaped element content.
    xml_.writeCharacters(memo.text);
    xml_.writeEndElement();
}

void TemplateXmlWriter::writeLine(const TemplateLine& line) {
    // An empty element still takes attributes until the next element or text is written, so they
    // follow it here. A line stores its place as left, top and length instead of a box.
    xml_.writeEmptyElement(QStringLiteral("line"));
    xml_.writeAttribute(QStringLiteral("name"), line.name);
    writeInteger(QStringLiteral("left"), line.left);
    writeInteger(QStringLiteral("top"), line.top);
    writeInteger(QStringLiteral("length"), line.length);
    xml_.writeAttribute(QStringLiteral("orientation"), textOf(lineOrientations, line.orientation));
    writeInteger(QStringLiteral("lineWidth"), line.width);
    xml_.writeAttribute(QStringLiteral("color"), colorText(line.color));
}

void TemplateXmlWriter::writeRectangle(const TemplateRectangle& rectangle) {
    xml_.writeEmptyElement(QStringLiteral("rectangle"));
    xml_.writeAttribute(QStringLiteral("name"), rectangle.name);
    writeBox(rectangle.box);
    writeFrame(rectangle.frame);
    xml_.writeAttribute(QStringLiteral("fillColor"), colorText(rectangle.fillColor));
}

void TemplateXmlWriter::writePicture(const TemplatePicture& picture) {
    xml_.writeEmptyElement(QStringLiteral("picture"));
    xml_.writeAttribute(QStringLiteral("name"), picture.name);
    writeBox(picture.box);
    xml_.writeAttribute(QStringLiteral("dataset"), picture.dataSet);
    xml_.writeAttribute(QStringLiteral("field"), picture.field);
}

void TemplateXmlWriter::writeBox(const TemplateBox& box) {
    writeInteger(QStringLiteral("left"), box.left);
    writeInteger(QStringLiteral("top"), box.top);
    writeInteger(QStringLiteral("width"), box.width);
    writeInteger(QStringLiteral("height"), box.height);
}

void TemplateXmlWriter::writeFrame(const TemplateFrame& frame) {
    // Sides are listed in the table's order, not the order they were set: left with bottom is
    // written "left bottom".
    xml_.writeAttribute(QStringLiteral("frame"),
                        listText(frameSides, [&](Qt::Edge side) { return frame.sides.testFlag(side); }));
    writeInteger(QStringLiteral("frameWidth"), frame.width);
    xml_.writeAttribute(QStringLiteral("frameColor"), colorText(frame.color));
}

// QString::number writes plain base-ten digits with a leading minus for negatives, so -5 becomes
// "-5".
void TemplateXmlWriter::writeInteger(const QString& name, int value) {
    xml_.writeAttribute(name, QString::number(value));
}

void TemplateXmlWriter::writeBoolean(const QString& name, bool value) {
    xml_.writeAttribute(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}
