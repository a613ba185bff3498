#pragma once

#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

// One field of a dBase table as its descriptor gives it.
struct DbfField {
    QString name;
    char type = 'C';
    int offset = 0; // in the record, the deletion flag being byte 0
    int length = 1;
    int decimals = 0;
};

// The header of a dBase III, dBase IV or FoxPro table (.dbf): its version, how many records of
// what length follow where, the code page its language driver names, and the fields. Visual
// FoxPro's hidden null-flags field is left out of the fields.
struct DbfHeader {
    uchar version = 0x03;
    quint32 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    uchar languageDriver = 0;
    std::vector<DbfField> fields;

    bool visualFoxPro() const { return version == 0x30 || version == 0x31 || version == 0x32; }
    // Whether its memo fields keep their texts in a dBase III memo file (512-byte blocks, each
    // text ended by 0x1A).
    bool dBase3Memos() const { return version == 0x83; }
    bool hasMemoFields() const;
    // The Windows code page the language driver names; CodePageText::unknown when it names none.
    int codePage() const;

    // Reads the header from the start of the file, checking every length against the file's
    // size. Nothing, with the reason in error, when the file is no dBase table or is damaged.
    static std::optional<DbfHeader> read(QIODevice& file, QString* error);
};
