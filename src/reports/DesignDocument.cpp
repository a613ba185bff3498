/*
 * Keeps one open template, its file path and the SHA-256 of the file's bytes as last read or
 * written. open reads a size-capped file, parses it and records the hash. save rehashes the file
 * on disk and refuses to overwrite content that no longer matches unless told to, then records the
 * hash of what it wrote. Edits arrive through apply as DesignCommands on undoStack_. start clears
 * that stack and marks the new state clean, and saveAs switches the path and restores it when
 * saving fails.
 */
#include "reports/DesignDocument.h"

#include "reports/DesignCommand.h"
#include "reports/TemplateXml.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// Template files are small; a file far larger is not one, and is not read into memory whole.
constexpr qint64 maximumTemplateBytes = 64 * 1024 * 1024;

// Returns the raw digest bytes, the same form QCryptographicHash::result gives in fileHash.
QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The hash of a file's content; nothing when it cannot be read.
std::optional<QByteArray> fileHash(const QString& path, QString* error = nullptr) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData streams from the open device, so the file is hashed without being read whole.
    // Failing to open or read gives the file's error string.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return hash.result();
}

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

} // namespace

DesignDocument::DesignDocument(QObject* parent) : QObject(parent) {}

void DesignDocument::start(const ReportTemplate& layout, const QString& path, const QByteArray& fileHash) {
    // Clearing first drops commands of the previous template, whose page indexes would otherwise
    // be applied to the new layout.
    undoStack_.clear();
    layout_ = layout;
    path_ = path;
    fileHash_ = fileHash;
    // Marks this state as unmodified, so isModified is false right after opening or resetting.
    undoStack_.setClean();
    emit layoutChanged();
}

bool DesignDocument::open(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, tr("The layout \"%1\" cannot be opened: %2").arg(path, file.errorString()));
    // Refuses large files by their reported size first. The read below is capped at one byte past
    // the limit, so a file that grew after this check is still caught.
    if (file.size() > maximumTemplateBytes)
        return fail(
            error,
            tr("The layout \"%1\" is too large for a report layout (%2 bytes).").arg(path).arg(file.size()));
    const QByteArray bytes = file.read(maximumTemplateBytes + 1);
    if (bytes.size() > maximumTemplateBytes)
        return fail(error, tr("The layout \"%1\" is too large for a report layout.").arg(path));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TemplateXml::ReadResult read = TemplateXml::read(buffer, path);
    // Only a read that produced no pages and did report issues is refused; a template with pages
    // opens, and its issues are kept.
    if (read.layout.pages.empty() && !read.issues.empty())
        return fail(error, tr("The layout cannot be edited: %1").arg(read.issues.front().text()));
    issues_ = std::move(read.issues);
    // Hashes exactly the bytes that were parsed, in the form fileHash gives for the same file.
    start(read.layout, path, sha256(bytes));
    return true;
}

void DesignDocument::reset(const ReportTemplate& layout, const QString& path) {
    issues_.clear();
    // An unreadable file gives an empty hash here, as does an empty path.
    start(layout, path, path.isEmpty() ? QByteArray() : fileHash(path).value_or(QByteArray()));
}

bool DesignDocument::apply(DesignChange change) {
    if (change.isEmpty())
        return false;
    // QUndoStack::push runs redo, which writes the change's after-pages into layout_ and emits
    // layoutChanged. The stack may merge it into the previous command when both carry the same
    // merge key.
    undoStack_.push(new DesignCommand(layout_, std::move(change), [this] { emit layoutChanged(); }));
    return true;
}

bool DesignDocument::changedOnDisk() const {
    if (path_.isEmpty() || !QFileInfo::exists(path_))
        return false;
    // An unreadable file gives nullopt, which compares unequal to any stored hash, so it counts as
    // changed.
    return fileHash(path_) != fileHash_;
}

DesignDocument::SaveResult DesignDocument::save(bool overwrite) {
    if (path_.isEmpty())
        return {SaveOutcome::Failed, tr("The layout has no file yet: save it under a name.")};
    // With overwrite set, or when the file does not exist, no conflict check is made.
    if (!overwrite && QFileInfo::exists(path_)) {
        QString problem;
        const std::optional<QByteArray> onDisk = fileHash(path_, &problem);
        if (!onDisk)
            return {SaveOutcome::Failed,
                    tr("The layout \"%1\" cannot be read to see whether someone else changed it: %2")
                        .arg(path_, problem)};
        if (*onDisk != fileHash_)
            return {SaveOutcome::ChangedOnDisk,
                    tr("The layout \"%1\" was changed by someone else since it was opened.").arg(path_)};
    }
    QString problem;
    if (!TemplateXml::save(layout_, path_, &problem))
        return {SaveOutcome::Failed, tr("The layout \"%1\" cannot be saved: %2").arg(path_, problem)};
    // The hash comes from the bytes TemplateXml::write produces for the layout, not from reading
    // the file back.
    fileHash_ = sha256(TemplateXml::write(layout_));
    undoStack_.setClean();
    return {SaveOutcome::Saved, {}};
}

DesignDocument::SaveResult DesignDocument::saveAs(const QString& path) {
    const QString previousPath = path_;
    const QByteArray previousHash = fileHash_;
    path_ = path;
    // Forces overwrite, so no conflict check is made against whatever is already at the new path.
    const SaveResult result = save(true);
    if (result.outcome != SaveOutcome::Saved) {
        // Restored so a failed saveAs leaves the document pointing at its previous file and hash.
        path_ = previousPath;
        fileHash_ = previousHash;
    }
    return result;
}

ReportDocument DesignDocument::preview(const ReportData& data, const LayoutOptions& options,
                                       QStringList* layoutIssues) const {
    LayoutEngine engine;
    // A fresh engine is used for each call, so its issues belong to this preview alone.
    ReportDocument document = engine.layout(layout_, data, options);
    if (layoutIssues)
        *layoutIssues = engine.issues();
    return document;
}
