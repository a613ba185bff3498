// An export onto a full disk: every format's writer says that it could not write, and the
// export run into a folder on a full file system gives the reason and leaves the folder as it
// was, no half file under the chosen name and no scratch left behind.
//
// The first case limits the size of the files this process may write (RLIMIT_FSIZE): a write
// past it fails as a write onto a full disk does, for the writer's file and any scratch file it
// renames into place. (Pointing a writer at /dev/full is no good: a writer that saves through a
// scratch file renames it over the device, and as root that replaces /dev/full.) The second case
// needs a tiny tmpfs; where mounting is not allowed it is skipped.
#include "ExportFixture.h"
#include "exchange/ExportFormat.h"
#include "exchange/ExportRun.h"
#include "exchange/TableWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

// More than the tmpfs holds in any format: 2,000 rows with a code, a text of 300 characters and a
// number.
ExportTable bigTable() {
    using K = ResultStore::Kind;
    auto rows = std::make_shared<ResultStore>(
        std::vector<ResultStore::Column>{{"Code", K::Text}, {"Notes", K::Text}, {"Count", K::Integer}});
    // Texts that do not compress, so that the zipped formats outgrow the folder too.
    std::mt19937 random(7);
    for (int r = 0; r < 2000; ++r) {
        QString notes;
        while (notes.size() < 300)
            notes += QString::number(random(), 36);
        rows->appendRow({QStringLiteral("R%1").arg(r), notes, r});
    }
    return ExportTable(rows, {{QStringLiteral("Code"), QStringLiteral("Code"), ColumnType::Text, 10},
                              {QStringLiteral("Notes"), QStringLiteral("Notes"), ColumnType::Memo, 0},
                              {QStringLiteral("Count"), QStringLiteral("Count"), ColumnType::Integer, 0}});
}

// A tiny tmpfs mounted on a fresh folder for the object's life.
class FullFolder {
public:
    FullFolder() {
        if (::mount("tmpfs", qPrintable(folder_.path()), "tmpfs", 0, "size=64k") == 0)
            mounted_ = true;
        else
            reason_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~FullFolder() {
        if (mounted_)
            ::umount2(qPrintable(folder_.path()), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString reason() const { return reason_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString reason_;
};

// Files this process writes may not grow past `bytes` while the object lives; a write past it fails
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

private:
    rlimit before_{};
    void (*oldHandler_)(int) = nullptr;
    bool set_ = false;
};

} // namespace

Q_DECLARE_METATYPE(ExportFileFormat)

class TestFullExport : public QObject {
    Q_OBJECT

    static void formats() {
        QTest::addColumn<ExportFileFormat>("format");
        QTest::addColumn<QString>("suffix");
        for (const ExportFormatInfo& info : exportFormats())
            if (info.format != ExportFileFormat::Clipboard && info.format != ExportFileFormat::ExcelOpened)
                QTest::newRow(qPrintable(info.suffix + QLatin1Char(' ') + info.name))
                    << info.format << info.suffix;
    }

private slots:
    void everyWriterSaysTheDiskIsFull_data() { formats(); }
    void everyWriterSaysTheDiskIsFull() {
        QFETCH(ExportFileFormat, format);
        QFETCH(QString, suffix);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.") + suffix);
        const ExportTable table = bigTable();
        QString error;
        bool written = false;
        {
            const FileSizeLimit full(16 * 1024);
            QVERIFY(full.set());
            written = tableWriterFor(format)->write(table, ExportOptions{}, path, {}, &error);
        }
        QVERIFY2(!written, "a write onto a full disk was reported as done");
        QVERIFY2(!error.isEmpty(), "no reason given");
        qInfo().noquote() << error;
    }

    void anExportOntoAFullFolderLeavesItAsItWas_data() { formats(); }
    void anExportOntoAFullFolderLeavesItAsItWas() {
        QFETCH(ExportFileFormat, format);
        QFETCH(QString, suffix);
        FullFolder full;
        if (!full.mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here: ") + full.reason()));
        const QString path = QDir(full.path()).filePath(QStringLiteral("out.") + suffix);
        {
            QFile older(path);
            QVERIFY(older.open(QIODevice::WriteOnly));
            QVERIFY(older.write("the older export") > 0);
        }
        const ExportRun::Result result =
            ExportRun::write(*tableWriterFor(format), bigTable(), ExportOptions{}, path);
        QVERIFY2(!result.written, "an export onto a full disk was reported as done");
        QVERIFY(!result.stopped);
        QVERIFY2(!result.error.isEmpty(), "no reason given");
        qInfo().noquote() << result.error;
        QCOMPARE(QDir(full.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(path).fileName()});
        QFile older(path);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("the older export"));
    }
};

QTEST_MAIN(TestFullExport)
#include "tst_fullexport.moc"
