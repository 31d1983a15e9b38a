#pragma once
// The personality quiz without widgets: its six questions with four options each (texts through the
// localisation table, pictures "24getuan-<q>.<i>"), and the steps a visit goes through: 1 ready,
// 2 answering, 3 result. The screen asks it what to show and records each tap; it never goes back.
//
//   KXAbilityTestSteps steps;
//   steps.start();          // 1 → 2, once
//   steps.answer(3);        // option tag 0..3; true after the sixth answer
//   steps.testAnswer();     // "4,4,4,4,4,4": what the server scores
#include <QList>
#include <QString>
#include <QStringList>

namespace KXAbilityTestTexts {

inline constexpr int kQuestionCount = 6;
inline constexpr int kOptionCount = 4;

// Question q (0..5) as shown ("1.…").
QString question(int q);
// Option i (0..3) of question q as shown.
QString option(int q, int i);
// The picture of option i of question q: "24getuan-<q+1>.<i+1>".
QString pictureName(int q, int i);
// The result's heading.
QString resultHeading();

} // namespace KXAbilityTestTexts

class KXAbilityTestSteps {
  public:
    enum Step { Ready = 1, Answering = 2, Result = 3 };

    int step() const { return m_step; }
    int currentQuestionIndex() const { return m_question; }
    int currentSelectedOptionIndex() const { return m_selected; }
    QList<int> answers() const { return m_answers; }

    // Ready → answering with no answers; false (nothing changes) in any other step.
    bool start();
    // The option of that tag (0..3) answers the question shown and the next one comes; true once the
    // sixth answer is in. Ignored (false) outside the answering step or for another tag.
    bool answer(int tag);
    // The answering step ends: the result step begins (the upload goes out).
    void finish();
    // The answers joined by ",", each 1 to 4, in question order.
    QString testAnswer() const;

  private:
    int m_step = Ready;
    int m_question = 0;
    int m_selected = -1;
    QList<int> m_answers;
};
