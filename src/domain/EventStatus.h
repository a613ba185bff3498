#pragma once

#include <QString>

class MsgLangRes;

// The four states an event's Status text stands for. The text is stored in the language of
// whoever wrote it last, so it is compared with the texts of the current language.
namespace EventStatus {

enum class Kind { Planned, Delayed, Completed, Canceled, Other };

inline constexpr Kind all[] = {Kind::Planned, Kind::Delayed, Kind::Completed, Kind::Canceled};

QString messageKey(Kind kind); // "StrPlanned", ...; empty for Other
QString text(Kind kind, const MsgLangRes& messages);
Kind kindOf(const QString& status, const MsgLangRes& messages);

} // namespace EventStatus
