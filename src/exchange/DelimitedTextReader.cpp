#include "exchange/DelimitedTextReader.h"

#include "exchange/CodePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <map>

namespace {

constexpr qint64 chunkSize = 64 * 1024;
constexpr int recordsToDetectBy = 50;
const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");

QString tr(const char* text) {
    return QCoreApplication::translate("DelimitedTextReader", text);
}

// Bytes to text a piece at a time; a UTF-8 sequence split between pieces is joined, a leading
// byte order mark dropped.
class ChunkDecoder {
public:
    explicit ChunkDecoder(TextEncoding encoding) : encoding_(encoding) {}

    QString operator()(QByteArrayView bytes) {
        if (encoding_ == TextEncoding::Utf8)
            return utf8_(bytes);
        return CodePage::fromWindows1252(bytes);
    }

private:
    TextEncoding encoding_;
    QStringDecoder utf8_{QStringDecoder::Utf8};
};

struct Record {
    QStringList fields;
    int line = 0;       // where it starts in the file, from 1
    bool blank = false; // an empty line
};

using RecordHandler = std::function<bool(const Record&)>;

// Splits text into records of fields, piece by piece as it comes, after passing over the first
// lines it is told to skip.
class RecordSplitter {
public:
    RecordSplitter(QChar delimiter, QChar quote, int linesToSkip)
        : delimiter_(delimiter), quote_(quote), linesToSkip_(linesToSkip) {}

    // False when `done` said stop.
    bool feed(QStringView text, const RecordHandler& done) {
        for (const QChar c : text) {
            const bool lineEnd = c == u'\r' || (c == u'\n' && previous_ != u'\r');
            const int line = lineEnds_ + 1;
            lineEnds_ += lineEnd ? 1 : 0;
            previous_ = c;
            if (lineFeedEndsRecord_) {
                lineFeedEndsRecord_ = false;
                if (c == u'\n')
                    continue;
            }
            if (linesToSkip_ > 0) {
                if (lineEnd) {
                    --linesToSkip_;
                    lineFeedEndsRecord_ = c == u'\r';
                }
                continue;
            }
            if (atRecordStart_) {
                atRecordStart_ = false;
                recordLine_ = line;
            }
            switch (state_) {
            case State::Quoted:
                if (c == quote_)
                    state_ = State::QuoteInQuotes;
                else
                    field_ += c;
                continue;
            case State::QuoteInQuotes:
                if (c == quote_) {
                    field_ += c;
                    state_ = State::Quoted;
                    continue;
                }
                state_ = State::Unquoted; // the quotes closed; whatever follows is kept as it stands
                break;
            case State::FieldStart:
                if (!quote_.isNull() && c == quote_) {
                    state_ = State::Quoted;
                    quoted_ = true;
                    quoteLine_ = line;
                    continue;
                }
                state_ = State::Unquoted;
                break;
            case State::Unquoted:
                break;
            }
            if (c == delimiter_) {
                fields_ << field_;
                field_.clear();
                state_ = State::FieldStart;
            } else if (c == u'\r' || c == u'\n') {
                lineFeedEndsRecord_ = c == u'\r';
                if (!endRecord(done))
                    return false;
            } else {
                field_ += c;
            }
        }
        return true;
    }

    // The last record, when the text ends without a line end. False when `done` said stop.
    bool finish(const RecordHandler& done) { return atRecordStart_ || endRecord(done); }

    bool quoteOpen() const { return state_ == State::Quoted; }
    int quoteLine() const { return quoteLine_; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuotes };

    bool endRecord(const RecordHandler& done) {
        Record record;
        record.blank = fields_.isEmpty() && field_.isEmpty() && !quoted_;
        record.line = recordLine_;
        fields_ << field_;
        record.fields.swap(fields_);
        field_.clear();
        quoted_ = false;
        atRecordStart_ = true;
        state_ = State::FieldStart;
        return done(record);
    }

    QChar delimiter_;
    QChar quote_;
    int linesToSkip_;
    State state_ = State::FieldStart;
    QStringList fields_;
    QString field_;
    bool quoted_ = false; // a field of this record was in quotes
    bool atRecordStart_ = true;
    bool lineFeedEndsRecord_ = false; // a CR just ended a line: an LF after it belongs to it
    QChar previous_;
    int lineEnds_ = 0;
    int recordLine_ = 1;
    int quoteLine_ = 1;
};

QString placeOf(int rowNumber, int line) {
    return rowNumber == 0 ? tr("The title row (line %1)").arg(line)
                          : tr("Row %1 (line %2)").arg(rowNumber).arg(line);
}

QStringList numberedTitles(qsizetype count) {
    QStringList titles;
    for (qsizetype i = 1; i <= count; ++i)
        titles << tr("Column %1").arg(i);
    return titles;
}

// Turns records into titles and numbered rows of the titles' length.
class RowAssembler {
public:
    RowAssembler(bool headerRow, const SourceRowHandler& handler)
        : headerRow_(headerRow), handler_(handler) {}

    // False when the record is in error or the handler said stop.
    bool take(const Record& record) {
        if (headerRow_ && titles_.isEmpty()) {
            if (record.blank)
                return true;
            titles_ = record.fields;
            for (qsizetype i = 0; i < titles_.size(); ++i)
                if (titles_.at(i).trimmed().isEmpty())
                    titles_[i] = tr("Column %1").arg(i + 1);
            return handler_(0, titles_);
        }
        ++rowNumber_;
        if (record.blank)
            return true;
        if (titles_.isEmpty()) {
            titles_ = numberedTitles(record.fields.size());
            if (!handler_(0, titles_))
                return false;
        }
        if (record.fields.size() > titles_.size()) {
            error_ = tr("%1 has %2 fields, more than the %3 columns.")
                         .arg(placeOf(rowNumber_, record.line))
                         .arg(record.fields.size())
                         .arg(titles_.size());
            return false;
        }
        QStringList fields = record.fields;
        while (fields.size() < titles_.size())
            fields << QString();
        return handler_(rowNumber_, fields);
    }

    // The row a record starting now would be.
    int nextRowNumber() const { return headerRow_ && titles_.isEmpty() ? 0 : rowNumber_ + 1; }
    const QString& error() const { return error_; }

private:
    bool headerRow_;
    const SourceRowHandler& handler_;
    QStringList titles_;
    int rowNumber_ = 0;
    QString error_;
};

// The delimiter that splits the records of `text` most consistently into more than one field.
QChar likeliestDelimiter(const QString& text) {
    const std::array<QChar, 4> candidates{u',', u';', u'\t', u'|'};
    const bool endsWithLineEnd = text.endsWith(u'\n') || text.endsWith(u'\r');
    QChar best = candidates.front();
    std::pair<int, qsizetype> bestScore{0, 0}; // records agreeing on the count, the count
    for (const QChar candidate : candidates) {
        std::vector<qsizetype> counts;
        const auto count = [&counts](const Record& record) {
            if (!record.blank)
                counts.push_back(record.fields.size());
            return counts.size() < size_t(recordsToDetectBy);
        };
        RecordSplitter splitter(candidate, u'"', 0);
        if (splitter.feed(text, count) && (endsWithLineEnd || counts.empty()))
            splitter.finish(count); // a last record cut off by the end of the head would mislead
        std::map<qsizetype, int> frequency;
        for (const qsizetype fields : counts)
            ++frequency[fields];
        for (const auto& [fields, records] : frequency) {
            const std::pair<int, qsizetype> score{records, fields};
            if (fields > 1 && score > bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
    }
    return best;
}

TextEncoding likeliestEncoding(const QByteArray& head) {
    if (head.startsWith(utf8ByteOrderMark))
        return TextEncoding::Utf8;
    QStringDecoder utf8(QStringDecoder::Utf8); // keeps a sequence cut at the end of the head unread
    const QString text = utf8(head);
    return utf8.hasError() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

} // namespace

DelimitedTextOptions DelimitedTextReader::detect(const QByteArray& head) {
    DelimitedTextOptions options;
    options.encoding = likeliestEncoding(head);
    options.delimiter = likeliestDelimiter(ChunkDecoder(options.encoding)(head));
    return options;
}

bool DelimitedTextReader::read(QIODevice& device, const DelimitedTextOptions& options,
                               const SourceRowHandler& row, QString* error) {
    RecordSplitter splitter(options.delimiter, options.quote, options.skipRows);
    RowAssembler rows(options.headerRow, row);
    ChunkDecoder decode(options.encoding);
    const RecordHandler take = [&rows](const Record& record) { return rows.take(record); };
    const auto stopped = [&] {
        if (rows.error().isEmpty())
            return true;
        *error = rows.error();
        return false;
    };
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 size = device.read(chunk.data(), chunkSize);
        if (size < 0) {
            *error = tr("The file cannot be read: %1").arg(device.errorString());
            return false;
        }
        if (size == 0)
            break;
        if (!splitter.feed(decode(QByteArrayView(chunk.constData(), size)), take))
            return stopped();
    }
    if (splitter.quoteOpen()) {
        *error = tr("%1: a quote opens there and is never closed.")
                     .arg(placeOf(rows.nextRowNumber(), splitter.quoteLine()));
        return false;
    }
    return splitter.finish(take) || stopped();
}

QStringList DelimitedTextReader::headLines(QIODevice& device, TextEncoding encoding, int count) {
    ChunkDecoder decode(encoding);
    QString text;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    // Enough text for `count` lines, or the whole of a short file.
    while (text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) <= 2 * count) {
        const qint64 size = device.read(chunk.data(), chunkSize);
        if (size <= 0)
            break;
        text += decode(QByteArrayView(chunk.constData(), size));
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > count)
        lines.resize(count);
    return lines;
}

bool DelimitedTextSource::read(const SourceRowHandler& row, QString* error) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path_), file.errorString());
        return false;
    }
    return DelimitedTextReader::read(file, options_, row, error);
}

std::optional<SourceTable> DelimitedTextReader::readAll(const QString& path,
                                                        const DelimitedTextOptions& options, int maxRows,
                                                        QString* error) {
    DelimitedTextSource source(path, options);
    return readSourceTable(source, maxRows, error);
}
