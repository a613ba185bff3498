#pragma once

#include "exchange/FieldMatching.h"
#include "exchange/ImportRun.h"
#include "exchange/ImportSourceChoices.h"
#include "exchange/ImportValue.h"
#include "exchange/SavedChoices.h"

#include <QByteArray>
#include <optional>
#include <vector>

// Where one field takes its value from, by the source column's title so that it still holds
// when the columns of next month's file come in another order.
struct FieldChoice {
    QString field;
    FieldSource::Kind kind = FieldSource::Kind::None;
    QString column; // Kind::Column: the source column's title
    QString fixedValue;
};

// The choices of one import as the person saved them under a name: the source and its options,
// the matching of fields, the date format and how failures are handled. A database password is
// never among them.
struct ImportChoices {
    static constexpr const char* savedSection = "SavedImportChoices";

    ImportSourceChoices source;
    std::vector<FieldChoice> matching;
    ImportValue::DateFormat dates = ImportValue::DateFormat::Fixed;
    ImportRun::Mode mode = ImportRun::Mode::StopAtFirstFailure;

    // The matching as the person set it against these source columns.
    static std::vector<FieldChoice> matchingOf(const std::vector<ImportField>& fields,
                                               const std::vector<FieldSource>& sources,
                                               const QStringList& columns);
    // The saved matching applied to these columns: fields it does not name are matched
    // automatically, and a saved column the source no longer has leaves its field unmatched.
    std::vector<FieldSource> sourcesFor(const std::vector<ImportField>& fields,
                                        const QStringList& columns) const;

    QByteArray toJson() const;
    // Nothing for text that is not a saved set of import choices.
    static std::optional<ImportChoices> fromJson(const QByteArray& json);
};

// A person's saved import choices.
using SavedImportChoices = SavedChoices<ImportChoices>;
