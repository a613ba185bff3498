/*
 * Builds one row of labels, one per event status, each showing its mark and name on the status
 * fill with a stripe of the status colour, then a note on tile shapes.
 */
#include "widgets/CalendarLegend.h"

#include "domain/EventStatus.h"
#include "i18n/MsgLangRes.h"
#include "widgets/StatusLook.h"

#include <QHBoxLayout>
#include <QLabel>

CalendarLegend::CalendarLegend(const MsgLangRes& messages, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CalendarLegend"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (EventStatus::Kind kind : EventStatus::all) {
        auto* label =
            new QLabel(StatusLook::mark(kind) + QLatin1Char(' ') + EventStatus::text(kind, messages), this);
        // The object name is "Legend" plus the status's message key without its first three
        // characters.
        label->setObjectName(QStringLiteral("Legend") + EventStatus::messageKey(kind).mid(3));
        label->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: black; border-left: 4px solid %2;"
                           " padding: 1px 6px; }")
                .arg(StatusLook::fill(kind).name(), StatusLook::colour(kind).name()));
        layout->addWidget(label);
    }
    auto* shapes = new QLabel(tr("Filled bar: whole days. Pale tile: from its start time. "
                                 "\u25C2 \u25B8: continues before or after."),
                              this);
    shapes->setObjectName(QStringLiteral("LegendShapes"));
    // Stretch 1 gives the note all spare width and keeps the status labels at their natural size.
    layout->addWidget(shapes, 1);
}
