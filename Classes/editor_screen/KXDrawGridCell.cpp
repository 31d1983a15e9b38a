/*
 * Table cells that lay out a grid of tappable item buttons, one per item map, and pick each
 * button's picture from the item's "data", "thumb_path" and "type" values. The base cell builds
 * buttons through configureButton, which the colour, photo and captioned text-image cells
 * override; each subclass constructs with DeferGrid and calls updateWithData in its own body, so
 * its overrides are the ones used. Thumbnails come from local folders, or from the server for
 * characters without a local file, and an optional orientation indicator is worked out off the
 * main thread. Taps reach a weakly held delegate; prepareForReuse tears every button down for the
 * next updateWithData.
 */
#include "editor_screen/KXDrawGridCell.h"

#include "core/Dispatch.h"
#include "core/Localization.h"
#include "editor/KXDrawUtil.h"
#include "editor_panels/KXColorHex.h"
#include "editor_panels/KXUIButton.h"
#include "editor_screen/KXDrawGridGeometry.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/ImageDownloader.h"
#include "net/ImageLoad.h"
#include "store/JSServerBases.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPointer>

namespace {

// Marker values of an item's "data" that pick built-in pictures instead of files.
const QString gridClearSelector = QStringLiteral("KXClearSelector");
const QString gridBackSelector = QStringLiteral("KXBackSelector");
const QString gridAssetImage = QStringLiteral("KXDrawAssetImage");
const QString gridColorSelector = QStringLiteral("KXColorSelector");
const QString gridPhotoSelector = QStringLiteral("KXPhotoSelector");
const QString gridCharacterSelector = QStringLiteral("KXCharacterSelector");
const QString gridStickersSelector = QStringLiteral("KXStickersSelector");
// Picture shown when a folder thumbnail is missing or unreadable.
const QString gridMissingPicture = QStringLiteral("guanbi");

// A missing key gives an empty string.
QString gridItemText(const QVariantMap& item, const char* key) {
    return item.value(QLatin1String(key)).toString();
}

// A file named by an item inside a folder; none when the name would leave it.
QString gridFileIn(const QString& folder, const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1String("..")))
        return {};
    // E.g. "a/b.png" gives folder/a/b.png, while "/x.png", "../x.png" and even "a..b.png" give
    // none.
    return QDir(folder).filePath(name);
}

} // namespace

// ---- base cell

KXDrawGridCell::KXDrawGridCell(const QList<QVariantMap>& data, const QString& reuseIdentifier,
                               const QSizeF& size, bool requiresIndicator, QWidget* parent)
    : KXDrawGridCell(DeferGrid{}, reuseIdentifier, size, requiresIndicator, parent) {
    // The deferred constructor builds the cell; the grid is then made from the data.
    updateWithData(data);
}

KXDrawGridCell::KXDrawGridCell(DeferGrid, const QString& reuseIdentifier, const QSizeF& size,
                               bool requiresIndicator, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent), m_requiresIndicator(requiresIndicator),
      m_cellSize(size) {
    // Builds nothing, so a subclass can set its state and call updateWithData with its own
    // overrides in effect.
    setSelectionStyle(SelectionStyle::None);
}

void KXDrawGridCell::updateWithData(const QList<QVariantMap>& data) {
    m_dataArray = data;
    m_cells.clear();
    // The height follows the item count and cell size; the grid is then rebuilt from the new data.
    m_calculatedHeight = KXDrawGridGeometry::calculatedHeight(data.size(), m_cellSize);
    createGrid();
}

void KXDrawGridCell::createGrid() {
    for (qsizetype i = 0; i < m_dataArray.size(); ++i)
        configureButton(addItemButton(i, m_dataArray.at(i)), m_dataArray.at(i));
}

// The frame comes from the index, cell size and captionRoom, which captioned subclasses enlarge.
// The border reads m_borderWidth, so that must be set before buttons are made.
KXUIButton* KXDrawGridCell::addItemButton(qsizetype index, const QVariantMap& item) {
    auto* button = new KXUIButton(contentView());
    button->setObjectName(QStringLiteral("gridItem%1").arg(index));
    button->setGeometry(KXDrawGridGeometry::itemFrame(index, m_cellSize, captionRoom()).toRect());
    button->setData(item);
    connect(button, &Button::clicked, this, [this, button] { itemTapped(button); });
    button->showBorder(int(KXDrawGridGeometry::kCornerRadius), m_borderWidth);
    button->show();
    m_cells.append(button);
    return button;
}

// Markers are checked first, then the KXCharacter type, and anything else is a resource file; only
// resource items get an indicator, worked out from the "data" file rather than the thumbnail.
void KXDrawGridCell::configureButton(KXUIButton* button, const QVariantMap& item) {
    const QString data = gridItemText(item, "data");
    const QString thumb = gridItemText(item, "thumb_path");
    if (data == gridClearSelector)
        button->setBackgroundImageNamed(QStringLiteral("xiaokatong-qingchu"));
    else if (data == gridBackSelector)
        button->setBackgroundImageNamed(QStringLiteral("create_back"));
    else if (data == gridAssetImage)
        button->setBackgroundImageNamed(thumb);
    else if (gridItemText(item, "type") == QLatin1String("KXCharacter"))
        showCharacterThumb(button, thumb);
    else {
        showFolderThumb(button, Settings::getResourcesDirectory(), thumb);
        if (m_requiresIndicator)
            showIndicatorFor(button, gridFileIn(Settings::getResourcesDirectory(), data));
    }
}

void KXDrawGridCell::showFolderThumb(KXUIButton* button, const QString& folder, const QString& thumbPath) {
    const QString file = gridFileIn(folder, thumbPath);
    // A missing, unsafe or unreadable thumbnail shows the missing picture instead.
    const QImage image = file.isEmpty() || !QFileInfo(file).isFile() ? QImage() : QImage(file);
    if (image.isNull())
        button->setBackgroundImageNamed(gridMissingPicture);
    else
        button->setBackgroundImage(image, file);
}

// A local file in the character titles folder wins; with no local file, an empty path leaves the
// button as it is.
void KXDrawGridCell::showCharacterThumb(KXUIButton* button, const QString& thumbPath) {
    const QString local = gridFileIn(Settings::getCharacterTitlesDirectory(), thumbPath);
    if (!local.isEmpty() && QFileInfo(local).isFile()) {
        button->setBackgroundImage(QImage(local), local);
        return;
    }
    if (thumbPath.isEmpty())
        return;
    // The URL is built from the thumbnail path and the server base; the guard keeps the reply from
    // touching a deleted button, and an error or null image leaves the button unchanged.
    const QUrl url(KXUtil::makeURL(thumbPath, JSServerBases::qiniuServer()));
    QPointer<KXUIButton> guard(button);
    QPointer<ImageLoad> load = ImageDownloader::shared().download(
        url, {}, [guard, url](const QImage& image, std::optional<KXError> error, bool) {
            if (guard && !error && !image.isNull())
                guard->setBackgroundImage(image, url.toString());
        });
    // A button that goes (a reused cell) cancels its load.
    ImageLoad::setCurrentLoad(button, load);
}

// findLayoutType of the image size picks the indicator: 2 gives "shu", 1 gives "heng", and any
// other value or an unreadable file gives none.
QString KXDrawGridCell::indicatorForImageFile(const QString& path) {
    const QImage image(path);
    if (image.isNull())
        return {};
    switch (KXDrawUtil::findLayoutType(QSizeF(image.size()))) {
    case 2:
        return QStringLiteral("shu");
    case 1:
        return QStringLiteral("heng");
    default:
        return {};
    }
}

// The image is decoded on a global queue and the widget is touched only back on the main queue,
// after checking the guard; an empty path or no indicator shows nothing.
void KXDrawGridCell::showIndicatorFor(KXUIButton* button, const QString& path) {
    if (path.isEmpty())
        return;
    QPointer<KXUIButton> guard(button);
    Dispatch::global([guard, path] {
        const QString indicator = indicatorForImageFile(path);
        if (indicator.isEmpty())
            return;
        Dispatch::main([guard, indicator] {
            if (guard)
                guard->showTopRightIndicator(indicator);
        });
    });
}

// With no delegate left the tap is ignored; otherwise the button's item map goes out with this
// cell's reuse identifier.
void KXDrawGridCell::itemTapped(KXUIButton* button) {
    if (const auto delegate = m_delegate.lock())
        delegate->onGridItemSelected(button->data(), reuseIdentifier());
}

// Each button is disconnected from this cell so a late tap cannot reach it, hidden now and deleted
// later; the height stays 0 until the next updateWithData.
void KXDrawGridCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    for (KXUIButton* button : std::as_const(m_cells)) {
        button->hideTopRightIndicator();
        button->reset();
        button->disconnect(this);
        button->hide();
        button->deleteLater();
    }
    m_cells.clear();
    m_calculatedHeight = 0;
}

// ---- colour cell

KXDrawGridColorCell::KXDrawGridColorCell(const QList<QVariantMap>& data, const QString& reuseIdentifier,
                                         const QSizeF& size, bool requiresIndicator, QWidget* parent)
    : KXDrawGridCell(DeferGrid{}, reuseIdentifier, size, requiresIndicator, parent) {
    // Set before the grid is built, because addItemButton reads the border width.
    setBorderWidth(1);
    updateWithData(data);
}

// The colour marker shows the picker picture; any other "data" is taken as a hex colour for the
// button.
void KXDrawGridColorCell::configureButton(KXUIButton* button, const QVariantMap& item) {
    const QString data = gridItemText(item, "data");
    if (data == gridColorSelector) {
        button->setBackgroundImageNamed(QStringLiteral("xiaokatong-yanse"));
        return;
    }
    button->setButtonColor(KXColorHex::colorFromHex(data));
    button->setupEvents();
}

// ---- photo cell

KXDrawGridPhotoCell::KXDrawGridPhotoCell(const QList<QVariantMap>& data, const QString& reuseIdentifier,
                                         const QSizeF& size, bool requiresIndicator, QWidget* parent)
    : KXDrawGridCell(DeferGrid{}, reuseIdentifier, size, requiresIndicator, parent) {
    updateWithData(data);
}

// Thumbnails come from the user background folder; the indicator uses only the file name of "data"
// inside that folder.
void KXDrawGridPhotoCell::configureButton(KXUIButton* button, const QVariantMap& item) {
    const QString data = gridItemText(item, "data");
    if (data == gridPhotoSelector) {
        button->setBackgroundImageNamed(QStringLiteral("xiaokatong-xiangji"));
        return;
    }
    showFolderThumb(button, Settings::getUserBGDirectory(), gridItemText(item, "thumb_path"));
    if (requiresIndicator())
        showIndicatorFor(button, gridFileIn(Settings::getUserBGDirectory(), QFileInfo(data).fileName()));
}

// ---- text-image cell

KXDrawTextImageGridCell::KXDrawTextImageGridCell(const QList<QVariantMap>& data,
                                                 const QString& reuseIdentifier, const QSizeF& size,
                                                 bool requiresIndicator, QWidget* parent)
    : KXDrawGridCell(DeferGrid{}, reuseIdentifier, size, requiresIndicator, parent) {
    updateWithData(data);
}

double KXDrawTextImageGridCell::captionRoom() const {
    return KXDrawGridGeometry::kCaptionRoom;
}

// The base builds the buttons first; one caption per button is then placed from that button's
// frame, with the item's "name" localized.
void KXDrawTextImageGridCell::createGrid() {
    KXDrawGridCell::createGrid();
    for (qsizetype i = 0; i < cells().size(); ++i) {
        auto* label = new QLabel(contentView());
        label->setObjectName(QStringLiteral("gridCaption%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
        label->setStyleSheet(QStringLiteral("color: #767676; background: transparent;"));
        label->setText(KXLocalizedString(gridItemText(dataArray().at(i), "name")));
        label->setGeometry(KXDrawGridGeometry::captionFrame(QRectF(cells().at(i)->geometry())).toRect());
        label->show();
        m_labels.append(label);
    }
}

void KXDrawTextImageGridCell::configureButton(KXUIButton* button, const QVariantMap& item) {
    const QString data = gridItemText(item, "data");
    if (data == gridBackSelector)
        button->setBackgroundImageNamed(QStringLiteral("create_back"));
    else if (data == gridCharacterSelector)
        button->setBackgroundImageNamed(QStringLiteral("create_characters"));
    else if (data == gridStickersSelector)
        button->setBackgroundImageNamed(QStringLiteral("create_stickers"));
    else {
        // Non-marker items take the character thumbnail path, local titles folder first and then
        // the server; the indicator looks in the user background folder.
        showCharacterThumb(button, gridItemText(item, "thumb_path"));
        if (requiresIndicator())
            showIndicatorFor(button, gridFileIn(Settings::getUserBGDirectory(), QFileInfo(data).fileName()));
    }
}

// Captions go first, then the base tears down the buttons.
void KXDrawTextImageGridCell::prepareForReuse() {
    for (QLabel* label : std::as_const(m_labels)) {
        label->clear();
        label->hide();
        label->deleteLater();
    }
    m_labels.clear();
    KXDrawGridCell::prepareForReuse();
}
