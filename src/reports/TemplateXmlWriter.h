#pragma once

#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QXmlStreamWriter>

// Writes a template in its canonical form: UTF-8, indented, elements in model order and every
// element's attributes in one fixed order, so a saved template diffs cleanly.
class TemplateXmlWriter {
public:
    QByteArray write(const ReportTemplate& layout);

private:
    void writeDataSet(const TemplateDataSet& dataSet);
    void writePage(const TemplatePage& page);
    void writeBand(const TemplateBand& band);
    void writeObject(const TemplateObject& object);
    void writeMemo(const TemplateMemo& memo);
    void writeLine(const TemplateLine& line);
    void writeRectangle(const TemplateRectangle& rectangle);
    void writePicture(const TemplatePicture& picture);
    void writeBox(const TemplateBox& box);
    void writeFrame(const TemplateFrame& frame);
    void writeInteger(const QString& name, int value);
    void writeBoolean(const QString& name, bool value);

    QXmlStreamWriter xml_;
};
