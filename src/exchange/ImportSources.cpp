#include "exchange/ImportSources.h"

#include "exchange/AccessSource.h"
#include "exchange/DatabaseSource.h"
#include "exchange/DbfSource.h"
#include "exchange/DelimitedTextReader.h"
#include "exchange/ParadoxSource.h"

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
    default:
        break;
    }
    return std::make_unique<LaterSource>(choices.format);
}

QStringList parts(const ImportSourceChoices& choices, QString* error) {
    switch (choices.format) {
    case ImportFileFormat::Access:
        return AccessSource::tables(choices.path, error);
    case ImportFileFormat::Database:
        return DatabaseSource::tables(choices.database, error);
    default:
        return {};
    }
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
