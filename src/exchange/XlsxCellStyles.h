#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// What a workbook's cell styles (styles.xml) say about the numbers they show: whether a cell of
// a style holds a date, a time of day, a date with its time, or a plain number. A number format
// shows a date when it is one of Excel's built-in date and time formats (ids 14-22, 45-47) or
// its code holds day, month, year, hour or second letters outside quoted text and brackets.
class XlsxCellStyles {
public:
    enum class Kind { Number, Date, Time, DateTime };

    // The styles of styles.xml's bytes; nothing, with the reason in error, when they are not XML.
    static std::optional<XlsxCellStyles> read(const QByteArray& stylesXml, const QString& part,
                                              QString* error);

    // The kind of number a cell of the style (its s attribute, 0 without one) shows.
    Kind kindOf(int style) const;

    // The kind of number a format code shows ("yyyy-mm-dd", "#,##0.00", "[h]:mm", ...).
    static Kind kindOfFormat(const QString& code);

private:
    std::vector<Kind> kinds_; // by the style's index in cellXfs
};
