#include "exchange/TextDecoder.h"

#include "exchange/CodePage.h"

#include <array>

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");

// What Windows-1252 puts at 0x80..0x9F, taken from the code page's own encoder so that reading
// and writing share one table.
const std::array<char16_t, 32>& windows1252High() {
    static const std::array<char16_t, 32> table = [] {
        std::array<char16_t, 32> high{};
        for (size_t i = 0; i < high.size(); ++i)
            high[i] = char16_t(0x80 + i);
        QString beyondLatin1; // every character of the code page's upper range lies below U+2200
        for (char16_t c = 0x100; c < 0x2200; ++c)
            beyondLatin1 += QChar(c);
        const QByteArray bytes = CodePage::windows1252(beyondLatin1);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar byte = uchar(bytes.at(i));
            if (byte >= 0x80 && byte < 0xA0)
                high[byte - 0x80] = beyondLatin1.at(i).unicode();
        }
        return high;
    }();
    return table;
}

} // namespace

TextDecoder::TextDecoder(TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        unicode_.emplace(QStringDecoder::Utf8);
}

TextDecoder::TextDecoder(QStringDecoder::Encoding unicode) : unicode_(std::in_place, unicode) {}

QString TextDecoder::operator()(QByteArrayView bytes) {
    if (unicode_)
        return (*unicode_)(bytes);
    const auto& high = windows1252High();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const uchar b = uchar(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

TextEncoding TextDecoder::likeliestEncoding(QByteArrayView head) {
    if (head.startsWith(utf8ByteOrderMark))
        return TextEncoding::Utf8;
    QStringDecoder utf8(QStringDecoder::Utf8); // keeps a sequence cut at the end of the head unread
    const QString text = utf8(head);
    return utf8.hasError() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}
