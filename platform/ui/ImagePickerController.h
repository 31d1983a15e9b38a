#pragma once
// The image picker: a navigation controller presented modally whose first screen is the photo
// library, a grid of thumbnails of the pictures in the library folder (the user's Pictures
// folder unless set). A tap on a picture reports it to the delegate (with a square crop step
// first when editing is on); Cancel reports the cancel. The delegate dismisses the picker; with
// no delegate, the picker dismisses itself. There is no camera on the desktop.
#include "ui/NavigationController.h"
#include "ui/PhotoEditViewController.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ImagePickerController;

class ImagePickerControllerDelegate {
  public:
    virtual ~ImagePickerControllerDelegate() = default;
    // info: kOriginalImage (QImage), and kEditedImage (QImage) when editing is on.
    virtual void imagePickerController(ImagePickerController* picker, const QVariantMap& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController* picker) = 0;
};

class ImagePickerController : public NavigationController, public PhotoEditViewControllerDelegate {
    Q_OBJECT
  public:
    enum class SourceType { PhotoLibrary, Camera };
    enum class CameraDevice { Rear, Front };
    static inline const QString kOriginalImage = QStringLiteral("originalImage");
    static inline const QString kEditedImage = QStringLiteral("editedImage");

    explicit ImagePickerController(QObject* parent = nullptr);
    ~ImagePickerController() override;

    // The photo library is there when its folder can be read; the camera never is here.
    static bool isSourceTypeAvailable(SourceType type);
    static bool isCameraDeviceAvailable(CameraDevice device);
    // The folder the photo library shows (empty: the user's Pictures folder).
    static void setLibraryFolder(const QString& folder);
    static QString libraryFolder();

    SourceType sourceType() const { return m_sourceType; }
    // An unavailable source is refused (logged) and the current one kept.
    void setSourceType(SourceType type);
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    // A QObject implementing ImagePickerControllerDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_pickerDelegate = delegate; }
    ImagePickerControllerDelegate* delegate() const;

    // The pictures the library shows, in order (absolute paths).
    QStringList libraryImagePaths() const { return m_paths; }
    // A tap on the picture at this row of the grid, and on Cancel.
    void pickImageAt(int row);
    void cancel();

    bool prefersStatusBarHidden() const { return false; }

    // Runs on every picker once its view has loaded (the app's look).
    using ViewDidLoadHook = std::function<void(ImagePickerController*)>;
    static void setViewDidLoadHook(ViewDidLoadHook hook);

  protected:
    void viewDidLoad() override;

  private:
    void photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) override;
    void photoEditorDidCancel(PhotoEditViewController* editor) override;
    void reloadLibrary();
    void finish(const QVariantMap& info);

    SourceType m_sourceType = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    QPointer<QObject> m_pickerDelegate;
    QStringList m_paths;
    QImage m_picked;
    class ImagePickerAlbumController* m_album = nullptr;
};
