// Memo texts: any text parsed into literal text and bracketed expressions. The parts written
// back as text must parse to the same parts; an error points at a "["; a text without "[" is
// one literal, printed as it stands.
#include "FuzzCheck.h"

#include "reports/MemoText.h"

namespace {

QString textOf(const MemoText::Parsed& parsed) {
    QString text;
    for (const MemoText::Part& part : parsed.parts) {
        switch (part.kind) {
        case MemoText::Part::Kind::Literal:
            text += part.literal;
            break;
        case MemoText::Part::Kind::Field:
            text += QStringLiteral("[%1.\"%2\"]").arg(part.dataSet, part.field);
            break;
        case MemoText::Part::Kind::Date:
            text += QStringLiteral("[DATE]");
            break;
        case MemoText::Part::Kind::Page:
            text += QStringLiteral("[PAGE#]");
            break;
        case MemoText::Part::Kind::TotalPages:
            text += QStringLiteral("[TOTALPAGES#]");
            break;
        }
    }
    return text;
}

bool sameParts(const MemoText::Parsed& a, const MemoText::Parsed& b) {
    if (a.parts.size() != b.parts.size())
        return false;
    for (size_t i = 0; i < a.parts.size(); ++i) {
        const MemoText::Part& x = a.parts[i];
        const MemoText::Part& y = b.parts[i];
        if (x.kind != y.kind || x.literal != y.literal || x.dataSet != y.dataSet || x.field != y.field)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const MemoText::Parsed parsed = MemoText::parse(text);
    if (parsed.ok()) {
        FUZZ_CHECK(parsed.errorOffset == -1, text);
    } else {
        FUZZ_CHECK(parsed.errorOffset >= 0 && parsed.errorOffset < text.size() &&
                       text.at(parsed.errorOffset) == QLatin1Char('['),
                   QStringLiteral("error at %1 in %2").arg(parsed.errorOffset).arg(text));
    }
    if (!text.contains(QLatin1Char('['))) {
        FUZZ_CHECK(parsed.ok() && parsed.parts.size() == (text.isEmpty() ? 0u : 1u), text);
        FUZZ_CHECK(MemoText::evaluate(parsed, {}) == text, text);
    }

    const QString written = textOf(parsed);
    const MemoText::Parsed again = MemoText::parse(written);
    FUZZ_CHECK(sameParts(parsed, again), QStringLiteral("%1\nwritten back as\n%2").arg(text, written));
    FUZZ_CHECK(again.ok() == parsed.ok(), QStringLiteral("%1\nwritten back as\n%2").arg(text, written));
    return 0;
}
