#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The column types the program knows. Each backend maps them to its own types (SqlDialect).
enum class ColumnType {
    Text,     // character string of up to `width` characters
    Integer,  // 32-bit signed
    SmallInt, // 16-bit signed
    Float,    // 64-bit floating point
    Money,    // currency amount, handled as a 64-bit float
    DateTime, // date with time of day
    Memo,     // text of unlimited length
    Boolean,
    Identity, // integer assigned by the database on insert
    Blob,     // raw bytes
};

// Whole numbers, floating numbers and money: what is written, aligned and typed as a number.
bool isNumeric(ColumnType type);

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;        // characters for Text, declared bytes for Blob, 0 otherwise
    bool notNull = false; // declared NOT NULL in the database
};

struct IndexDef {
    QStringList columns;
};

// One table of the shared database, declared once; DDL, widths and required flags come from here.
struct TableDef {
    QString name; // without schema; every table lives in schema dbo
    std::vector<ColumnDef> columns;
    QStringList primaryKey;
    std::vector<IndexDef> indexes;

    const ColumnDef* column(const QString& columnName) const; // case-insensitive
    bool isKeyColumn(const QString& columnName) const;
    bool isRequired(const ColumnDef& c) const { return c.notNull || isKeyColumn(c.name); }
    const ColumnDef* identityColumn() const;
};

// Every table the program reads or writes, in an order where nothing refers forward.
class TableCatalogue {
public:
    static const std::vector<TableDef>& tables();
    static const TableDef* find(const QString& tableName); // with or without "dbo.", any letter case
    static const TableDef& get(const QString& tableName);  // throws std::out_of_range when unknown
    // Tables that came after the first databases were made: the program creates them where it
    // needs them, so a database without them is still complete.
    static bool createdOnFirstUse(const QString& tableName);
};
