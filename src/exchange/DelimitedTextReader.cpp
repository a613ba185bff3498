/*
 * Reads delimited text in two layers. RecordSplitter is a character state machine that takes
 * decoded text piece by piece, keeps field, quote and line state between pieces, and hands each
 * finished Record to a handler. RowAssembler turns those records into the title row (row 0) and
 * numbered rows for a SourceRowHandler, padding short rows and rejecting long ones. read feeds
 * TextChunks' decoded pieces into the splitter, then checks for an open quote and ends the last
 * record. detect guesses the encoding, then tries each candidate delimiter on the decoded head
 * with a fresh splitter.
 */
#include "exchange/DelimitedTextReader.h"

#include "exchange/TextChunks.h"
#include "exchange/TextDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <array>
#include <map>

namespace {

// Detection counts at most 50 non-blank records per candidate delimiter.
constexpr int recordsToDetectBy = 50;

QString tr(const char* text) {
    return QCoreApplication::translate("DelimitedTextReader", text);
}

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
    // A null quote never matches at FieldStart, so every character is read as it stands.
    RecordSplitter(QChar delimiter, QChar quote, int linesToSkip)
        : delimiter_(delimiter), quote_(quote), linesToSkip_(linesToSkip) {}

    // False when `done` said stop.
    bool feed(QStringView text, const RecordHandler& done) {
        for (const QChar c : text) {
            // CR always ends a line, but LF only when it does not follow a CR, so CR LF counts
            // once. The count runs on every character, inside quotes and skipped lines too, so
            // Record::line is the line of the file. previous_ outlives the call, so a CR LF split
            // between two pieces still counts once.
            const bool lineEnd = c == u'\r' || (c == u'\n' && previous_ != u'\r');
            const int line = lineEnds_ + 1;
            lineEnds_ += lineEnd ? 1 : 0;
            previous_ = c;
            // The LF of a CR LF that ended a record or skipped line is dropped, even when it
            // arrives in the next piece.
            if (lineFeedEndsRecord_) {
                lineFeedEndsRecord_ = false;
                if (c == u'\n')
                    continue;
            }
            // Skipped lines are dropped character by character until their line ends are used up,
            // so quotes in them have no effect.
            if (linesToSkip_ > 0) {
                if (lineEnd) {
                    --linesToSkip_;
                    lineFeedEndsRecord_ = c == u'\r';
                }
                continue;
            }
            // A record's line is the line of its first character, even when its quoted fields run
            // over several lines.
            if (atRecordStart_) {
                atRecordStart_ = false;
                recordLine_ = line;
            }
            switch (state_) {
            // Inside quotes everything, delimiters and line breaks included, belongs to the field
            // until a quote comes.
            case State::Quoted:
                if (c == quote_)
                    state_ = State::QuoteInQuotes;
                else
                    field_ += c;
                continue;
            // A second quote makes one literal quote. Anything else closes the quotes and is
            // handled below as an unquoted character: "ab"c gives abc.
            case State::QuoteInQuotes:
                if (c == quote_) {
                    field_ += c;
                    state_ = State::Quoted;
                    continue;
                }
                state_ = State::Unquoted; // the quotes closed; whatever follows is kept as it stands
                break;
            // A quote opens quotes only at the start of a field; later in an unquoted field it is
            // an ordinary character.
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

    // A closing quote as the last character leaves the state QuoteInQuotes, which does not count
    // as open.
    bool quoteOpen() const { return state_ == State::Quoted; }
    int quoteLine() const { return quoteLine_; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuotes };

    bool endRecord(const RecordHandler& done) {
        Record record;
        // Blank only when there is no delimiter, no character and no quoted field, so a line
        // holding just "" is a record with one empty field.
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

// Row 0 is the title row.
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
    // handler_ is held by reference, so the handler must outlive the assembler.
    RowAssembler(bool headerRow, const SourceRowHandler& handler)
        : headerRow_(headerRow), handler_(handler) {}

    // False when the record is in error or the handler said stop.
    bool take(const Record& record) {
        // Blank lines before the title record are passed over and take no row number; empty titles
        // become "Column n", counted from 1.
        if (headerRow_ && titles_.isEmpty()) {
            if (record.blank)
                return true;
            titles_ = record.fields;
            for (qsizetype i = 0; i < titles_.size(); ++i)
                if (titles_.at(i).trimmed().isEmpty())
                    titles_[i] = tr("Column %1").arg(i + 1);
            return handler_(0, titles_);
        }
        // The count rises before the blank test, so blank lines keep their number: x, a blank line
        // and y are rows 1, 2 (passed over) and 3.
        ++rowNumber_;
        if (record.blank)
            return true;
        // With no title row, the first non-blank record sets the number of columns.
        if (titles_.isEmpty()) {
            titles_ = numberedTitles(record.fields.size());
            if (!handler_(0, titles_))
                return false;
        }
        // Setting error_ is how read tells this failure apart from a handler that said stop.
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
            // Returning false after 50 records stops feed early.
            return counts.size() < size_t(recordsToDetectBy);
        };
        RecordSplitter splitter(candidate, u'"', 0);
        // When no record was completed, as with a head that is one unfinished line, the partial
        // record is still counted.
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

} // namespace

DelimitedTextOptions DelimitedTextReader::detect(const QByteArray& head) {
    DelimitedTextOptions options;
    options.encoding = TextDecoder::likeliestEncoding(head);
    // The delimiter is searched in the head decoded with the encoding just detected.
    options.delimiter = likeliestDelimiter(TextDecoder(options.encoding)(head));
    return options;
}

bool DelimitedTextReader::read(QIODevice& device, const DelimitedTextOptions& options,
                               const SourceRowHandler& row, QString* error) {
    // The splitter, assembler and decoder live for the whole read, so state carries across chunks.
    RecordSplitter splitter(options.delimiter, options.quote, options.skipRows);
    RowAssembler rows(options.headerRow, row);
    TextDecoder decode(options.encoding);
    const RecordHandler take = [&rows](const Record& record) { return rows.take(record); };
    // A stop with no assembler error is the handler's own stop and counts as success; otherwise
    // the assembler's error is passed on.
    const auto stopped = [&] {
        if (rows.error().isEmpty())
            return true;
        *error = rows.error();
        return false;
    };
    switch (TextChunks::read(
        device, decode, [&](QStringView text) { return splitter.feed(text, take); }, error)) {
    case TextChunks::End::Failed:
        return false;
    case TextChunks::End::Stopped:
        return stopped();
    case TextChunks::End::Finished:
        break;
    }
    // Checked before finish, so a field still in quotes is never handed on as a row.
    if (splitter.quoteOpen()) {
        *error = tr("%1: a quote opens there and is never closed.")
                     .arg(placeOf(rows.nextRowNumber(), splitter.quoteLine()));
        return false;
    }
    // finish can also end in a handler stop or an assembler error, which stopped sorts out.
    return splitter.finish(take) || stopped();
}

bool DelimitedTextSource::read(const SourceRowHandler& row, QString* error) {
    QFile file(path_);
    // TextChunks::open opens the file before it is read.
    return TextChunks::open(file, error) && DelimitedTextReader::read(file, options_, row, error);
}

std::optional<SourceTable> DelimitedTextReader::readAll(const QString& path,
                                                        const DelimitedTextOptions& options, int maxRows,
                                                        QString* error) {
    DelimitedTextSource source(path, options);
    // Reading and the maxRows limit are left to readSourceTable over a DelimitedTextSource.
    return readSourceTable(source, maxRows, error);
}
