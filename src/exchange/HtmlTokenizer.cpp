/*
 * A streaming HTML tokenizer built as a state machine. feed passes each character to step, which
 * dispatches on state_ and may ask, through reconsume, to see the same character again. Text
 * gathers in text_ and goes to the handler at each '<', every 4096 characters and at the end of
 * each feed; finished tags go out through emitTag. Character references are resolved from the name
 * tables here, and their result is written to text or to the current attribute value, depending on
 * the state they started in. finish must be called once after the last feed to settle a pending
 * reference or '<'.
 */
#include "exchange/HtmlTokenizer.h"

#include "exchange/TextDecoder.h"

#include <algorithm>
#include <array>

namespace {

// These limits bound what one token can hold: longer names, values and references are cut, and
// attributes past the 64th are not kept.
constexpr qsizetype maxNameLength = 64;
constexpr qsizetype maxValueLength = 4096;
constexpr qsizetype maxAttributes = 64;
constexpr qsizetype maxReferenceLength = 32;
constexpr qsizetype textPiece = 4096; // text is handed over at least this often

// U+00A0 to U+00FF in order, as HTML names them.
constexpr std::array<const char*, 96> latin1Names{
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedCharacter {
    const char* name;
    char16_t character;
};

// The markup characters, which old pages also write without the ';'.
constexpr std::array<NamedCharacter, 4> markupCharacters{
    {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}}};

// Named only with the ';', as HTML 4 and XML name them.
constexpr std::array<NamedCharacter, 15> otherCharacters{{{"apos", u'\''},
                                                          {"euro", u'€'},
                                                          {"ndash", u'–'},
                                                          {"mdash", u'—'},
                                                          {"lsquo", u'‘'},
                                                          {"rsquo", u'’'},
                                                          {"sbquo", u'‚'},
                                                          {"ldquo", u'“'},
                                                          {"rdquo", u'”'},
                                                          {"bdquo", u'„'},
                                                          {"hellip", u'…'},
                                                          {"bull", u'•'},
                                                          {"trade", u'™'},
                                                          {"dagger", u'†'},
                                                          {"permil", u'‰'}}};

// The character of a name that may stand without its ';' (the Latin-1 set and the markup ones).
QChar legacyCharacter(QStringView name) {
    // Index i of latin1Names is the character U+00A0 + i, so "eacute" at index 73 gives U+00E9;
    // the lookup is a linear scan.
    for (size_t i = 0; i < latin1Names.size(); ++i)
        if (name == QLatin1String(latin1Names[i]))
            return QChar(char16_t(0xA0 + i));
    for (const NamedCharacter& named : markupCharacters)
        if (name == QLatin1String(named.name))
            return QChar(named.character);
    return {};
}

// The character of a numeric reference ("#233", "#xE9"), as browsers read it: the numbers of
// Windows-1252's upper range mean its letters, what is no character becomes U+FFFD. Empty when
// there are no digits.
QString numericCharacter(QStringView reference) {
    // reference_ holds '#', then an optional x or X, then digits, so the second character decides
    // the base; "#xE9" gives the digits "E9" and the code 0xE9.
    const bool hex = reference.size() > 1 && (reference[1] == u'x' || reference[1] == u'X');
    const QStringView digits = reference.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return {};
    char32_t code = 0;
    for (const QChar digit : digits) {
        const int value = hex ? (digit.isDigit() ? digit.digitValue() : digit.toLower().unicode() - u'a' + 10)
                              : digit.digitValue();
        // Clamping at 0x110000 keeps a long run of digits from overflowing char32_t while still
        // landing above U+10FFFF, so "#99999999999" becomes U+FFFD.
        code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(value), 0x110000);
    }
    // 0x80 to 0x9F are C1 controls in Unicode; browsers read them as Windows-1252 bytes, so the
    // code is decoded as that single byte.
    if (code >= 0x80 && code < 0xA0) {
        const char byte = char(code);
        return TextDecoder(TextEncoding::Windows1252)(QByteArrayView(&byte, 1));
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return QString(QChar(QChar::ReplacementCharacter));
    const char32_t character[1] = {code};
    return QString::fromUcs4(character, 1);
}

// Decides whether c extends the reference collected so far. '#' is allowed only as the first
// character; a name takes ASCII letters and digits; after '#' one x or X may follow, then digits,
// with a to f also allowed once the x is there.
bool isReferenceCharacter(QStringView reference, QChar c) {
    if (reference.isEmpty())
        return c == u'#' || (c.unicode() < 0x80 && c.isLetterOrNumber());
    if (reference[0] != u'#')
        return c.unicode() < 0x80 && c.isLetterOrNumber();
    if (reference.size() == 1 && (c == u'x' || c == u'X'))
        return true;
    const bool hex = reference.size() > 1 && (reference[1] == u'x' || reference[1] == u'X');
    return c.isDigit() || (hex && c.unicode() < 0x80 && QStringLiteral("abcdefABCDEF").contains(c));
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

void appendCut(QString& to, QChar c, qsizetype maxLength) {
    if (to.size() < maxLength)
        to += c;
}

} // namespace

// When a tag repeats a name, the first attribute wins; stored names are lower case, so a
// mixed-case argument never matches.
QString HtmlTag::attribute(QStringView attributeName) const {
    for (const auto& [name, value] : attributes)
        if (name == attributeName)
            return value;
    return {};
}

// Names that may stand without ';' are tried first, then those that need it; this lookup itself
// does not check for a ';'.
QChar HtmlTokenizer::namedCharacter(QStringView name) {
    if (const QChar legacy = legacyCharacter(name); !legacy.isNull())
        return legacy;
    for (const NamedCharacter& named : otherCharacters)
        if (name == QLatin1String(named.name))
            return QChar(named.character);
    return {};
}

// A reconsume leaves at unchanged, so the next step sees the same character in the new state. Text
// is handed over at the end of every piece, so a run of text split across pieces reaches the
// handler in parts.
bool HtmlTokenizer::feed(QStringView html) {
    for (qsizetype at = 0; at < html.size();) {
        bool reconsume = false;
        if (!step(html[at], &reconsume))
            return false;
        if (!reconsume)
            ++at;
    }
    return flushText();
}

bool HtmlTokenizer::finish() {
    // A reference still open at the end is resolved as if the input stopped there: the null
    // character never extends it and asks for no reconsume.
    if (state_ == State::CharacterReference) {
        bool reconsume = false;
        if (!stepCharacterReference(QChar(), &reconsume))
            return false;
    } else if (state_ == State::TagOpen || state_ == State::EndTagOpen) {
        // A '<' or "</" with nothing after it is kept as text; a tag cut off inside its name or
        // attributes is dropped.
        text_ += state_ == State::TagOpen ? QStringLiteral("<") : QStringLiteral("</");
    }
    state_ = State::Data;
    return flushText();
}

bool HtmlTokenizer::flushText() {
    if (text_.isEmpty())
        return true;
    const bool going = handler_.text(text_);
    text_.clear();
    return going;
}

void HtmlTokenizer::startTag(bool end, QChar first) {
    tag_ = HtmlTag();
    tag_.end = end;
    tag_.name = first.toLower();
    state_ = State::TagName;
}

void HtmlTokenizer::startAttribute(QChar first) {
    if (tag_.attributes.size() < maxAttributes)
        tag_.attributes.append({QString(first.toLower()), QString()});
    state_ = State::AttributeName;
}

bool HtmlTokenizer::emitTag() {
    state_ = State::Data;
    // After a script or style start tag, the content is read in RawText, which looks only for the
    // matching end tag; a self-closing "<script/>" does not enter it.
    if (!tag_.end && !tag_.selfClosing && (tag_.name == u"script" || tag_.name == u"style")) {
        rawTextTag_ = tag_.name;
        rawTextMatched_ = 0;
        state_ = State::RawText;
    }
    return handler_.tag(tag_);
}

void HtmlTokenizer::appendToAttributeValue(QStringView text) {
    // The limit is checked before appending, so a value may end past maxValueLength by the length
    // of the piece that crossed it.
    if (!tag_.attributes.isEmpty() && tag_.attributes.last().second.size() < maxValueLength)
        tag_.attributes.last().second += text;
}

void HtmlTokenizer::appendToReferenceTarget(const QString& text) {
    // referenceReturn_ tells where the resolved text goes: Data means the running text, and any
    // attribute-value state means the current value.
    if (referenceReturn_ == State::Data)
        text_ += text;
    else
        appendToAttributeValue(text);
}

bool HtmlTokenizer::stepCharacterReference(QChar c, bool* reconsume) {
    // Collection stops at the first character that cannot extend the reference, once 32 characters
    // are held, or at the end of input.
    if (!c.isNull() && reference_.size() < maxReferenceLength && isReferenceCharacter(reference_, c)) {
        reference_ += c;
        return true;
    }
    const bool semicolon = c == u';';
    const bool inAttribute = referenceReturn_ != State::Data;
    QString character;
    // A numeric reference resolves whenever it has digits, to U+FFFD if need be. A name followed
    // by ';' is looked up in both tables. Without ';', only the legacy names count, and not inside
    // an attribute when '=' follows.
    if (reference_.startsWith(u'#')) {
        character = numericCharacter(reference_);
    } else if (semicolon) {
        const QChar named = namedCharacter(reference_);
        character = named.isNull() ? QString() : QString(named);
    } else if (!(inAttribute && c == u'=')) { // "?a=1&copy=2" in a link stays as it is
        const QChar legacy = legacyCharacter(reference_);
        character = legacy.isNull() ? QString() : QString(legacy);
    }
    state_ = referenceReturn_;
    // When nothing resolves, the '&' and the collected characters stay as written, and the ending
    // character is read again in the return state, so "&foo;" gives "&foo" and then ';' as text.
    if (character.isEmpty()) {
        appendToReferenceTarget(QLatin1Char('&') + reference_);
        *reconsume = !c.isNull();
        return true;
    }
    // A ';' belongs to the reference and is consumed; any other ending character is read again, so
    // "&copy 2" gives "©" and then " 2".
    appendToReferenceTarget(character);
    *reconsume = !semicolon && !c.isNull();
    return true;
}

bool HtmlTokenizer::stepMarkupDeclaration(QChar c) {
    // markup_ grows until it equals "--" or "[CDATA[", or until it stops being a prefix of either;
    // "<!DOCTYPE html>" turns into a bogus comment at 'D' and ends at its '>', and "<!>" returns
    // to Data at once.
    markup_ += c;
    if (markup_ == u"--") {
        dashes_ = 2; // "<!-->" ends the comment at once, as browsers read it
        state_ = State::Comment;
    } else if (markup_ == u"[CDATA[") {
        dashes_ = 0;
        state_ = State::CData;
    } else if (!QStringView(u"--").startsWith(markup_) && !QStringView(u"[CDATA[").startsWith(markup_)) {
        state_ = c == u'>' ? State::Data : State::BogusComment;
    }
    return true;
}

bool HtmlTokenizer::stepRawText(QChar c) {
    // rawTextMatched_ counts the characters of "</" plus the lower-case tag name matched so far; c
    // is lower-cased before the comparison, so "</SCRIPT>" also ends the content.
    const QString closing = QStringLiteral("</") + rawTextTag_;
    if (rawTextMatched_ == closing.size()) {
        if (isBlank(c) || c == u'/' || c == u'>') {
            HtmlTag end;
            end.name = rawTextTag_;
            end.end = true;
            state_ = c == u'>' ? State::Data : State::BogusComment; // the rest of the end tag is passed over
            return handler_.tag(end);
        }
        // A full "</script" followed by anything other than a blank, '/' or '>', as in
        // "</scripts", restarts the match, and c is then compared afresh below.
        rawTextMatched_ = 0;
    }
    // A mismatching '<' may itself begin "</", so the count restarts at 1 rather than 0, and
    // "<</script>" still ends the content.
    if (c.toLower() == closing.at(rawTextMatched_))
        ++rawTextMatched_;
    else
        rawTextMatched_ = c == u'<' ? 1 : 0;
    return true;
}

bool HtmlTokenizer::step(QChar c, bool* reconsume) {
    switch (state_) {
    case State::Data:
        if (c == u'<') {
            state_ = State::TagOpen;
            // Text is flushed at '<' so that it reaches the handler before the tag that follows
            // it.
            return flushText();
        }
        if (c == u'&') {
            reference_.clear();
            referenceReturn_ = State::Data;
            state_ = State::CharacterReference;
            return true;
        }
        text_ += c;
        // Long text is handed over every textPiece characters, so text_ never grows past that.
        return text_.size() < textPiece || flushText();
    case State::CharacterReference:
        return stepCharacterReference(c, reconsume);
    case State::TagOpen:
        // Only an ASCII letter opens a tag; in "< b" or "<3" the '<' stays as text and the next
        // character is read again as data.
        if (c.unicode() < 0x80 && c.isLetter()) {
            startTag(false, c);
        } else if (c == u'/') {
            state_ = State::EndTagOpen;
        } else if (c == u'!') {
            markup_.clear();
            state_ = State::MarkupDeclaration;
        } else if (c == u'?') {
            state_ = State::BogusComment;
        } else {
            text_ += u'<';
            state_ = State::Data;
            *reconsume = true;
        }
        return true;
    case State::EndTagOpen:
        // "</>" is dropped, and "</" followed by anything but a letter is passed over up to the
        // next '>'.
        if (c.unicode() < 0x80 && c.isLetter())
            startTag(true, c);
        else
            state_ = c == u'>' ? State::Data : State::BogusComment;
        return true;
    case State::TagName:
        if (isBlank(c))
            state_ = State::BeforeAttributeName;
        else if (c == u'/')
            state_ = State::SelfClosingStartTag;
        else if (c == u'>')
            return emitTag();
        else
            appendCut(tag_.name, c.toLower(), maxNameLength);
        return true;
    case State::BeforeAttributeName:
    case State::AfterAttributeName:
        if (isBlank(c))
            return true;
        // '=' starts a value only after a name; in BeforeAttributeName it begins an attribute
        // whose name is "=".
        if (c == u'/')
            state_ = State::SelfClosingStartTag;
        else if (c == u'>')
            return emitTag();
        else if (c == u'=' && state_ == State::AfterAttributeName)
            state_ = State::BeforeAttributeValue;
        else
            startAttribute(c);
        return true;
    case State::AttributeName:
        if (isBlank(c))
            state_ = State::AfterAttributeName;
        else if (c == u'/')
            state_ = State::SelfClosingStartTag;
        else if (c == u'=')
            state_ = State::BeforeAttributeValue;
        else if (c == u'>')
            return emitTag();
        else if (!tag_.attributes.isEmpty())
            appendCut(tag_.attributes.last().first, c.toLower(), maxNameLength);
        return true;
    case State::BeforeAttributeValue:
        if (isBlank(c))
            return true;
        if (c == u'"')
            state_ = State::AttributeValueDoubleQuoted;
        else if (c == u'\'')
            state_ = State::AttributeValueSingleQuoted;
        else if (c == u'>')
            return emitTag();
        else {
            // Reconsuming sends the first character of an unquoted value through the value rules,
            // so a leading '&' also starts a reference.
            state_ = State::AttributeValueUnquoted;
            *reconsume = true;
        }
        return true;
    case State::AttributeValueDoubleQuoted:
    case State::AttributeValueSingleQuoted:
    case State::AttributeValueUnquoted: {
        const bool unquoted = state_ == State::AttributeValueUnquoted;
        const QChar closing = state_ == State::AttributeValueDoubleQuoted ? u'"' : u'\'';
        if (unquoted ? isBlank(c) : c == closing) {
            state_ = State::BeforeAttributeName;
        } else if (unquoted && c == u'>') {
            return emitTag();
        } else if (c == u'&') {
            reference_.clear();
            // Keeping the value state sends the resolved reference back into the same kind of
            // value.
            referenceReturn_ = state_;
            state_ = State::CharacterReference;
        } else {
            appendToAttributeValue(QStringView(&c, 1));
        }
        return true;
    }
    case State::SelfClosingStartTag:
        if (c == u'>') {
            tag_.selfClosing = true;
            return emitTag();
        }
        // A '/' not followed by '>' is passed over, and the next character is read as if after the
        // tag name, so "<br/ class=x>" keeps its attribute.
        state_ = State::BeforeAttributeName;
        *reconsume = true;
        return true;
    case State::MarkupDeclaration:
        return stepMarkupDeclaration(c);
    case State::Comment:
        // Any run of two or more '-' before '>' ends the comment, so "<!-- a --->" ends at its
        // '>'; any other character resets the count.
        if (c == u'>' && dashes_ >= 2)
            state_ = State::Data;
        dashes_ = c == u'-' ? dashes_ + 1 : 0;
        return true;
    case State::BogusComment:
        if (c == u'>')
            state_ = State::Data;
        return true;
    case State::CData:
        if (c == u']') {
            ++dashes_;
            return true;
        }
        if (c == u'>' && dashes_ >= 2) {
            // Brackets beyond the two of "]]>" belong to the content, so "]]]>" keeps one ']'.
            text_ += QString(dashes_ - 2, u']');
            state_ = State::Data;
        } else {
            // Brackets not followed by the end are put back ahead of c, so "a]]b" and "]>" stay as
            // written.
            text_ += QString(dashes_, u']') + c;
        }
        dashes_ = 0;
        return text_.size() < textPiece || flushText();
    case State::RawText:
        return stepRawText(c);
    }
    return true;
}
