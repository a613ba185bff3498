#include "reports/DesignCommand.h"

namespace {
// QUndoStack merges only commands of one id; the merge key then tells drags apart.
constexpr int mergeableId = 0x5d0c;
} // namespace

DesignCommand::DesignCommand(ReportTemplate& layout, DesignChange change, std::function<void()> changed)
    : QUndoCommand(change.text), layout_(layout), change_(std::move(change)), changed_(std::move(changed)) {}

void DesignCommand::put(const std::vector<TemplatePage>& pages) {
    for (size_t i = 0; i < change_.pages.size(); ++i)
        layout_.pages[size_t(change_.pages[i])] = pages[i];
    if (changed_)
        changed_();
}

void DesignCommand::redo() {
    put(change_.after);
}

void DesignCommand::undo() {
    put(change_.before);
}

int DesignCommand::id() const {
    return change_.mergeKey.isEmpty() ? -1 : mergeableId;
}

bool DesignCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const DesignCommand*>(other);
    if (!next || next->change_.mergeKey != change_.mergeKey || next->change_.pages != change_.pages)
        return false;
    change_.after = next->change_.after;
    // A drag that ends where it began leaves nothing to undo.
    setObsolete(change_.after == change_.before);
    return true;
}
