#pragma once

#include "exchange/SavedChoices.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;

// The row of a wizard where a person keeps sets of choices under names: the saved names, Load,
// "Save as..." (asking for a name) and Delete. What is saved and how is the wizard's, through the
// callbacks; the bar keeps the list and the buttons in step.
class SavedChoicesBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<QStringList()> names;
        std::function<bool(const QString& name)> save; // false: could not be written
        std::function<void(const QString& name)> load;
        std::function<bool(const QString& name)> remove;
    };
    SavedChoicesBar(Actions actions, QString dialogTitle, QWidget* parent = nullptr);

    // The bar over one kind of saved choices: `current` gives what the wizard shows now,
    // `apply` shows a loaded set.
    template <class Choices>
    static SavedChoicesBar* over(SavedChoices<Choices>& saved, std::function<Choices()> current,
                                 std::function<void(const Choices&)> apply, QString dialogTitle) {
        return new SavedChoicesBar(
            {[&saved] { return saved.names(); },
             [&saved, current](const QString& name) { return saved.save(name, current()); },
             [&saved, apply](const QString& name) {
                 if (const std::optional<Choices> loaded = saved.load(name))
                     apply(*loaded);
             },
             [&saved](const QString& name) { return saved.remove(name); }},
            std::move(dialogTitle));
    }

private:
    void saveAs();
    void followList();

    Actions actions_;
    QString dialogTitle_;
    QComboBox* names_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* remove_ = nullptr;
};
