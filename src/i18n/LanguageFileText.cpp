#include "i18n/LanguageFileText.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace LanguageFileText {

int codePageOfCharset(int charset) {
    switch (charset) {
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    default:
        return 1252;
    }
}

namespace {

// The first "_FontCharset" a file names; the key is ASCII in every code page.
int namedCharset(const QByteArray& bytes) {
    static const QRegularExpression key(QStringLiteral("_FontCharset\\s*=\\s*(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = key.match(QString::fromLatin1(bytes));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    const QByteArray name = "windows-" + QByteArray::number(codePageOfCharset(namedCharset(bytes)));
    QStringDecoder codePage(name.constData(), QStringDecoder::Flag::Stateless);
    if (codePage.isValid())
        return codePage(bytes);
    // Without the system's converters the Latin range still reads right.
    return QString::fromLatin1(bytes);
}

} // namespace LanguageFileText
