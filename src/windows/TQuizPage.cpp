/*
 * Builds the "Quiz Descriptions" record page over the quiz table. It shows a group of quiz fields
 * and a Questions tab that holds the question detail panels, a label and the answers grid,
 * followed by an Explanations memo tab. connectActions() wires the List picker and the add and
 * remove buttons of questions and answers. It finds those buttons by object name, so it relies on
 * the constructor having built the panels and grid first.
 */
#include "windows/TQuizPage.h"

#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"
#include "windows/Choices.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;
using P = RecordPage::Pick;

TQuizPage::TQuizPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("QuizPage"), tr("Quiz Descriptions"), module->QuizTable, parent),
      module_(module) {
    QGroupBox* quiz = addGroup(QStringLiteral("QuizGroup"), QStringLiteral("Quiz"));
    // The quiz number shown as "Quiz No" is the QuizID column, the same field the List picker
    // starts from.
    addFields(quiz, {
                        {"QuizNo", "Quiz No", "QuizID", K::Integer},
                        {"QuizName", "Quiz Name", "QuizName"},
                        {"Category", "Category", "Category"},
                    });
    QTabWidget* tabs = addTabs(QStringLiteral("QuizTabs"));
    auto* questions = new QWidget(tabs);
    questions->setObjectName(QStringLiteral("QuestionsTab"));
    auto* layout = new QVBoxLayout(questions);
    addDetailPanels(questions, QStringLiteral("Questions"), module->QuestionTable,
                    QStringLiteral("QuestionID"), QStringLiteral("Question"), 3);
    // Added to the tab's layout after the question panels, so it sits between them and the answers
    // grid.
    auto* choices = new QLabel(tr("Choices Of Question"), questions);
    choices->setObjectName(QStringLiteral("ChoicesLabel"));
    layout->addWidget(choices);
    DataGrid* answerGrid = addDetailGrid(
        questions, QStringLiteral("Answers"), module->AnswersTable,
        {{QStringLiteral("No"), QStringLiteral("AnswerID"), QStringLiteral("AnswerID"), K::Integer},
         {QStringLiteral("Answer"), QStringLiteral("Answer"), QStringLiteral("Answer")},
         {QStringLiteral("Correct"), QStringLiteral("AnswerTrueFalse"), QStringLiteral("AnswerTrueFalse")},
         {QStringLiteral("Point"), QStringLiteral("Point"), QStringLiteral("Point"), K::Integer}});
    // Column 2 is the zero-based third column, "Correct" (No=0, Answer=1, Correct=2); it offers
    // True and False, stored as the booleans true and false.
    answerGrid->setChoices(2, [] {
        return ChoiceList{{QStringLiteral("True"), true}, {QStringLiteral("False"), false}};
    });
    tabs->addTab(questions, QStringLiteral("Questions"));
    addMemoTab(tabs, {"Explanations", "Explanations", "Explanations", K::Memo, true, P::None, E::Memo});

    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help});
}

void TQuizPage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    connectList([this, pickers] {
        // The picker opens on the current quiz's QuizID, and its result is handed back as a
        // QVariant for the page to locate.
        return QVariant(pickers->PickQuiz(dataSet()->value(QStringLiteral("QuizID")).toInt()));
    });
    connectAdd(
        findChild<QToolButton*>(QStringLiteral("QuestionsAddButton")), module_->QuizTable,
        module_->QuestionTable, [](DataSet&) {}, true);
    // Removal acts on the question table only; what happens to the question's answers is left to
    // that table.
    connectRemove(findChild<QToolButton*>(QStringLiteral("QuestionsRemoveButton")), module_->QuestionTable);
    // Answer choices are added without looking at the question first.
    connectAdd(
        findChild<QToolButton*>(QStringLiteral("AnswersAddButton")), nullptr, module_->AnswersTable,
        [](DataSet&) {}, true);
    connectRemove(findChild<QToolButton*>(QStringLiteral("AnswersRemoveButton")), module_->AnswersTable);
}
