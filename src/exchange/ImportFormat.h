#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The sources an import reads, in the order the import wizard offers them.
enum class ImportFileFormat {
    Paradox,
    DBase,
    Text, // delimited or fixed width
    Html,
    Xlsx,
    Xls,
    Ods,
    Lotus,
    Quattro,
    Xml,
    Access,
    Word,
    Database, // a table or query of another database, through the program's own drivers
};

struct ImportFormatInfo {
    ImportFileFormat format;
    QString key;          // stable, for saved choices: "xlsx"
    QString name;         // as the wizard lists it: "Paradox table (*.db)"
    QStringList suffixes; // of the files read, without the dot; empty for a database
    QString partTitle;    // what a file holds several of and the person picks one ("Sheet"); empty when one
    bool titlesInSource;  // the source names its columns itself, so there is no title row to choose
};

const std::vector<ImportFormatInfo>& importFormats();
const ImportFormatInfo& importFormatInfo(ImportFileFormat format);
const ImportFormatInfo* importFormatOfKey(const QString& key);
