/*
 * Parses the fixed 32-byte file header and the 32-byte field descriptors of a .dbf table into a
 * DbfHeader, checking version, lengths and field sizes as it goes. read() rejects an unknown first
 * byte and bounds headerLength by the file's size. It builds each DbfField through fieldOf with
 * running offsets and finally checks that the fields fit the record length. codePage() and
 * hasMemoFields() answer from the parsed header afterwards.
 */
#include "exchange/DbfHeader.h"

#include "exchange/CodePageText.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DbfHeader", text);
}

constexpr int fileHeaderSize = 32;
constexpr int descriptorSize = 32;
constexpr char descriptorsEnd = '\r';

// The versions dBase III, dBase IV, FoxBASE and (Visual) FoxPro write in the first byte.
constexpr std::array<uchar, 13> knownVersions{0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32,
                                              0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5};
constexpr uchar dBase7WithMemo = 0x8C;

struct LanguageDriver {
    uchar id;
    int codePage;
};

// What the language driver byte says about the code page.
constexpr LanguageDriver languageDrivers[]{
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},   {0x09, 437},   {0x0A, 850},
    {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},   {0x11, 437},   {0x12, 850},
    {0x13, 932},  {0x14, 850},  {0x15, 437},  {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},
    {0x1A, 850},  {0x1B, 437},  {0x1C, 863},  {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},
    {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},
    {0x4F, 950},  {0x50, 874},  {0x57, 1252}, {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x78, 950},   {0x79, 949},   {0x7A, 936},
    {0x7B, 932},  {0x7C, 874},  {0x7D, 1255}, {0x7E, 1256},  {0x96, 10007}, {0x97, 10029}, {0x98, 10006},
    {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},  {0xCC, 1257},
};

// The length a field of a fixed-size binary type must have; 0 for the other types.
int binaryLength(char type, bool visualFoxPro) {
    // 'B' is a fixed 8-byte double only in Visual FoxPro; elsewhere it is a memo reference whose
    // length the descriptor sets.
    switch (type) {
    case 'I':
    case '+':
        return 4;
    case 'T':
    case '@':
    case 'Y':
    case 'O':
        return 8;
    case 'B':
        return visualFoxPro ? 8 : 0;
    case 'L':
        return 1;
    default:
        return 0;
    }
}

std::optional<DbfField> fieldOf(QByteArrayView descriptor, int offset, bool visualFoxPro, QString* error) {
    DbfField field;
    // The name takes the first 11 bytes up to the first NUL; descriptor byte 11 is the type, 16
    // the length and 17 the decimals.
    const QByteArrayView name = descriptor.first(11);
    const qsizetype end = name.indexOf('\0');
    field.name = QString::fromLatin1(end < 0 ? name : name.first(end)).trimmed();
    field.type = char(QChar::toUpper(uchar(descriptor[11])));
    field.offset = offset;
    field.length = uchar(descriptor[16]);
    field.decimals = uchar(descriptor[17]);
    if (field.type == 'C') { // character fields past 255 bytes keep the high byte in the decimals
        // Example: a length byte of 44 with a decimals byte of 1 gives 44 | 256 = 300 bytes and no
        // decimals.
        field.length |= field.decimals << 8;
        field.decimals = 0;
    }
    // A zero length would give the field no bytes and leave the next field at the same offset.
    if (field.length == 0) {
        *error = tr("The field %1 has no length.").arg(field.name);
        return std::nullopt;
    }
    const int needed = binaryLength(field.type, visualFoxPro);
    // Example: an 'I' field declared 8 bytes long is refused, since binaryLength wants 4.
    if (needed != 0 && field.length != needed) {
        *error = tr("The field %1 (type %2) is %3 bytes long instead of %4.")
                     .arg(field.name, QChar::fromLatin1(field.type))
                     .arg(field.length)
                     .arg(needed);
        return std::nullopt;
    }
    return field;
}

} // namespace

bool DbfHeader::hasMemoFields() const {
    // 'B' counts as a memo only outside Visual FoxPro, the same split binaryLength makes.
    return std::any_of(fields.begin(), fields.end(), [this](const DbfField& field) {
        return field.type == 'M' || field.type == 'G' || field.type == 'P' ||
               (field.type == 'B' && !visualFoxPro());
    });
}

int DbfHeader::codePage() const {
    // A linear search of the table; a byte that is not listed gives unknown, which leaves
    // CodePageText to choose from the texts.
    for (const LanguageDriver& driver : languageDrivers)
        if (driver.id == languageDriver)
            return driver.codePage;
    return CodePageText::unknown;
}

std::optional<DbfHeader> DbfHeader::read(QIODevice& file, QString* error) {
    const QByteArray start = file.read(fileHeaderSize);
    if (start.size() < fileHeaderSize) {
        *error = tr("The file is too short for a dBase table.");
        return std::nullopt;
    }
    DbfHeader header;
    header.version = uchar(start[0]);
    if (header.version == dBase7WithMemo) {
        *error = tr("The file is a dBase 7 table, which cannot be read here; save it as dBase IV.");
        return std::nullopt;
    }
    if (std::find(knownVersions.begin(), knownVersions.end(), header.version) == knownVersions.end()) {
        *error = tr("The file is not a dBase table (its first byte is 0x%1).")
                     .arg(header.version, 2, 16, QLatin1Char('0'));
        return std::nullopt;
    }
    // Record count at byte 4 (32 bits), header length at 8 and record length at 10 (16 bits each),
    // all little-endian; byte 29 holds the language driver.
    header.recordCount = qFromLittleEndian<quint32>(start.constData() + 4);
    header.headerLength = qFromLittleEndian<quint16>(start.constData() + 8);
    header.recordLength = qFromLittleEndian<quint16>(start.constData() + 10);
    header.languageDriver = uchar(start[29]);
    // The smallest header holds the 32-byte file header, one descriptor and the end mark: 65
    // bytes.
    if (header.headerLength < fileHeaderSize + descriptorSize + 1 || header.headerLength > file.size()) {
        *error = tr("The header says it is %1 bytes long, which cannot be: the file has %2 bytes.")
                     .arg(header.headerLength)
                     .arg(file.size());
        return std::nullopt;
    }
    const QByteArray descriptors = file.read(header.headerLength - fileHeaderSize);
    int offset = 1; // after the deletion flag
    // The loop stops at the end mark or when less than a whole descriptor remains, so bytes after
    // the mark are never parsed as fields.
    for (qsizetype at = 0; at + descriptorSize <= descriptors.size() && descriptors[at] != descriptorsEnd;
         at += descriptorSize) {
        const auto field = fieldOf(QByteArrayView(descriptors).sliced(at, descriptorSize), offset,
                                   header.visualFoxPro(), error);
        if (!field)
            return std::nullopt;
        // The offset advances for every descriptor, the hidden null-flags field included, so later
        // fields keep their true place in the record.
        offset += field->length;
        if (field->type != '0') // Visual FoxPro's null flags
            header.fields.push_back(*field);
    }
    if (header.fields.empty()) {
        *error = tr("The table has no fields.");
        return std::nullopt;
    }
    // offset is now the record's used size, flag included. Example: fields of 10 and 8 bytes give
    // 19, so a recordLength of 18 is refused.
    if (offset > header.recordLength) {
        *error = tr("The fields need %1 bytes a record, more than the %2 the header gives.")
                     .arg(offset)
                     .arg(header.recordLength);
        return std::nullopt;
    }
    return header;
}
