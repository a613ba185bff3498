#pragma once

#include "reports/ReportData.h"
#include "reports/ReportDocument.h"
#include "reports/ReportExporter.h"
#include "reports/ReportTemplate.h"
#include "widgets/ReportPrinting.h"

#include <QDialog>
#include <QList>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class ReportPageView;

// Shows a finished report: its pages one under the other at a chosen zoom, with page
// navigation, text search and, where the caller allows it, export. Opens modal and
// maximised at 100 %.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    // What a file dialog of the preview asks: a file to write (or to read, when `opening`).
    struct FileQuestion {
        bool opening = false;
        QString caption;
        QString suggestedPath;
        QString filter; // "PDF files (*.pdf)"
    };
    // Answers a file question; an empty answer cancels.
    using FileChooser = std::function<QString(QWidget* parent, const FileQuestion& question)>;

    // A zoom in per cent, or one that follows the window.
    static constexpr int fitWidth = -1;
    static constexpr int wholePage = -2;
    static const QList<int>& zoomSteps();

    ReportPreview(ReportDocument document, const QString& title, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Export is offered only for the formats given here; none by default.
    void setExportFormats(const QList<ExportFormat>& formats);
    // Replaces the file dialogs of export, save and open.
    void setFileChooser(FileChooser chooser);
    // Asks for the printer and the pages to print; false cancels. The job comes set to the
    // whole report.
    using PrintChooser = std::function<bool(QPrinter& printer, ReportPrinting::Job& job, QWidget* parent)>;
    // Replaces the print dialog.
    void setPrintChooser(PrintChooser chooser);
    // A page setup of the caller's own, which lays the report out anew: the new pages, or
    // nothing when the person cancels. Without one, page setup chooses the printer's paper.
    using PageSetup = std::function<std::optional<ReportDocument>(QWidget* parent)>;
    void setPageSetup(PageSetup pageSetup);

    // What Edit needs to open the report's layout in the designer. Without it Edit is off: the
    // pages shown have no layout of their own (a grid printout, a designer's live preview).
    struct TemplateEditing {
        QString path;               // the file the report reads its layout from; empty: none
        ReportTemplate startLayout; // the layout to start from when that file is not there yet
        QString noFileReason;       // with no path: why the layout cannot be saved where prints read it
        ReportData data;            // the report's data, for the designer's preview and field picker
        // Lays the report out again after a save; nothing when it cannot.
        std::function<std::optional<ReportDocument>()> rerun;
    };
    void setTemplateEditing(TemplateEditing editing);
    // Opens the designer on the report's layout (not modal for the caller: it returns at once).
    void editTemplate();

    const ReportDocument& document() const { return document_; }
    // Shows another report in place of this one, from its first page.
    void setDocument(ReportDocument document);
    int pageCount() const;
    int currentPage() const { return currentPage_; } // 0-based; -1 without pages
    void goToPage(int index);

    // fitWidth, wholePage or a percentage.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();

    void showFindBar();
    // Marks every occurrence of `text` and moves to the first one from the current page on.
    void find(const QString& text);
    void findNext();
    void findPrevious();

    // Writes the report to a file of the format, with a progress dialog that can stop it.
    // dataOnly: a workbook of the texts that show fields only.
    void exportTo(ExportFormat format, bool dataOnly = false);
    // Our own file of the finished pages, to be opened again later as they are.
    void savePrepared();
    void openPrepared();
    void print();
    // The printer's paper: once chosen here, pages print scaled onto it.
    void pageSetup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TextMatch {
        int page;
        QRectF box;
    };

    void buildToolBar();
    void buildExportMenu();
    QWidget* buildFindBar();
    QWidget* buildPages();
    QWidget* buildOutline();
    void fillPages();
    void fillOutline();
    void goToOutlineEntry(int index);
    QString suggestedPath(const QString& suffix) const;
    template <typename Slot>
    QAction* addToolAction(const char* objectName, const QString& text, const QList<QKeySequence>& keys,
                           Slot slot);
    void goToFirst();
    void goToPrevious();
    void goToNext();
    void goToLast();
    QPrinter& printer();

    void applyZoom();
    double unitsToPixelsAt100() const;
    int currentPercent() const;
    void stepZoom(int direction);
    void showZoomInBox();

    void followScroll();
    void updateNavigation();

    void selectMatch(int index);
    void markMatches();

    ReportDocument document_;
    QString title_;
    FileChooser chooseFile_;
    PrintChooser choosePrint_;
    PageSetup pageSetup_;
    std::unique_ptr<QPrinter> printer_;
    std::optional<TemplateEditing> editing_;
    QAction* editAction_ = nullptr;
    std::optional<QPageSize> chosenPaper_;

    QToolBar* toolBar_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QAction* firstAction_ = nullptr;
    QAction* previousAction_ = nullptr;
    QAction* nextAction_ = nullptr;
    QAction* lastAction_ = nullptr;
    QAction* exportMenuAction_ = nullptr;
    std::vector<std::pair<ExportFormat, QAction*>> exportActions_;
    QAction* outlineAction_ = nullptr;
    class QListWidget* outlineList_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QLabel* findStatus_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    std::vector<ReportPageView*> pages_;

    int zoom_ = 100;
    int currentPage_ = -1;
    bool navigating_ = false;
    QString searchedText_;
    std::vector<TextMatch> matches_;
    int currentMatch_ = -1;
};
