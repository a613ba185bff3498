#pragma once

#include "reports/TemplateXml.h"
#include "reports/TemplateXmlAttributes.h"

#include <QXmlStreamReader>
#include <vector>

// Reads one template file into the model, noting every fault with its place and going on with
// what can be used. Used once per file.
class TemplateXmlReader {
public:
    TemplateXmlReader(const QByteArray& bytes, const QString& fileName);

    TemplateXml::ReadResult read();

private:
    struct Position {
        int line = 0;
        int column = 0;
    };
    struct BandPositions {
        Position band;
        std::vector<Position> objects;
    };

    bool readRoot();
    void readDataSet();
    void readPage();
    void readBand(TemplatePage& page, std::vector<BandPositions>& positions);
    std::optional<TemplateObject> readObject(const Position& position);
    TemplateMemo readMemo(TemplateXmlAttributes& attributes);
    TemplateLine readLine(TemplateXmlAttributes& attributes);
    TemplateRectangle readRectangle(TemplateXmlAttributes& attributes);
    TemplatePicture readPicture(TemplateXmlAttributes& attributes);
    TemplateBox readBox(TemplateXmlAttributes& attributes);
    TemplateFrame readFrame(TemplateXmlAttributes& attributes);

    // The text inside the current element; child elements in it are reported and skipped.
    QString readContent(const QString& kind, const QString& name);
    void skipUnknownElement(const QString& ownerKind, const QString& ownerName);

    // Where the current start tag begins (its "<").
    Position elementPosition() const;
    void report(const Position& position, const QString& kind, const QString& name, const QString& message);
    void reportAttributes(const Position& position, const QString& kind, const QString& name,
                          const TemplateXmlAttributes& attributes);
    void reportTemplateProblems();

    QString text_;
    QString fileName_;
    QXmlStreamReader xml_;
    std::vector<qsizetype> lineStarts_;
    ReportTemplate layout_;
    std::vector<std::vector<BandPositions>> positions_; // per page, per band
    std::vector<TemplateIssue> issues_;
};
