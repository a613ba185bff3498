#pragma once

#include "exchange/OfficePackage.h"

#include <QString>
#include <optional>
#include <vector>

// An Excel workbook's parts as its workbook part names them: the sheets in their order, the
// shared strings, the styles, and whether its dates count from 1904.
class XlsxWorkbook {
public:
    struct Sheet {
        QString name;
        QString part;
    };

    explicit XlsxWorkbook(const QString& path) : package_(path) {}

    // False, with the reason in error, when the file is not a workbook or is damaged.
    bool open(QString* error);

    OfficePackage& package() { return package_; }
    const std::vector<Sheet>& sheets() const { return sheets_; }
    const QString& sharedStringsPart() const { return sharedStrings_; } // empty when there is none
    const QString& stylesPart() const { return styles_; }               // empty when there is none
    bool dates1904() const { return dates1904_; }

private:
    OfficePackage package_;
    std::vector<Sheet> sheets_;
    QString sharedStrings_;
    QString styles_;
    bool dates1904_ = false;
};
