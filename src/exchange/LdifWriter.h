#pragma once

#include "exchange/TableWriter.h"

// An LDIF file (RFC 2849) with one entry per row:
//
//   dn: cn=R1,dc=example,dc=com             the row's key under the base DN
//   objectClass: top
//   objectClass: extensibleObject           an entry that may hold any attribute
//   cn: R1
//   Code: R1                                one attribute per column, NULL left out
//
// The row's key is the first column's value in the fixed text, escaped for the DN as RFC 4514
// asks; an empty key becomes "row <number>", and a key an earlier row already has gets
// " (<number>)" after it. Attribute names come from the field names (ASCII letters, digits and
// '-', starting with a letter; unique without regard to case; "cn" and "objectClass" kept for
// the entry itself). Values are in the fixed text of the text formats; a value that is not plain
// ASCII, holds a line break, or starts or ends in a way LDIF reads otherwise is written base64
// ("Name:: ..."). Lines longer than 76 characters are folded.
class LdifWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Ldif; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
