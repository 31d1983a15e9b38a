#pragma once
// Registers the personality quiz under "KXAbilityTestController" of "Main" and the segue
// "AbilityTestSegue" that presents it (the own profile's quiz row performs it).
namespace KXAbilityTestScreens {

void registerScreens();

} // namespace KXAbilityTestScreens
