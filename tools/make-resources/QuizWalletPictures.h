#pragma once
// The pictures of the personality quiz and the wallet pages, drawn in code: the 24 option pictures
// "24getuan-<question>.<option>" (a colour per question, a motif per option), the quiz's ready
// picture "abilityTestReady", the coin "dashang-jinbi03", the icons "myTask_Gold" and "Diamond", and
// the gold page's posters, one per language ("myGold_dazibao", "myGold_dazibao_zh": the localised
// value of the key "myGold_dazibao" names the one a user sees).
#include <QString>

namespace QuizWalletPictures {

// Writes every picture as "<name>.png" into the folder; false when one cannot be written.
bool writeAll(const QString& folder);

} // namespace QuizWalletPictures
