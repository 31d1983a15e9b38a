/*
 * Shows the photo library as a thumbnail grid inside a navigation controller and hands the chosen
 * picture to a delegate. The picker scans the library folder into m_paths when built and when its
 * source type is set. The album controller asks the picker for those paths to count and fill its
 * cells, caching each thumbnail by path, and passes a selected index back to pickImageAt. That
 * either finishes at once with the original or pushes a square-crop photo editor, whose result
 * returns through the picker's editor-delegate methods. The library folder and the view-did-load
 * hook are file-level values shared by every picker.
 */
#include "ui/ImagePickerController.h"

#include "core/KXLog.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Empty means the user's Pictures folder. setLibraryFolder replaces it for every picker, but a
// picker's list changes only when that picker rescans.
QString g_libraryFolder;
// One hook for the whole process; each setViewDidLoadHook call replaces the previous one.
ImagePickerController::ViewDidLoadHook g_pickerHook;

constexpr int kColumns = 4;
constexpr int kGridSpacing = 2;

// Reads a picture the way a photo is shown: upright, whatever its orientation tag says.
QImage readImage(const QString& path, const QSize& boundingSize = {}) {
    QImageReader reader(path);
    // Applies the picture's orientation tag so it comes out upright.
    reader.setAutoTransform(true);
    if (boundingSize.isValid()) {
        const QSize full = reader.size();
        // Only shrinks, and only when the reader can tell the size: a 4000x3000 picture in a
        // 200x200 box is read at 266x200, covering the box for an aspect-fill cell. A smaller or
        // unsized picture is read as it is.
        if (full.isValid() && (full.width() > boundingSize.width() || full.height() > boundingSize.height()))
            reader.setScaledSize(full.scaled(boundingSize, Qt::KeepAspectRatioByExpanding));
    }
    // A file that cannot be read gives a null image.
    return reader.read();
}

class ThumbnailCell : public CollectionViewCell {
  public:
    ThumbnailCell() {
        m_image = new ImageView(contentView());
        m_image->setObjectName(QStringLiteral("picker.thumbnail"));
        m_image->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    }
    ImageView* imageView() const { return m_image; }
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        // Clears the previous picture so a reused cell shows nothing until it is filled again.
        m_image->setImage({});
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        CollectionViewCell::resizeEvent(event);
        // The image view is not in a layout, so it is resized by hand to follow the content view.
        m_image->setGeometry(contentView()->rect());
    }

  private:
    ImageView* m_image;
};

} // namespace

// The photo library's grid: one cell per picture, Cancel on the bar.
class ImagePickerAlbumController : public ViewController,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate {
  public:
    explicit ImagePickerAlbumController(ImagePickerController* picker) : m_picker(picker) {
        setTitle(tr("Photos"));
        navigationItem()->setRightBarButtonItem(new BarButtonItem(tr("Cancel"), [this]() {
            // m_picker is a QPointer, so the button does nothing once the picker is gone.
            if (m_picker)
                m_picker->cancel();
        }));
    }
    CollectionView* grid() const { return m_grid; }
    void reload() {
        // The paths may have changed, so the thumbnail cache is dropped before the grid asks for
        // cells again.
        m_thumbnails.clear();
        if (m_grid)
            m_grid->reloadData();
    }

    int numberOfItemsInSection(CollectionView*, int) override {
        // Sections are ignored: the grid has one item per library path, and none once the picker
        // is gone.
        return m_picker ? int(m_picker->libraryImagePaths().size()) : 0;
    }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override {
        // The cast holds because "photo" is registered with a ThumbnailCell factory in loadView.
        auto* cell =
            static_cast<ThumbnailCell*>(view->dequeueReusableCell(QStringLiteral("photo"), indexPath));
        const QStringList paths = m_picker ? m_picker->libraryImagePaths() : QStringList();
        // An index outside the path list gets the dequeued cell back unfilled.
        if (indexPath.item() < 0 || indexPath.item() >= paths.size())
            return cell;
        const QString path = paths.at(indexPath.item());
        auto it = m_thumbnails.find(path);
        if (it == m_thumbnails.end()) {
            // Thumbnails are read at twice the column width: a 400-point grid gives 100 * 2 = 200,
            // a 200x200 bound. The cache keeps that first size across later resizes, and an
            // unreadable file's null image is cached too, until reload clears it.
            const int side = qMax(1, int(view->width() / kColumns)) * 2;
            it = m_thumbnails.insert(path, readImage(path, QSize(side, side)));
        }
        cell->imageView()->setImage(*it);
        cell->setProperty("path", path);
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) override {
        // The item index is the row in the picker's path list, since the grid shows the paths in
        // that order.
        if (m_picker)
            m_picker->pickImageAt(indexPath.item());
    }

  protected:
    void loadView() override {
        ViewController::loadView();
        QWidget* root = view();
        // Autofill with a white window colour paints the gaps between thumbnails white.
        root->setAutoFillBackground(true);
        QPalette pal = root->palette();
        pal.setColor(QPalette::Window, Qt::white);
        root->setPalette(pal);
        m_grid = new CollectionView(root);
        m_grid->setObjectName(QStringLiteral("picker.grid"));
        m_grid->setMinimumLineSpacing(kGridSpacing);
        m_grid->setMinimumInteritemSpacing(kGridSpacing);
        m_grid->registerCell(QStringLiteral("photo"), []() { return new ThumbnailCell; });
        m_grid->setDataSource(this);
        m_grid->setDelegate(this);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_grid);
        // Watching the root's resize events keeps the item size in step with the width.
        root->installEventFilter(this);
    }
    void viewDidLoad() override { sizeItems(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view() && event->type() == QEvent::Resize)
            sizeItems();
        return ViewController::eventFilter(watched, event);
    }

  private:
    void sizeItems() {
        if (!m_grid || !isViewLoaded())
            return;
        // Four columns share the width less three gaps: a 406-point view gives (406 - 3 * 2) / 4 =
        // 100-point squares. The floor of 1 keeps a very narrow view from giving empty items.
        const double side = qMax(1.0, (view()->width() - (kColumns - 1) * kGridSpacing) / double(kColumns));
        m_grid->setItemSize(QSizeF(side, side));
        // Reloads so the grid lays its cells out at the new size.
        m_grid->reloadData();
    }

    QPointer<ImagePickerController> m_picker;
    CollectionView* m_grid = nullptr;
    QHash<QString, QImage> m_thumbnails;
};

ImagePickerController::ImagePickerController(QObject* parent) : NavigationController(nullptr, parent) {
    // Runs before m_album exists, so only m_paths is filled here; the grid reads the paths when
    // its view loads and sizeItems reloads it.
    reloadLibrary();
    m_album = new ImagePickerAlbumController(this);
    // The album becomes the root screen, pushed without animation.
    pushViewController(m_album, false);
}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // Only the photo library can be available, and the folder is checked afresh on each call.
    if (type != SourceType::PhotoLibrary)
        return false;
    const QFileInfo folder(libraryFolder());
    return folder.isDir() && folder.isReadable();
}

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice) {
    return false;
}

void ImagePickerController::setLibraryFolder(const QString& folder) {
    g_libraryFolder = folder;
}

QString ImagePickerController::libraryFolder() {
    if (!g_libraryFolder.isEmpty())
        return g_libraryFolder;
    // Qt returns an empty string when it knows no Pictures location, and reloadLibrary then leaves
    // the library empty.
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void ImagePickerController::setSourceType(SourceType type) {
    if (!isSourceTypeAvailable(type)) {
        KXLog("Source type %@ not available", int(type));
        return;
    }
    m_sourceType = type;
    // An accepted source rescans the folder, refreshing the grid if it exists.
    reloadLibrary();
}

ImagePickerControllerDelegate* ImagePickerController::delegate() const {
    // Null when no delegate is set, when it has been destroyed, or when the object does not
    // implement ImagePickerControllerDelegate; cancel and finish then dismiss the picker
    // themselves.
    return dynamic_cast<ImagePickerControllerDelegate*>(m_pickerDelegate.data());
}

void ImagePickerController::setViewDidLoadHook(ViewDidLoadHook hook) {
    g_pickerHook = std::move(hook);
}

void ImagePickerController::viewDidLoad() {
    // The base setup runs first, so the hook can adjust what it set up.
    NavigationController::viewDidLoad();
    if (g_pickerHook)
        g_pickerHook(this);
}

void ImagePickerController::reloadLibrary() {
    m_paths.clear();
    const QString folder = libraryFolder();
    if (!folder.isEmpty()) {
        QStringList patterns;
        // Every format the installed image plugins can read becomes a name filter, so png gives
        // *.png.
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        const QDir dir(folder);
        // Plain files only: a link could lead out of the library.
        const QFileInfoList files = dir.entryInfoList(
            patterns, QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files)
            m_paths << file.absoluteFilePath();
    }
    if (m_album)
        m_album->reload();
}

void ImagePickerController::pickImageAt(int row) {
    if (row < 0 || row >= m_paths.size())
        return;
    // Reads the whole picture at full size and upright, unlike the bounded thumbnails.
    const QImage image = readImage(m_paths.at(row));
    // An unreadable file is logged and the grid stays up.
    if (image.isNull()) {
        KXLog("Could not read the picture %@", m_paths.at(row));
        return;
    }
    // Kept so an edited result can be reported together with the original.
    m_picked = image;
    if (!m_allowsEditing) {
        // Without editing, info holds only kOriginalImage.
        finish({{kOriginalImage, QVariant::fromValue(image)}});
        return;
    }
    // Editing on: a square crop of the picture before it is handed over.
    auto* editor = new PhotoEditViewController(image, this);
    editor->m_runsHook = false;
    // A single preset with a 1:1 ratio, so the crop is square.
    editor->setCropPresets({{QSizeF(1, 1), tr("Square")}});
    editor->setTitle(tr("Move and Scale"));
    pushViewController(editor, true);
}

void ImagePickerController::cancel() {
    // A delegate decides whether and how to dismiss; only without one does the picker dismiss
    // itself, animated.
    if (ImagePickerControllerDelegate* d = delegate())
        d->imagePickerControllerDidCancel(this);
    else
        dismissViewController(true);
}

void ImagePickerController::finish(const QVariantMap& info) {
    if (ImagePickerControllerDelegate* d = delegate())
        d->imagePickerController(this, info);
    else
        dismissViewController(true);
}

void ImagePickerController::photoEditorDidFinish(PhotoEditViewController*, const QImage& image) {
    // kOriginalImage is the uncropped picture kept by pickImageAt; kEditedImage is the editor's
    // result.
    finish({{kOriginalImage, QVariant::fromValue(m_picked)}, {kEditedImage, QVariant::fromValue(image)}});
}

void ImagePickerController::photoEditorDidCancel(PhotoEditViewController* editor) {
    // Pops only when the editor is on top, returning to the grid without ending the pick.
    if (topViewController() == editor)
        popViewController(true);
}
