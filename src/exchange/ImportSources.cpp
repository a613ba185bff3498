#include "exchange/ImportSources.h"

#include "exchange/AccessSource.h"
#include "exchange/DatabaseSource.h"
#include "exchange/DbfSource.h"
#include "exchange/DelimitedTextReader.h"
#include "exchange/DocxTableSource.h"
#include "exchange/LotusWorksheetSource.h"
#include "exchange/OdsSource.h"
#include "exchange/ParadoxSource.h"
#include "exchange/XlsSource.h"
#include "exchange/XlsxSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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
        if (!choices.fixedWidth)
            return std::make_unique<DelimitedTextSource>(choices.path, choices.delimitedText());
        break;
    case F::DBase:
        return std::make_unique<DbfSource>(choices.path, choices.layout.skipRows);
    case F::Paradox:
        return std::make_unique<ParadoxSource>(choices.path, choices.layout.skipRows);
    case F::Access:
        return std::make_unique<AccessSource>(choices.path, choices.part, choices.layout.skipRows);
    case F::Database:
        return std::make_unique<DatabaseSource>(choices.database, choices.part, choices.layout.skipRows);
    case F::Xlsx:
        return std::make_unique<XlsxSource>(choices.path, choices.part, choices.layout);
    case F::Xls:
        return std::make_unique<XlsSource>(choices.path, choices.part, choices.layout);
    case F::Ods:
        return std::make_unique<OdsSource>(choices.path, choices.part, choices.layout);
    case F::Lotus:
    case F::Quattro:
        return std::make_unique<LotusWorksheetSource>(choices.path, choices.layout);
    case F::Word:
        return std::make_unique<DocxTableSource>(choices.path, choices.part, choices.layout);
    default:
        break;
    }
    return std::make_unique<LaterSource>(choices.format);
}

QStringList parts(const ImportSourceChoices& choices, QString* error) {
    using F = ImportFileFormat;
    std::optional<QStringList> names;
    switch (choices.format) {
    case F::Xlsx:
        names = XlsxSource::sheetNames(choices.path, error);
        break;
    case F::Xls:
        names = XlsSource::sheetNames(choices.path, error);
        break;
    case F::Ods:
        names = OdsSource::tableNames(choices.path, error);
        break;
    case F::Word:
        names = DocxTableSource::tableNames(choices.path, error);
        break;
    case F::Access:
        return AccessSource::tables(choices.path, error);
    case F::Database:
        return DatabaseSource::tables(choices.database, error);
    default:
        return {};
    }
    return names.value_or(QStringList());
}

std::optional<QStringList> textLines(const ImportSourceChoices& choices, int count, QString* error) {
    QFile file(choices.path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            tr("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(choices.path), file.errorString());
        return std::nullopt;
    }
    return DelimitedTextReader::headLines(file, choices.encoding, count);
}

} // namespace ImportSources
