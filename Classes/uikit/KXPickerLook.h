#pragma once
// The app's look for the photo picker and the photo editor: light status bar text over black
// bars, white controls on the picker, red controls and a white 16-point medium title on the
// editor. install() makes every picker and editor take it when its view loads; the apply
// functions do it to one.
class ImagePickerController;
class PhotoEditViewController;

namespace KXPickerLook {

inline constexpr const char* kEditorTitleFont = "HelveticaNeue-Medium";
inline constexpr double kEditorTitleFontSize = 16;

void install();
void applyToPicker(ImagePickerController* picker);
void applyToEditor(PhotoEditViewController* editor);

} // namespace KXPickerLook
