#pragma once

#include "exchange/ExportTable.h"

#include <QDateTime>
#include <QString>

// The rows every export format is tried with: texts with quotes, commas, semicolons, tabs and
// line breaks, letters beyond ASCII (Cyrillic, Turkish, accented Latin), NULLs, zeros, dates with
// and without a time, money, and a text of 5,000 characters.
namespace ExportFixture {

inline QString longText() {
    QString text;
    for (int i = 0; text.size() < 5000; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text.left(5000);
}

// Columns: Code (text 10), Name (text 50), Notes (memo), Count (integer), Score (float),
// Budget (money), Started (date-time), Active (Boolean); titles are display names with blanks.
inline ExportTable trickyTable() {
    using K = ResultStore::Kind;
    auto rows = std::make_shared<ResultStore>(std::vector<ResultStore::Column>{{"Code", K::Text},
                                                                               {"Name", K::Text},
                                                                               {"Notes", K::Text},
                                                                               {"Count", K::Integer},
                                                                               {"Score", K::Real},
                                                                               {"Budget", K::Real},
                                                                               {"Started", K::DateTime},
                                                                               {"Active", K::Integer}});
    rows->appendRow({QStringLiteral("R1"), QStringLiteral("Say \"hi\", then; go"),
                     QStringLiteral("line one\nline two\tafter a tab"), 3, 71.5, 1234.5,
                     QDateTime(QDate(2024, 3, 7), QTime(0, 0)), 1});
    rows->appendRow({QStringLiteral("R2"), QStringLiteral("Ünal Çelik, İğneada"),
                     QStringLiteral("Жанна Петрова"), 0, 0.0, 0.0,
                     QDateTime(QDate(2024, 11, 27), QTime(8, 5, 9)), 0});
    rows->appendRow({QStringLiteral("R3"), QStringLiteral("Zoë Brontë-Müller"), longText(), QVariant(),
                     QVariant(), -12.25, QVariant(), QVariant()});
    rows->appendRow({QStringLiteral("R4"), QVariant(), QVariant(), 1234567, -0.125, 1000000.0,
                     QDateTime(QDate(1999, 12, 31), QTime(23, 59, 0)), 1});
    return ExportTable(rows,
                       {
                           {QStringLiteral("Code"), QStringLiteral("Code"), ColumnType::Text, 10},
                           {QStringLiteral("Name"), QStringLiteral("Full Name"), ColumnType::Text, 50},
                           {QStringLiteral("Notes"), QStringLiteral("Notes"), ColumnType::Memo, 0},
                           {QStringLiteral("Count"), QStringLiteral("Trainee Count"), ColumnType::Integer, 0},
                           {QStringLiteral("Score"), QStringLiteral("Final Score"), ColumnType::Float, 0},
                           {QStringLiteral("Budget"), QStringLiteral("Budget Cost"), ColumnType::Money, 0},
                           {QStringLiteral("Started"), QStringLiteral("Start Date"), ColumnType::DateTime, 0},
                           {QStringLiteral("Active"), QStringLiteral("Active"), ColumnType::Boolean, 0},
                       });
}

} // namespace ExportFixture
