#include "exchange/ImportSources.h"

#include "exchange/DelimitedTextReader.h"
#include "exchange/FixedWidthTextSource.h"
#include "exchange/HtmlTableSource.h"
#include "exchange/XmlSource.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ImportSources", text);
}

// A format this version cannot read yet says so when read.
class LaterSource : public ImportSource {
public:
    explicit LaterSource(ImportFileFormat format) : format_(format) {}
    bool read(const SourceRowHandler&, QString* error) override {
        *error = tr("Reading %1 comes in a later version.").arg(importFormatInfo(format_).name);
        return false;
    }

private:
    ImportFileFormat format_;
};

} // namespace

namespace ImportSources {

std::unique_ptr<ImportSource> open(const ImportSourceChoices& choices) {
    using F = ImportFileFormat;
    switch (choices.format) {
    case F::Text:
        if (choices.fixedWidth)
            return std::make_unique<FixedWidthTextSource>(
                choices.path, FixedWidthTextOptions{choices.columnStarts, choices.encoding, choices.layout});
        return std::make_unique<DelimitedTextSource>(choices.path, choices.delimitedText());
    case F::Html:
        return std::make_unique<HtmlTableSource>(choices.path, choices.part, choices.layout);
    case F::Xml:
        return std::make_unique<XmlSource>(choices.path, choices.part);
    default:
        break;
    }
    return std::make_unique<LaterSource>(choices.format);
}

QStringList parts(const ImportSourceChoices& choices, QString* error) {
    switch (choices.format) {
    case ImportFileFormat::Html:
        return HtmlTableSource::tables(choices.path, error).value_or(QStringList());
    case ImportFileFormat::Xml:
        return XmlSource::rowElements(choices.path, error).value_or(QStringList());
    default:
        return {};
    }
}

} // namespace ImportSources
