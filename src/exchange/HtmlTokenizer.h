#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <utility>

// A start or end tag: its name in lower case and its attributes (names in lower case, values with
// their character references resolved).
struct HtmlTag {
    QString name;
    bool end = false;
    bool selfClosing = false;
    QList<std::pair<QString, QString>> attributes;

    // The value of the attribute, empty when the tag has none of that name.
    QString attribute(QStringView attributeName) const;
};

// What the tokenizer finds, in the order it stands. Either returns false to stop.
class HtmlTokenHandler {
public:
    virtual ~HtmlTokenHandler() = default;
    // Text between tags, character references resolved; one run of text may come in several calls.
    virtual bool text(QStringView text) = 0;
    virtual bool tag(const HtmlTag& tag) = 0;
};

// Splits HTML into text and tags as a browser does, fed a piece at a time. It takes whatever it is
// given: tags in any letter case, attributes with or without quotes or values, comments, the
// document type and CDATA sections (left out), the content of <script> and <style> (left out),
// and character references named (the Latin-1 set and a few typographic ones) or numeric; a '<'
// or '&' that starts nothing stands as itself. Over-long names and values are cut short, so a
// hostile file never makes it hold more than a little.
class HtmlTokenizer {
public:
    explicit HtmlTokenizer(HtmlTokenHandler& handler) : handler_(handler) {}

    // False when the handler said stop.
    bool feed(QStringView html);
    // Hands over the text still held; call once at the end. False when the handler said stop.
    bool finish();

    // The character a named reference ("amp", "eacute") stands for; null when unknown.
    static QChar namedCharacter(QStringView name);

private:
    enum class State {
        Data,
        CharacterReference,
        TagOpen,
        EndTagOpen,
        TagName,
        BeforeAttributeName,
        AttributeName,
        AfterAttributeName,
        BeforeAttributeValue,
        AttributeValueDoubleQuoted,
        AttributeValueSingleQuoted,
        AttributeValueUnquoted,
        SelfClosingStartTag,
        MarkupDeclaration,
        Comment,
        BogusComment,
        CData,
        RawText,
    };

    // False when the handler said stop; `reconsume` asks for the same character again.
    bool step(QChar c, bool* reconsume);
    bool stepCharacterReference(QChar c, bool* reconsume);
    bool stepMarkupDeclaration(QChar c);
    bool stepRawText(QChar c);
    bool flushText();
    bool emitTag();
    void startTag(bool end, QChar first);
    void startAttribute(QChar first);
    void appendToAttributeValue(QStringView text);
    void appendToReferenceTarget(const QString& text);

    HtmlTokenHandler& handler_;
    State state_ = State::Data;
    State referenceReturn_ = State::Data; // the state a character reference was met in
    QString text_;
    QString reference_; // after '&'
    QString markup_;    // after "<!"
    HtmlTag tag_;
    int dashes_ = 0;         // in a comment: '-' just read; in CDATA: ']' just read
    QString rawTextTag_;     // "script" or "style" while their content is left out
    int rawTextMatched_ = 0; // characters of "</script" matched so far
};
