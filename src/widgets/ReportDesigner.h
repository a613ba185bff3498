#pragma once

#include "reports/DesignBandEdits.h"
#include "reports/DesignDocument.h"
#include "reports/DesignEdits.h"
#include "reports/ReportData.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class DesignCanvas;
class QAction;
class QMenu;

// The report layout designer: one template on a canvas, with the toolbar and menus that add,
// arrange and delete its objects and bands, undo and redo, the clipboard, a live preview with
// the report's data, and saving back to the template's file.
class ReportDesigner : public QMainWindow {
    Q_OBJECT

public:
    explicit ReportDesigner(QWidget* parent = nullptr);
    ~ReportDesigner() override;

    // Opens a template file; false with a message to the person when it is none.
    bool open(const QString& path);
    // Starts on a layout no file holds yet; `path` is where Save writes it, or empty with the
    // reason why the layout has no file Save may write (Save as is offered then).
    void start(const ReportTemplate& layout, const QString& path, const QString& noFileReason = {});
    // The data the live preview lays the template out with, and the field picker lists.
    void setReportData(ReportData data);
    // Replaces the "Save as" file dialog; an empty answer cancels.
    void setFileChooser(std::function<QString(QWidget* parent, const QString& suggestedPath)> chooser);

    DesignDocument& document() { return document_; }
    DesignCanvas* canvas() const { return canvas_; }

    // Each says what went wrong and returns false when nothing was written.
    bool save();
    bool saveAs();

    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void addObject(DesignEdits::ObjectKind kind);
    void editMemoText(const DesignObjectRef& memo);
    void showLivePreview();

signals:
    // The template was written to this file.
    void saved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildArrangeMenu();
    void buildBandMenu();
    template <typename Slot>
    QAction* addAction(QMenu* menu, const char* objectName, const QString& text,
                       const QList<QKeySequence>& keys, Slot slot);
    bool finishSave(DesignDocument::SaveResult result);
    void updateTitle();
    void updateActions();
    void removeBand();
    void editBandHeight();
    void showBandOptions();
    void editBandOptions(const std::function<void(DesignBandEdits::BandOptions&)>& edit);

    DesignDocument document_;
    DesignCanvas* canvas_;
    class DesignPropertyPanel* properties_ = nullptr;
    class QToolBar* toolBar_ = nullptr;
    std::optional<ReportData> data_;
    QString noFileReason_;
    std::function<QString(QWidget*, const QString&)> chooseFile_;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    std::vector<QAction*> selectionActions_; // need a selection
    std::vector<std::pair<QAction*, bool DesignBandEdits::BandOptions::*>> bandOptionActions_;
};
