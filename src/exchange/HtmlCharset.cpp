/*
 * Picks the decoder for an HTML page while leaving the page at its start. The first 4096 bytes are
 * peeked for a byte order mark, then tokenized as Latin-1 to find a <meta> charset. Only when
 * neither decides is the whole device read once to test UTF-8, and then rewound. MetaCharset is
 * the token handler that stops at the first meta naming a charset.
 */
#include "exchange/HtmlCharset.h"

#include "exchange/HtmlTokenizer.h"
#include "exchange/TextChunks.h"

#include <QRegularExpression>

namespace {

constexpr qint64 headSize = 4096; // browsers look for the <meta> in the first 1024 bytes; pages stray

// Finds the first <meta> that names a charset.
class MetaCharset : public HtmlTokenHandler {
public:
    bool text(QStringView) override { return true; }
    bool tag(const HtmlTag& tag) override {
        if (tag.end || tag.name != u"meta")
            return true;
        charset_ = tag.attribute(u"charset").trimmed();
        if (charset_.isEmpty() &&
            tag.attribute(u"http-equiv").trimmed().compare(u"content-type", Qt::CaseInsensitive) == 0) {
            // Takes the value after "charset=", quoted or not, up to a quote, semicolon or blank:
            // "text/html; charset=ISO-8859-1" gives "ISO-8859-1".
            static const QRegularExpression charsetIn(QStringLiteral("charset\\s*=\\s*[\"']?([^\"';\\s]+)"),
                                                      QRegularExpression::CaseInsensitiveOption);
            charset_ = charsetIn.match(tag.attribute(u"content")).captured(1);
        }
        // Returning false once a charset is found stops the tokenizer; a meta without one lets it
        // go on to the next.
        return charset_.isEmpty();
    }
    const QString& charset() const { return charset_; }

private:
    QString charset_;
};

bool wholeDeviceIsUtf8(QIODevice& device, QString* error) {
    TextDecoder utf8(TextEncoding::Utf8);
    const TextChunks::End end = TextChunks::read(
        device, utf8, [&utf8](QStringView) { return !utf8.hasError(); }, error);
    return end == TextChunks::End::Finished && !utf8.hasError();
}

} // namespace

namespace HtmlCharset {

std::optional<TextEncoding> encodingNamed(QString label) {
    label = label.trimmed().toLower();
    // A page that names UTF-16 in its markup is not UTF-16 (it could not be read to find the name).
    if (label == u"utf-8" || label == u"utf8" || label == u"unicode-1-1-utf-8" || label.startsWith(u"utf-16"))
        return TextEncoding::Utf8;
    static const QStringList windows1252{"windows-1252", "cp1252",     "x-cp1252",  "iso-8859-1",
                                         "iso8859-1",    "iso_8859-1", "iso88591",  "latin1",
                                         "l1",           "us-ascii",   "ascii",     "ansi_x3.4-1968",
                                         "cp819",        "ibm819",     "iso-ir-100"};
    if (windows1252.contains(label))
        return TextEncoding::Windows1252;
    return std::nullopt;
}

QString declaredCharset(const QByteArray& head) {
    MetaCharset meta;
    HtmlTokenizer tokenizer(meta);
    // Latin-1 gives one character per byte, so the ASCII markup of a meta tag reads correctly
    // whatever the page's real encoding is.
    if (tokenizer.feed(QString::fromLatin1(head)))
        tokenizer.finish();
    return meta.charset();
}

std::unique_ptr<TextDecoder> decoderFor(QIODevice& device, QString* error) {
    const QByteArray head = device.peek(headSize);
    if (head.startsWith("\xFF\xFE"))
        return std::make_unique<TextDecoder>(QStringDecoder::Utf16LE);
    if (head.startsWith("\xFE\xFF"))
        return std::make_unique<TextDecoder>(QStringDecoder::Utf16BE);
    if (head.startsWith("\xEF\xBB\xBF"))
        return std::make_unique<TextDecoder>(TextEncoding::Utf8);
    if (const auto declared = encodingNamed(declaredCharset(head)))
        return std::make_unique<TextDecoder>(*declared);
    QString readError;
    const bool utf8 = wholeDeviceIsUtf8(device, &readError);
    if (!readError.isEmpty()) {
        *error = readError;
        return nullptr;
    }
    // The UTF-8 test consumed the device, so it must go back to its start before the real read.
    if (!device.reset()) {
        *error = device.errorString();
        return nullptr;
    }
    return std::make_unique<TextDecoder>(utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
}

} // namespace HtmlCharset
