/*
 * Builds a page setup dialog that edits a TablePageSettings: its paper, its orientation and how
 * over-wide tables are handled. GridPrintJob takes a snapshot of the grid as a PrintedTable when
 * it is constructed. It starts the settings with the title, the system locale's paper and today's
 * date. document() lays the table out with the current settings. The preview's page setup callback
 * runs the dialog, stores the chosen settings and lays the table out again.
 */
#include "widgets/GridPrintJob.h"

#include "widgets/GridPrintout.h"
#include "widgets/ReportPreview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The papers offered, in list order. A current paper not in this list shows as the first one.
const QList<QPageSize::PageSizeId> papers{QPageSize::Letter, QPageSize::A4, QPageSize::Legal, QPageSize::A3};

} // namespace

GridPageSetupDialog::GridPageSetupDialog(const TablePageSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), paperBox_(new QComboBox(this)),
      orientationBox_(new QComboBox(this)),
      scaleButton_(new QRadioButton(tr("Make the table smaller until it fits the page"), this)),
      continueButton_(new QRadioButton(tr("Continue the columns on the following pages"), this)) {
    setObjectName(QStringLiteral("GridPageSetupDialog"));
    setWindowTitle(tr("Page Setup"));
    paperBox_->setObjectName(QStringLiteral("PaperBox"));
    for (QPageSize::PageSizeId paper : papers)
        paperBox_->addItem(QPageSize::name(paper), int(paper));
    paperBox_->setCurrentIndex(std::max(0, paperBox_->findData(int(settings.paper.id()))));
    orientationBox_->setObjectName(QStringLiteral("OrientationBox"));
    orientationBox_->addItem(tr("Landscape"), int(QPageLayout::Landscape));
    orientationBox_->addItem(tr("Portrait"), int(QPageLayout::Portrait));
    orientationBox_->setCurrentIndex(orientationBox_->findData(int(settings.orientation)));
    scaleButton_->setObjectName(QStringLiteral("ScaleToFitButton"));
    continueButton_->setObjectName(QStringLiteral("ContinueButton"));
    (settings.wideTable == TablePageSettings::WideTable::ScaleToFit ? scaleButton_ : continueButton_)
        ->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(tr("&Paper:"), paperBox_);
    form->addRow(tr("&Orientation:"), orientationBox_);
    auto* wide = new QGroupBox(tr("Columns wider than the page"), this);
    auto* wideLayout = new QVBoxLayout(wide);
    wideLayout->addWidget(scaleButton_);
    wideLayout->addWidget(continueButton_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(wide);
    layout->addWidget(buttons);
}

TablePageSettings GridPageSetupDialog::settings() const {
    // The result starts from a copy of the given settings, so fields the dialog does not show,
    // such as title and date, pass through unchanged.
    TablePageSettings chosen = settings_;
    chosen.paper = QPageSize(QPageSize::PageSizeId(paperBox_->currentData().toInt()));
    chosen.orientation = QPageLayout::Orientation(orientationBox_->currentData().toInt());
    chosen.wideTable = scaleButton_->isChecked() ? TablePageSettings::WideTable::ScaleToFit
                                                 : TablePageSettings::WideTable::ContinueOnNextPages;
    return chosen;
}

GridPrintJob::GridPrintJob(const ResultGrid& grid, const QString& title)
    : table_(GridPrintout::tableOf(grid)) {
    settings_.title = title;
    settings_.paper = TablePageSettings::paperFor(QLocale::system());
    settings_.date = QDate::currentDate();
}

ReportDocument GridPrintJob::document() const {
    return TablePages::layout(table_, settings_);
}

void GridPrintJob::showPreview(QWidget* parent) {
    ReportPreview preview(document(), settings_.title, parent);
    preview.setExportFormats({ExportFormat::Pdf});
    // Cancel returns nothing and leaves settings_ as it was. On OK the new settings stay with the
    // job after the preview closes.
    preview.setPageSetup([this](QWidget* owner) -> std::optional<ReportDocument> {
        GridPageSetupDialog dialog(settings_, owner);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        settings_ = dialog.settings();
        return document();
    });
    preview.exec();
}
