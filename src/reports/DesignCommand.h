#pragma once

#include "reports/DesignChange.h"

#include <QUndoCommand>
#include <functional>

// One step on the designer's undo stack: applies a change to the template, and takes it back.
class DesignCommand : public QUndoCommand {
public:
    // `changed` is called after every redo and undo. The template outlives the command.
    DesignCommand(ReportTemplate& layout, DesignChange change, std::function<void()> changed);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void put(const std::vector<TemplatePage>& pages);

    ReportTemplate& layout_;
    DesignChange change_;
    std::function<void()> changed_;
};
