#include "widgets/StatusLook.h"

namespace StatusLook {

QColor colour(EventStatus::Kind kind) {
    // Okabe and Ito's palette: blue, orange, bluish green, grey, reddish purple.
    switch (kind) {
    case EventStatus::Kind::Planned:
        return QColor(0x00, 0x72, 0xB2);
    case EventStatus::Kind::Delayed:
        return QColor(0xE6, 0x9F, 0x00);
    case EventStatus::Kind::Completed:
        return QColor(0x00, 0x9E, 0x73);
    case EventStatus::Kind::Canceled:
        return QColor(0x99, 0x99, 0x99);
    case EventStatus::Kind::Other:
        break;
    }
    return QColor(0xCC, 0x79, 0xA7);
}

QColor fill(EventStatus::Kind kind) {
    const QColor c = colour(kind);
    // A quarter of the colour on white keeps black text readable on every status.
    return QColor(255 - (255 - c.red()) / 4, 255 - (255 - c.green()) / 4, 255 - (255 - c.blue()) / 4);
}

QString mark(EventStatus::Kind kind) {
    switch (kind) {
    case EventStatus::Kind::Planned:
        return QStringLiteral("\u25CB"); // white circle
    case EventStatus::Kind::Delayed:
        return QStringLiteral("!");
    case EventStatus::Kind::Completed:
        return QStringLiteral("\u2713"); // check mark
    case EventStatus::Kind::Canceled:
        return QStringLiteral("\u2715"); // multiplication x
    case EventStatus::Kind::Other:
        break;
    }
    return QStringLiteral("?");
}

} // namespace StatusLook
