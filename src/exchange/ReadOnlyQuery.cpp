/*
 * Decides whether a query a person wrote may run for an import. refusal rejects an empty text,
 * then, for each of two readings of backslashes, has codeOutsideQuotes blank out quoted texts and
 * comments and hands the rest to refusalOf. refusalOf checks the first word, the count of
 * statements, dollar signs and writing words, in that order. The first reason found is returned,
 * and an empty result means both readings passed.
 */
#include "exchange/ReadOnlyQuery.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReadOnlyQuery", text);
}

// Words that make a statement write, call or change something.
const QStringList writingWords{
    QStringLiteral("INSERT"),   QStringLiteral("UPDATE"), QStringLiteral("DELETE"),  QStringLiteral("MERGE"),
    QStringLiteral("INTO"),     QStringLiteral("DROP"),   QStringLiteral("ALTER"),   QStringLiteral("CREATE"),
    QStringLiteral("TRUNCATE"), QStringLiteral("EXEC"),   QStringLiteral("EXECUTE"), QStringLiteral("CALL"),
    QStringLiteral("GRANT"),    QStringLiteral("REVOKE"), QStringLiteral("ATTACH"),  QStringLiteral("DETACH"),
    QStringLiteral("PRAGMA"),   QStringLiteral("VACUUM"), QStringLiteral("COPY"),
};

// The query with every quoted text and comment blanked out; nothing when a quote or comment is
// never closed.
std::optional<QString> codeOutsideQuotes(const QString& query, bool backslashEscapes) {
    QString code;
    code.reserve(query.size());
    const qsizetype size = query.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = query.at(i);
        const QChar next = i + 1 < size ? query.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            // Scans to the matching quote; when backslashes escape, each one skips the character
            // after it, so in 'a\'b' the middle quote does not close the text.
            qsizetype end = i + 1;
            while (end < size && query.at(end) != c) {
                if (backslashEscapes && query.at(end) == u'\\')
                    ++end;
                ++end;
            }
            if (end >= size)
                return std::nullopt;
            // Each quoted text becomes one blank, so its words never reach the word checks and the
            // words on either side stay apart.
            code += QLatin1Char(' ');
            i = end; // a doubled quote reads as two quoted texts side by side: the same blanks
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = query.indexOf(QLatin1Char('\n'), i);
            code += QLatin1Char(' ');
            i = end < 0 ? size : end;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = query.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return std::nullopt;
            code += QLatin1Char(' ');
            i = end + 1;
        } else {
            code += c;
        }
    }
    return code;
}

QString refusalOf(const QString& code) {
    // The first word may follow blanks and opening brackets, so (SELECT 1) counts as SELECT.
    static const QRegularExpression firstWord(QStringLiteral("^\\s*\\(*\\s*([A-Za-z]+)"));
    const QString word = firstWord.match(code).captured(1).toUpper();
    if (word != QLatin1String("SELECT") && word != QLatin1String("WITH"))
        return tr("Only a query that starts with SELECT or WITH can be run: the import only reads.");
    QString statement = code.trimmed();
    // Trailing semicolons are dropped, so SELECT 1;; passes, while SELECT 1; DROP t keeps an inner
    // one and is refused.
    while (statement.endsWith(QLatin1Char(';')))
        statement = statement.chopped(1).trimmed();
    if (statement.contains(QLatin1Char(';')))
        return tr("Only one statement can be run: take out what follows the first \";\".");
    if (statement.contains(QLatin1Char('$')))
        return tr("The query cannot hold \"$\" outside quotes.");
    static const QRegularExpression words(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    // Whole identifier-like words are compared in upper case, so insert or Into is caught but
    // inserted is not.
    for (const QRegularExpressionMatch& match : words.globalMatch(statement)) {
        const QString found = match.captured().toUpper();
        if (writingWords.contains(found))
            return tr("The query cannot contain %1: the import only reads.").arg(found);
    }
    return {};
}

} // namespace

namespace ReadOnlyQuery {

QString refusal(const QString& query) {
    if (query.trimmed().isEmpty())
        return tr("The query is empty.");
    // For SELECT 'a\'; DROP t; --' the escaping reading sees one quoted text, while the other
    // closes the quote after the backslash, leaves ; DROP t; in view and takes the rest as a
    // comment, so that reading refuses it.
    for (const bool backslashEscapes : {false, true}) {
        const auto code = codeOutsideQuotes(query, backslashEscapes);
        if (!code)
            return tr("The query has a quote or comment that is never closed.");
        const QString reason = refusalOf(*code);
        if (!reason.isEmpty())
            return reason;
    }
    return {};
}

} // namespace ReadOnlyQuery
