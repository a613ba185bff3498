#pragma once

#include "exchange/ImportSource.h"

#include <QString>
#include <QStringList>
#include <optional>

// An XML file as an import source, read as it streams by.
//
// Without a row element it reads the program's own XML export: the columns its <columns> names,
// titled by their fields, and each <row>'s values as they were written (a date by its ISO form,
// a nil value empty).
//
// With a row element every element of that name is a row; its attributes and child elements are
// the columns, titled by their names in the order they first appear in the file. A child holding
// elements of its own gives their text; a child met twice in a row gives both texts on two
// lines. The file is read twice, once for the titles and once for the rows, so that no more
// than a row is ever held.
//
// Entities from outside the file are never read, and an entity that grows beyond reason (the
// "billion laughs") stops the reading with a message.
class XmlSource : public ImportSource {
public:
    XmlSource(QString path, QString rowElement)
        : path_(std::move(path)), rowElement_(std::move(rowElement)) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // The elements that repeat under one parent, the likely rows, the most frequent first; nothing,
    // with the reason in error, when the file cannot be read or nothing repeats.
    static std::optional<QStringList> rowElements(const QString& path, QString* error);

private:
    QString path_;
    QString rowElement_;
};
