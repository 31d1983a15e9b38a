#pragma once
// The mall's ordering screens in the "Mall" storyboard under their identifiers (the order form, the
// order result, the addresses and their editor, the exchange records and the order detail), and the
// segues between them. The order result takes the order form's place in the navigation stack, so an
// order cannot be sent twice and going back leads to the screen before the form.
namespace KXMallOrderScreens {

void registerScreens();

} // namespace KXMallOrderScreens
