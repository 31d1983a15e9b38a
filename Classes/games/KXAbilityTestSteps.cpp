/*
 * Holds the quiz texts as localisation keys with bounds-checked lookups, and the state machine of
 * one visit: start moves from ready to answering, each answer records a 1-based choice and moves
 * to the next question, and finish moves to the result only once all six answers are in.
 * testAnswer joins the recorded answers for the upload.
 */
#include "games/KXAbilityTestSteps.h"

#include "core/Localization.h"

namespace {

// The questions and their options. The texts are keys of the localisation table, which holds each
// Chinese text as itself and words it in English.
const char* const kQuizQuestions[KXAbilityTestTexts::kQuestionCount] = {
    KX_TEXT("1.前方出现一对情侣,你认为他们是?"),   KX_TEXT("2.如果河神送你一个道具,你会要?"),
    KX_TEXT("3.一天晚上月黑风高,草丛中突然跳出:"), KX_TEXT("4.以下哪个人会给你安全感:"),
    KX_TEXT("5.一天你午睡醒来,发现自己穿越到了:"), KX_TEXT("6.前方出现坏人,你会大喊:"),
};

const char* const kQuizOptions[KXAbilityTestTexts::kQuestionCount][KXAbilityTestTexts::kOptionCount] = {
    {KX_TEXT("桐人和亚丝娜"), KX_TEXT("张起灵和吴邪"), KX_TEXT("塞巴斯蒂安和夏尔"), KX_TEXT("只是两个路人")},
    {KX_TEXT("随意门"), KX_TEXT("恶魔果实"), KX_TEXT("初音的胖次"), KX_TEXT("一张刷不爆的信用卡")},
    {KX_TEXT("皮卡丘"), KX_TEXT("草泥马"), KX_TEXT("丧尸"), KX_TEXT("波罗波罗蜜的至尊宝")},
    {KX_TEXT("隔壁的大哥哥"), KX_TEXT("百夜米迦尔"), KX_TEXT("我自己"), KX_TEXT("Tessel娘")},
    {KX_TEXT("长安 "), KX_TEXT("艾恩葛朗特"), KX_TEXT("木叶村"), KX_TEXT("神圣布里塔尼亚")},
    {KX_TEXT("救命呀！"), KX_TEXT("不要！不要！！不要停！！！"), KX_TEXT("去吧，比卡丘！"),
     KX_TEXT("凶手就是你！")},
};

// Guards for the lookups: an index out of range gives an empty string instead of reading past the
// tables.
bool validQuestion(int q) {
    return q >= 0 && q < KXAbilityTestTexts::kQuestionCount;
}

bool validOption(int i) {
    return i >= 0 && i < KXAbilityTestTexts::kOptionCount;
}

} // namespace

namespace KXAbilityTestTexts {

QString question(int q) {
    return validQuestion(q) ? KXLocalizedString(kQuizQuestions[q]) : QString();
}

QString option(int q, int i) {
    return validQuestion(q) && validOption(i) ? KXLocalizedString(kQuizOptions[q][i]) : QString();
}

QString pictureName(int q, int i) {
    // Numbered from 1, so question 0, option 2 gives "24getuan-1.3"; there is no bounds check
    // here.
    return QStringLiteral("24getuan-%1.%2").arg(q + 1).arg(i + 1);
}

QString resultHeading() {
    return KXLocalizedString("您的二次元属性");
}

} // namespace KXAbilityTestTexts

bool KXAbilityTestSteps::start() {
    if (m_step != Ready)
        return false;
    m_step = Answering;
    m_question = 0;
    // -1 means no option has been selected yet in this visit.
    m_selected = -1;
    m_answers.clear();
    return true;
}

bool KXAbilityTestSteps::answer(int tag) {
    if (m_step != Answering || !validOption(tag) || m_answers.size() >= KXAbilityTestTexts::kQuestionCount)
        return false;
    m_selected = tag;
    // Stored 1-based: tag 0 is recorded as 1.
    m_answers.append(tag + 1);
    // The question index stops at 5 after the sixth answer, so it still names the last question
    // shown.
    if (m_answers.size() < KXAbilityTestTexts::kQuestionCount) {
        ++m_question;
        return false;
    }
    return true;
}

void KXAbilityTestSteps::finish() {
    // A call before six answers, or outside the answering step, does nothing.
    if (m_step == Answering && m_answers.size() == KXAbilityTestTexts::kQuestionCount)
        m_step = Result;
}

QString KXAbilityTestSteps::testAnswer() const {
    // Tags 0, 3 and 1 recorded so far give "1,4,2"; with no answers the result is an empty string.
    QStringList parts;
    for (int a : m_answers)
        parts.append(QString::number(a));
    return parts.join(QLatin1Char(','));
}
