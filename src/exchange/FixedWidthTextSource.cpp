#include "exchange/FixedWidthTextSource.h"

#include "exchange/TextChunks.h"
#include "exchange/TextDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <vector>

namespace {

// No fixed-width file has lines this long; a file without line ends is something else.
constexpr qsizetype maxLineLength = 100000;
constexpr int maxColumns = 1000;

QString tr(const char* text) {
    return QCoreApplication::translate("FixedWidthTextSource", text);
}

// The length of the character at `at`: two for a surrogate pair, one otherwise.
qsizetype characterLength(QStringView text, qsizetype at) {
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

using LineHandler = std::function<bool(const QString& line, int lineNumber)>;

// Splits text into lines as it comes, piece by piece. Lines end with CR LF, LF or CR.
class LineSplitter {
public:
    enum class Outcome { Going, Stopped, TooLong };

    Outcome feed(QStringView text, const LineHandler& done) {
        for (const QChar c : text) {
            const bool lineFeedAfterReturn = c == u'\n' && previous_ == u'\r';
            previous_ = c;
            if (lineFeedAfterReturn)
                continue;
            if (c == u'\r' || c == u'\n') {
                if (!endLine(done))
                    return Outcome::Stopped;
                continue;
            }
            if (line_.size() >= maxLineLength)
                return Outcome::TooLong;
            line_ += c;
        }
        return Outcome::Going;
    }

    // The last line, when the text does not end with a line end.
    bool finish(const LineHandler& done) { return line_.isEmpty() || endLine(done); }

    // The number of the line being read, from 1.
    int lineNumber() const { return lineNumber_; }

private:
    bool endLine(const LineHandler& done) {
        const bool going = done(line_, lineNumber_);
        line_.clear();
        ++lineNumber_;
        return going;
    }

    QString line_;
    QChar previous_;
    int lineNumber_ = 1;
};

QStringList cut(QStringView line, const QList<int>& starts) {
    QStringList cells;
    qsizetype at = 0;
    int character = 0;
    for (const int start : starts) {
        const qsizetype from = at;
        for (; at < line.size() && character < start; ++character)
            at += characterLength(line, at);
        cells << line.sliced(from, at - from).trimmed().toString();
    }
    cells << line.sliced(at).trimmed().toString();
    return cells;
}

QString checkedStarts(const QList<int>& starts) {
    if (starts.size() >= maxColumns)
        return tr("A fixed-width text file can have at most %1 columns.").arg(maxColumns);
    for (qsizetype i = 0; i < starts.size(); ++i)
        if (starts.at(i) <= (i == 0 ? 0 : starts.at(i - 1)))
            return tr("The column starts must grow from left to right, beginning after the first character.");
    return {};
}

// Reads the lines of the device in the encoding; false, with the reason in error, when it cannot.
bool readLines(QIODevice& device, TextEncoding encoding, const LineHandler& take, QString* error) {
    LineSplitter lines;
    TextDecoder decode(encoding);
    bool tooLong = false;
    const auto feed = [&](QStringView text) {
        const LineSplitter::Outcome outcome = lines.feed(text, take);
        tooLong = outcome == LineSplitter::Outcome::TooLong;
        return outcome == LineSplitter::Outcome::Going;
    };
    switch (TextChunks::read(device, decode, feed, error)) {
    case TextChunks::End::Failed:
        return false;
    case TextChunks::End::Stopped:
        if (tooLong) {
            *error = tr("Line %1 is longer than %2 characters; this is not a fixed-width text file.")
                         .arg(lines.lineNumber())
                         .arg(maxLineLength);
            return false;
        }
        return true;
    case TextChunks::End::Finished:
        break;
    }
    lines.finish(take);
    return true;
}

// Where a character other than a blank stands, by character position.
std::vector<bool> contentOf(QStringView line) {
    std::vector<bool> content;
    for (qsizetype at = 0; at < line.size() && qsizetype(content.size()) < maxLineLength;
         at += characterLength(line, at))
        content.push_back(line[at] != u' ');
    return content;
}

bool writtenAt(const std::vector<bool>& line, size_t at) {
    return at < line.size() && line[at];
}

// Whether the single blank before `start` is a space between words of a few lines rather than
// the gap between two columns: fewer than half the lines have anything in [start, end), and each
// that has runs straight through the blank, as text does. A long text on one line of a column
// otherwise short would cut that column into pieces at every word.
bool looksLikeWordSpace(const std::vector<std::vector<bool>>& lines, size_t start, size_t end) {
    if (start < 2)
        return false;
    size_t linesWithText = 0;
    for (const std::vector<bool>& line : lines) {
        bool any = false;
        for (size_t at = start; at < end && !any; ++at)
            any = writtenAt(line, at);
        if (!any)
            continue;
        if (!writtenAt(line, start - 2) || !writtenAt(line, start))
            return false;
        ++linesWithText;
    }
    return linesWithText * 2 < lines.size();
}

} // namespace

bool FixedWidthTextSource::read(const SourceRowHandler& row, QString* error) {
    QFile file(path_);
    return TextChunks::open(file, error) && read(file, options_, row, error);
}

bool FixedWidthTextSource::read(QIODevice& device, const FixedWidthTextOptions& options,
                                const SourceRowHandler& row, QString* error) {
    if (const QString wrong = checkedStarts(options.columnStarts); !wrong.isEmpty()) {
        *error = wrong;
        return false;
    }
    TitledRows rows(options.layout, row);
    int failedLine = 0;
    const LineHandler take = [&](const QString& line, int lineNumber) {
        if (rows.take(cut(line, options.columnStarts)))
            return true;
        failedLine = rows.error().isEmpty() ? 0 : lineNumber;
        return false;
    };
    if (!readLines(device, options.encoding, take, error))
        return false;
    if (failedLine > 0) {
        *error = tr("Line %1: %2").arg(failedLine).arg(rows.error());
        return false;
    }
    return true;
}

std::optional<QStringList> FixedWidthTextSource::firstLines(const QString& path, TextEncoding encoding,
                                                            int maxLines, QString* error) {
    QFile file(path);
    if (!TextChunks::open(file, error))
        return std::nullopt;
    QStringList lines;
    const LineHandler keep = [&](const QString& line, int) {
        if (lines.size() >= maxLines)
            return false;
        lines << line;
        return true;
    };
    if (!readLines(file, encoding, keep, error))
        return std::nullopt;
    return lines;
}

QList<int> FixedWidthTextSource::guessColumnStarts(const QStringList& lines) {
    std::vector<std::vector<bool>> written; // per line: where a character other than a blank stands
    std::vector<bool> anyWritten;           // the same for all lines together
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        written.push_back(contentOf(line));
        const std::vector<bool>& content = written.back();
        anyWritten.resize(std::max(anyWritten.size(), content.size()), false);
        for (size_t at = 0; at < content.size(); ++at)
            anyWritten[at] = anyWritten[at] || content[at];
    }
    std::vector<size_t> candidates; // after a position blank on every line
    for (size_t at = 1; at < anyWritten.size(); ++at)
        if (anyWritten[at] && !anyWritten[at - 1])
            candidates.push_back(at);
    QList<int> starts;
    for (size_t i = 0; i < candidates.size() && starts.size() < maxColumns - 1; ++i) {
        const size_t end = i + 1 < candidates.size() ? candidates[i + 1] : anyWritten.size();
        if (!looksLikeWordSpace(written, candidates[i], end))
            starts << int(candidates[i]);
    }
    return starts;
}
