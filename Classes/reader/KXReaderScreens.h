#pragma once
// The reader's screens in the "Main" storyboard: the reader itself, under its identifier, in place
// of the stand-in the shell registers there.
namespace KXReaderScreens {

void registerScreens();

} // namespace KXReaderScreens
