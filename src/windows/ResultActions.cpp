/*
 * Hands a result page's grid to the report preview for printing, and its stored rows to the export
 * wizard. Export keeps the grid's column order and titles, matches each grid column to a store
 * column by field name, and turns the store's kind into the wizard's column type.
 */
#include "windows/ResultActions.h"

#include "widgets/GridPrintJob.h"
#include "windows/TExportWizard.h"

#include <QMessageBox>

namespace ResultActions {

void print(const ResultGrid& grid, const QString& title, QWidget* parent) {
    GridPrintJob job(grid, title);
    job.showPreview(parent);
}

void exportRows(std::shared_ptr<const ResultStore> rows, const std::vector<ResultGrid::Column>& columns,
                const QString& title, const QString& userName, QWidget* parent) {
    // A null or empty store ends here with a notice, so the wizard never opens on nothing.
    if (!rows || rows->rowCount() == 0) {
        QMessageBox::information(parent, QObject::tr("Export"), QObject::tr("There are no rows to export."));
        return;
    }
    std::vector<ExportColumn> fields;
    for (const ResultGrid::Column& c : columns) {
        const int index = rows->columnIndex(c.field);
        // A grid column with no matching store field is left out of the export.
        if (index < 0)
            continue;
        ColumnType type = ColumnType::Text;
        switch (rows->columns()[size_t(index)].kind) {
        case ResultStore::Kind::Integer:
            type = ColumnType::Integer;
            break;
        case ResultStore::Kind::Real:
            // Only a real column that the grid formats as money exports as Money; every other real
            // becomes Float.
            type = c.kind == FieldFormat::Kind::Money ? ColumnType::Money : ColumnType::Float;
            break;
        case ResultStore::Kind::DateTime:
            type = ColumnType::DateTime;
            break;
        case ResultStore::Kind::Text:
            break;
        }
        fields.push_back({c.field, c.caption.isEmpty() ? c.field : c.caption, type, 0});
    }
    TExportWizard wizard(std::move(rows), std::move(fields), title, userName, parent);
    wizard.exec();
}

} // namespace ResultActions
