#pragma once
// The reader's screens in the "Main" storyboard: the reader itself, under its identifier.
namespace KXReaderScreens {

void registerScreens();

} // namespace KXReaderScreens
