#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

// The memo file beside a dBase table, which keeps the texts of its memo fields in numbered
// blocks: dBase III (.dbt, 512-byte blocks, each text ended by 0x1A), dBase IV (.dbt, a block
// size in the header, each text led by its length) and FoxPro (.fpt, block size and each
// text's length big-endian).
class DbfMemoFile {
public:
    // The memo file beside the table, whatever the case of its suffix; empty when there is none.
    static QString besides(const QString& tablePath);

    // dBase3Blocks: the table says its memo file is dBase III's, whose header gives no block size.
    bool open(const QString& path, bool dBase3Blocks, QString* error);
    bool isOpen() const { return file_.isOpen(); }

    struct Memo {
        QByteArray bytes;
        bool text = true; // FoxPro also keeps pictures and objects
    };
    // The memo starting at the block; nothing, with the reason in error, when the block or the
    // memo's length lies beyond the file or the memo is larger than memos can be.
    std::optional<Memo> read(quint32 block, QString* error);

private:
    enum class Style { DBase3, DBase4, FoxPro };

    std::optional<Memo> readUntilEnd(qint64 from, QString* error);
    std::optional<Memo> readCounted(qint64 from, qint64 length, QString* error);

    QFile file_;
    Style style_ = Style::DBase3;
    qint64 blockSize_ = 512;
};
