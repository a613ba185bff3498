/*
 * Serves tr() lookups from the constants file through the shared LanguageSession. translate()
 * turns the English text, plus any disambiguation after a "|", into an INI key with keyOf() and
 * looks it up in the class's section. On a miss it writes the English text into the file and
 * returns empty, so Qt shows the source text. completeFromCatalogue() reuses translate() to write
 * every catalogue text at once, and the mutex serialises the session's use from any thread.
 */
#include "i18n/LanguageFileTranslator.h"

#include "i18n/LanguageSession.h"
#include "i18n/ReportEngineTexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

LanguageFileTranslator::LanguageFileTranslator(LanguageSession& session, QObject* parent)
    : QTranslator(parent), session_(session) {}

bool LanguageFileTranslator::completeFromCatalogue(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file that is not a JSON object gives an empty object, so nothing is written and the result
    // is false.
    const QJsonObject catalogue = QJsonDocument::fromJson(file.readAll()).object();
    for (auto context = catalogue.begin(); context != catalogue.end(); ++context) {
        const QByteArray name = context.key().toLatin1();
        for (const QJsonValue& text : context.value().toArray())
            translate(name.constData(), text.toString().toUtf8().constData()); // writes what is missing
    }
    return !catalogue.isEmpty();
}

bool LanguageFileTranslator::isEmpty() const {
    return !session_.isActive();
}

QString LanguageFileTranslator::keyOf(const QString& text) {
    QString key;
    key.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            key += QLatin1String("\\\\");
        else if (c == QLatin1Char('=')) // the first "=" of a line ends its key
            key += QLatin1String("\\x3d");
        else if (c == QLatin1Char('\n'))
            key += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            key += QLatin1String("\\t");
        else
            key += c;
    }
    // A key starting with ";", "#" or "[" would be read back as a comment or a section header, and
    // a leading or trailing blank would be trimmed off by the reader; the backslash keeps it.
    if (key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')) ||
        key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(' ')))
        key.prepend(QLatin1Char('\\'));
    if (key.endsWith(QLatin1Char(' ')))
        key.append(QLatin1Char('\\'));
    return key;
}

QString LanguageFileTranslator::translate(const char* context, const char* sourceText,
                                          const char* disambiguation, int) const {
    // Qt's own texts are Qt's translations' business, the report engine's its own table's.
    if (!context || !sourceText || *sourceText == '\0' || context[0] == 'Q' ||
        ReportEngineTexts::isEngineContext(context))
        return {};
    const QString english = QString::fromUtf8(sourceText);
    QString key = keyOf(english);
    if (disambiguation && *disambiguation)
        key += QLatin1Char('|') + keyOf(QString::fromUtf8(disambiguation));
    const QString section = QString::fromLatin1(context);
    const QMutexLocker lock(&mutex_);
    // The translation takes the English text's surrounding blanks: "Name: " with "Nom:" gives
    // "Nom: ".
    if (const std::optional<QString> translated = session_.constantText(section, key))
        return LanguageSession::spacedAs(english, *translated);
    session_.completeConstant(section, key, english);
    return {};
}
