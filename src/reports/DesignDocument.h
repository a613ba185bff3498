#pragma once

#include "reports/DesignChange.h"
#include "reports/LayoutEngine.h"
#include "reports/ReportTemplate.h"
#include "reports/TemplateIssue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <vector>

// One template open in the designer: the template as edited, the file it belongs to and the
// undo stack every edit goes through. It remembers what the file held when it was read or last
// written, so that a save notices a file another user replaced meanwhile.
class DesignDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignDocument(QObject* parent = nullptr);

    // Reads a template file; false with the reason when it is none. Faults inside a template
    // of ours do not stop it: they are in issues(), and the designer is where to mend them.
    bool open(const QString& path, QString* error = nullptr);
    // Starts on a template that no file holds yet (saved with saveAs), or on one read elsewhere.
    void reset(const ReportTemplate& layout, const QString& path = {});

    const ReportTemplate& layout() const { return layout_; }
    const QString& path() const { return path_; }
    const std::vector<TemplateIssue>& issues() const { return issues_; }
    QUndoStack& undoStack() { return undoStack_; }

    // Makes the change one step on the undo stack (or part of the last one, when it continues a
    // drag); false when it changes nothing.
    bool apply(DesignChange change);
    // Whether the template differs from what was last read or saved (the undo stack's clean
    // state: undoing back to it counts as unchanged).
    bool isModified() const { return !undoStack_.isClean(); }

    enum class SaveOutcome { Saved, ChangedOnDisk, Failed };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::Failed;
        QString message; // why it was not saved
    };
    // Writes the template to its file all at once; on failure the file stays as it was. When
    // the file's content is no longer what this document read or last wrote, nothing is
    // written unless `overwrite` is set: ask first. A file that cannot be read for that check
    // is not overwritten either: that fails with the reason.
    SaveResult save(bool overwrite = false);
    // Writes to another file, which becomes this document's file.
    SaveResult saveAs(const QString& path);
    // Whether the file holds something else than what this document read or last wrote; a file
    // that cannot be read counts as changed.
    bool changedOnDisk() const;

    // The template as edited, laid out with a report's data, for a preview.
    ReportDocument preview(const ReportData& data, const LayoutOptions& options = {},
                           QStringList* layoutIssues = nullptr) const;

signals:
    // After every edit, undo and redo, and after open and reset.
    void layoutChanged();

private:
    void start(const ReportTemplate& layout, const QString& path, const QByteArray& fileHash);

    ReportTemplate layout_;
    QString path_;
    std::vector<TemplateIssue> issues_;
    QByteArray fileHash_; // SHA-256 of the file as read or last written; empty: no file yet
    QUndoStack undoStack_;
};
