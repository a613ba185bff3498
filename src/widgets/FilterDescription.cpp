/*
 * Writes a grid's active column filters as one line of text. Each filter becomes "[caption]
 * condition", and the filters are joined with the grid texts' word for "and". The caption comes
 * from the shown column, or from the store column's name when the column is hidden. Values are
 * quoted when they are strings or belong to a hidden column; otherwise they are formatted by
 * FieldFormat with the shown column's kind, as the grid displays them.
 */
#include "widgets/FilterDescription.h"

#include "i18n/GridTexts.h"
#include "widgets/ResultModel.h"

#include <functional>

namespace FilterDescription {

namespace {

QString gridText(const char* key) {
    // Keys are passed to GridTexts unchanged, so the words follow the grid's own language texts.
    return GridTexts::text(QString::fromLatin1(key));
}

QString conditionText(const ResultView::Condition& c, const std::function<QString(const QVariant&)>& shown) {
    using ResultView::Operator;
    // Comparisons use symbols and the column's formatting; text matches quote the raw value;
    // Between uses the "and" word between its two bounds.
    switch (c.op) {
    case Operator::Equal:
        return QStringLiteral("= %1").arg(shown(c.value));
    case Operator::NotEqual:
        return QStringLiteral("<> %1").arg(shown(c.value));
    case Operator::Less:
        return QStringLiteral("< %1").arg(shown(c.value));
    case Operator::LessEqual:
        return QStringLiteral("<= %1").arg(shown(c.value));
    case Operator::Greater:
        return QStringLiteral("> %1").arg(shown(c.value));
    case Operator::GreaterEqual:
        return QStringLiteral(">= %1").arg(shown(c.value));
    case Operator::BeginsWith:
        return QStringLiteral("%1 '%2'").arg(gridText("StrcxSFilterOperatorBeginsWith"), c.value.toString());
    case Operator::Contains:
        return QStringLiteral("%1 '%2'").arg(gridText("StrcxSFilterOperatorContains"), c.value.toString());
    case Operator::Like:
        return QStringLiteral("%1 '%2'").arg(gridText("StrcxSFilterOperatorLike"), c.value.toString());
    case Operator::Between:
        return QStringLiteral("%1 %2 %3 %4")
            .arg(gridText("StrcxSFilterOperatorBetween"), shown(c.value), gridText("StrcxSFilterAndCaption"),
                 shown(c.value2));
    case Operator::Blank:
        return gridText("StrcxSFilterOperatorIsNull");
    case Operator::NonBlank:
        return gridText("StrcxSFilterOperatorIsNotNull");
    }
    // Reached only when op holds a value outside the listed operators.
    return {};
}

} // namespace

QString describe(const ResultModel& model, const std::vector<ResultView::ColumnFilter>& filters) {
    QStringList parts;
    for (const ResultView::ColumnFilter& f : filters) {
        // A negative result means the store column is not among the shown columns.
        const int shown = model.shownColumnOfStoreColumn(f.column);
        const QString caption =
            shown >= 0 ? model.caption(shown) : model.rows().columns()[size_t(f.column)].name;
        // valueText turns a QDate into a midnight date-time, the form that dates take in the
        // store, before formatting it by the column's kind.
        const auto valueText = [&model, shown](const QVariant& v) {
            if (v.typeId() == QMetaType::QString || shown < 0)
                return QStringLiteral("'%1'").arg(v.toString());
            QVariant asStored =
                v.typeId() == QMetaType::QDate ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : v;
            return FieldFormat::toText(model.shownColumns()[size_t(shown)].kind, asStored);
        };
        QString text;
        switch (f.kind) {
        case ResultView::ColumnFilter::Kind::Values: {
            QStringList values;
            for (const QVariant& v : f.values)
                values << valueText(v);
            // One value gives "= x"; several give "in (x, y)"; no values give "in ()".
            text = values.size() == 1 ? QStringLiteral("= %1").arg(values.first())
                                      : QStringLiteral("in (%1)").arg(values.join(QStringLiteral(", ")));
            break;
        }
        case ResultView::ColumnFilter::Kind::Blanks:
            text = gridText("StrcxSFilterOperatorIsNull");
            break;
        case ResultView::ColumnFilter::Kind::NonBlanks:
            text = gridText("StrcxSFilterOperatorIsNotNull");
            break;
        case ResultView::ColumnFilter::Kind::Custom: {
            QStringList conditions;
            for (const ResultView::Condition& c : f.conditions)
                conditions << conditionText(c, valueText);
            // Custom conditions are joined by the "or" word when any condition may match, and by
            // the "and" word otherwise.
            text = conditions.join(QLatin1Char(' ') +
                                   gridText(f.any ? "StrcxSFilterOrCaption" : "StrcxSFilterAndCaption") +
                                   QLatin1Char(' '));
            break;
        }
        }
        parts << QStringLiteral("[%1] %2").arg(caption, text);
    }
    // No filters give an empty string.
    return parts.join(QLatin1Char(' ') + gridText("StrcxSFilterAndCaption") + QLatin1Char(' '));
}

} // namespace FilterDescription
