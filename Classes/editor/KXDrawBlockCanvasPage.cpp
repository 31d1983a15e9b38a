// The page canvas reading and writing its page through the document library.
#include "core/Localization.h"
#include "document/KXDocumentValues.h"
#include "document/KXPageUnits.h"
#include "editor/KXCanvasPreload.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawBlockCanvas.h"
#include "foundation/Settings.h"
#include "materials/KXDownloadManager.h"
#include "materials/KXResDownloadManager.h"
#include "store/JSServerBases.h"
#include "uikit/KXProgressHUD.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>

namespace {

// Stored stacking is kept within a sane range; anything beyond is clamped.
constexpr qint64 kLargestStoredZ = 1000000;

// Builds the record kept under "entity" for a picture. The picture's fullpath is stored as
// "filename", and pictureOfRecord below maps it back.
QJsonObject pictureEntity(const KXMaterialPicture& picture) {
    return QJsonObject{{QStringLiteral("code"), picture.code},
                       {QStringLiteral("db_id"), picture.dbId},
                       {QStringLiteral("res_id"), picture.resId},
                       {QStringLiteral("data"), picture.data},
                       {QStringLiteral("filename"), picture.fullpath}};
}

// Reads a picture back from a stored record. It gives nullopt when the record has no "entity"
// object, or an empty one.
std::optional<KXMaterialPicture> pictureOfRecord(const QJsonObject& record) {
    const QJsonObject entity = record.value(QLatin1String("entity")).toObject();
    if (entity.isEmpty())
        return std::nullopt;
    QJsonObject object = entity;
    // pictureEntity writes the path as "filename", so it is copied into "fullpath" before handing
    // the object to fromObject.
    object.insert(QStringLiteral("fullpath"), entity.value(QLatin1String("filename")));
    return KXMaterialPicture::fromObject(object);
}

// Joins a relative picture path onto the resources directory. This serves as the expected place of
// a picture that is not yet on disk.
QString inResources(const QString& path) {
    return QDir(Settings::getResourcesDirectory()).filePath(path);
}

} // namespace

void KXDrawBlockCanvas::fetchPictures(const KXDrawEntityPtr& entity) {
    // Groups are preloaded whatever isPictureMissing says. Any other entity is preloaded only when
    // its picture is missing.
    if (!entity->isPictureMissing() && !SceneNode::isExactly<KXDrawGroup>(entity))
        return;
    // The counter is taken back only inside the callback, and only when the callback still belongs
    // to the same load generation. A callback from an older generation leaves it raised.
    ++m_pendingPictures;
    const quint64 generation = m_loadGeneration;
    // Both the canvas and the element are held weakly, so a pending download keeps neither alive.
    // If either is gone, that part of the callback does nothing.
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    std::weak_ptr<KXDrawEntity> element = entity;
    KXCanvasPreload::preload(entity->picturePaths(), [weak, element, generation](const QStringList& failed) {
        const auto self = weak.lock();
        if (!self || generation != self->m_loadGeneration)
            return;
        --self->m_pendingPictures;
        // The element may have been removed meanwhile. The counter is still decremented whether or
        // not it survives.
        if (const auto e = element.lock())
            e->reloadPicture();
        // Any failed path triggers the report, even after the surviving element reloaded its other
        // pictures.
        if (!failed.isEmpty())
            self->reportMissingPictures();
    });
}

void KXDrawBlockCanvas::reportMissingPictures() {
    // Once m_missingReported is set, later failures on this canvas show no further message.
    if (m_missingReported)
        return;
    m_missingReported = true;
    KXProgressHUD::showMessage(
        KXLocalizedString("Some pictures could not be downloaded. They will be tried again next time."));
}

void KXDrawBlockCanvas::loadFromJSONData(const QJsonObject& block, std::function<void()> completion) {
    const KXComicPage page = KXComicPage::fromJson(block);
    // setVertical runs before any element is built from m_blockSize.
    if (page.vertical)
        setVertical();
    // Clamps stored z to ±1,000,000. For example, 5,000,000 becomes 1,000,000 and −2,000,000
    // becomes −1,000,000.
    const auto storedZ = [](qint64 z) { return double(std::clamp(z, -kLargestStoredZ, kLargestStoredZ)); };
    for (const KXElementObject& element : page.entities) {
        KXDrawEntityPtr built;
        // Entities and characters go through setupDrawEntity before their z is set. Groups go
        // through addDrawGroup. Dialogs get their z before addDrawDialog. An alternative matching
        // none of these leaves built null, and nothing is fetched for it.
        if (const auto* entity = std::get_if<KXEntityObject>(&element)) {
            built = KXDrawEntity::fromEntityObject(*entity, m_blockSize);
            setupDrawEntity(built);
            built->setZPosition(storedZ(entity->placement.z));
        } else if (const auto* character = std::get_if<KXCharacterModel>(&element)) {
            built = KXCharacterEntity::fromModel(*character, m_blockSize);
            setupDrawEntity(built);
            built->setZPosition(storedZ(character->placement.z));
        } else if (const auto* group = std::get_if<KXGroupObject>(&element)) {
            built = addDrawGroup(KXDrawGroup::fromGroupObject(*group, m_blockSize));
            built->setZPosition(storedZ(group->placement.z));
        } else if (const auto* dialog = std::get_if<KXDialogObject>(&element)) {
            auto bubble = KXDrawDialog::fromDialogObject(*dialog, m_blockSize);
            bubble->setZPosition(storedZ(dialog->placement.z));
            addDrawDialog(bubble, true);
            built = bubble;
        }
        if (built)
            fetchPictures(built);
    }
    if (page.foreground)
        loadForeground(*page.foreground);
    if (page.specialEffect) {
        setParticleType(page.specialEffect->type);
        setParticleImage(page.specialEffect->name);
    }
    // The background is loaded last and alone receives the completion. The completion therefore
    // follows the background, not the element or foreground pictures counted in m_pendingPictures.
    loadBackground(page.background, completion);
}

void KXDrawBlockCanvas::loadForeground(const KXMaterialPicture& picture) {
    // An empty result means the picture is not on disk. The record's "data" then points at the
    // resources path instead.
    const QString local = KXResDownloadManager::getExsitImageFullPathBy(picture.fullpath);
    QJsonObject record{{QStringLiteral("thumb_path"), QStringLiteral("na")},
                       {QStringLiteral("entity"), pictureEntity(picture)},
                       {QStringLiteral("data"), local.isEmpty() ? inResources(picture.fullpath) : local}};
    setFgImageData(record);
    // A picture already on disk is shown at once, with no fetch and no pending count.
    if (!local.isEmpty()) {
        setFgImage(local);
        return;
    }
    // Kept for writing while the picture is fetched; shown when it arrives.
    m_fgImage = inResources(picture.fullpath);
    ++m_pendingPictures;
    const quint64 generation = m_loadGeneration;
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    KXCanvasPreload::preload({picture.fullpath},
                             [weak, generation, path = picture.fullpath](const QStringList& failed) {
                                 const auto self = weak.lock();
                                 if (!self || generation != self->m_loadGeneration)
                                     return;
                                 --self->m_pendingPictures;
                                 // On failure, the record and m_fgImage keep the resources path.
                                 // The foreground is not shown but is still written out.
                                 if (!failed.isEmpty()) {
                                     self->reportMissingPictures();
                                     return;
                                 }
                                 // The path is looked up again after the download. Only "data" in
                                 // the current record is replaced, so the other stored fields stay
                                 // as they are.
                                 const QString found = KXResDownloadManager::getExsitImageFullPathBy(path);
                                 QJsonObject data = self->m_fgImageData;
                                 data.insert(QStringLiteral("data"), found);
                                 self->setFgImageData(data);
                                 self->setFgImage(found);
                             });
}

void KXDrawBlockCanvas::loadBackground(const KXPageBackground& background,
                                       const std::function<void()>& completion) {
    // Wraps the completion so an empty std::function is skipped rather than called.
    const auto done = [completion] {
        if (completion)
            completion();
    };
    // Every asynchronous branch below calls done only when the canvas still exists and the
    // generation is unchanged. Otherwise the completion never runs.
    const quint64 generation = m_loadGeneration;
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    // A background whose picture cannot be had shows white, keeps its record for writing, and the
    // load completes all the same.
    const auto showWhite = [weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        // The white sprite covers the whole block. Its centre follows the y-up origin: a 640×400
        // block gives (320, −200).
        auto sprite = SpriteNode::spriteNodeWithColor(Qt::white, self->m_blockSize);
        sprite->setPosition(self->m_blockSize.width() / 2, -self->m_blockSize.height() / 2);
        sprite->setUserInteractionEnabled(false);
        // One above the current background sprite, so the cross-fade draws white over it.
        sprite->setZPosition(self->m_bgImageSprite->zPosition() + 1);
        self->crossFadeBackground(sprite);
        self->reportMissingPictures();
    };
    switch (background.kind) {
    case KXPageBackground::Kind::Photo: {
        // Camera photos are looked up by name in the user background directory. "is_camera" in the
        // record is what makes getBGData write this background back as a photo.
        const QString local = QDir(Settings::getUserBGDirectory()).filePath(background.photoName);
        const QJsonObject record{{QStringLiteral("thumb_path"), QStringLiteral("na")},
                                 {QStringLiteral("data"), local},
                                 {QStringLiteral("is_camera"), true},
                                 {QStringLiteral("fullpath"), background.photoFullpath}};
        setBgImageData(record);
        if (QFileInfo(local).isFile()) {
            setBgImage(local);
            done();
            return;
        }
        // Holds the expected local path while the download runs.
        m_bgImage = local;
        KXDownloadManager::sharedInstance().downloadBGImageWithBGImagePath(
            background.photoName, QString(), {},
            [weak, generation, done, showWhite, local](const QString& path, std::optional<KXError> error) {
                const auto self = weak.lock();
                if (!self || generation != self->m_loadGeneration)
                    return;
                // On success it shows the local path it computed, not the path the download
                // reports. An error or an empty path shows white. Either way the load completes.
                if (error || path.isEmpty())
                    showWhite();
                else
                    self->setBgImage(local);
                done();
            });
        return;
    }
    case KXPageBackground::Kind::Library: {
        const KXMaterialPicture& picture = background.picture;
        const QString local = KXResDownloadManager::getExsitImageFullPathBy(picture.fullpath);
        // The same path fallback as the foreground: the file on disk if found, else the expected
        // place under resources.
        const QString shown = local.isEmpty() ? inResources(picture.fullpath) : local;
        setBgImageData(QJsonObject{{QStringLiteral("thumb_path"), QStringLiteral("na")},
                                   {QStringLiteral("entity"), pictureEntity(picture)},
                                   {QStringLiteral("data"), shown}});
        if (!local.isEmpty()) {
            setBgImage(local);
            done();
            return;
        }
        // getBGData writes a library background only while m_bgImage is non-empty. Setting it
        // before the fetch keeps the background writable if the fetch fails.
        m_bgImage = shown;
        KXCanvasPreload::preload({picture.fullpath}, [weak, generation, done, showWhite,
                                                      path = picture.fullpath](const QStringList& failed) {
            const auto self = weak.lock();
            if (!self || generation != self->m_loadGeneration)
                return;
            if (!failed.isEmpty()) {
                showWhite();
            } else {
                const QString found = KXResDownloadManager::getExsitImageFullPathBy(path);
                QJsonObject data = self->m_bgImageData;
                data.insert(QStringLiteral("data"), found);
                self->setBgImageData(data);
                self->setBgImage(found);
            }
            done();
        });
        return;
    }
    // Both kinds show only the stored colour, and complete at once.
    case KXPageBackground::Kind::Colour:
    case KXPageBackground::Kind::Picture:
        setBgColor(QColor::fromRgbF(background.colour.r, background.colour.g, background.colour.b));
        done();
        return;
    }
}

// ---- writing

KXPageBackground KXDrawBlockCanvas::getBGData() const {
    // The fallback: the current background colour, written as a colour background.
    const auto colour = [this] {
        return KXPageBackground::colourBackground(
            KXDocumentColor(m_bgColor.redF(), m_bgColor.greenF(), m_bgColor.blueF()));
    };
    // A camera record is written as a photo by the last path component of its "data". A name that
    // isPhotoBackgroundName rejects falls back to the colour.
    if (KXDocumentValues::boolean(m_bgImageData.value(QLatin1String("is_camera")))) {
        const QString name = KXDocumentValues::lastComponent(
            KXDocumentValues::text(m_bgImageData.value(QLatin1String("data"))));
        if (!KXDocumentValues::isPhotoBackgroundName(name))
            return colour();
        KXPageBackground photo = KXPageBackground::photo(name, JSServerBases::qiniuServer(), m_blockIndex);
        // A photo read from the page keeps the address it was stored with.
        const QString stored = KXDocumentValues::text(m_bgImageData.value(QLatin1String("fullpath")));
        // The stored address is kept only when it ends in the same name. A different name gets the
        // address built from the server base and block index.
        if (KXDocumentValues::lastComponent(stored) == name)
            photo.photoFullpath = stored;
        return photo;
    }
    // A library picture is written only when both the path and a readable entity record exist.
    // Otherwise the colour is written.
    if (!m_bgImage.isEmpty())
        if (const auto picture = pictureOfRecord(m_bgImageData)) {
            KXPageBackground library;
            library.kind = KXPageBackground::Kind::Library;
            library.picture = *picture;
            return library;
        }
    return colour();
}

std::optional<KXMaterialPicture> KXDrawBlockCanvas::getFGData() const {
    // Both the path and the record must be non-empty, or no foreground is written.
    if (m_fgImage.isEmpty() || m_fgImageData.isEmpty())
        return std::nullopt;
    return pictureOfRecord(m_fgImageData);
}

KXComicPage KXDrawBlockCanvas::toPage() const {
    KXComicPage page;
    page.order = m_blockIndex;
    // Only the vertical layout constant marks the page vertical; every other layout is written as
    // horizontal.
    page.vertical = m_layoutType == KXPageUnits::kVerticalLayout;
    if (!particleType().isEmpty())
        page.specialEffect = KXPageParticle{particleType(), particleImage()};
    page.background = getBGData();
    // Content comes first and dialogs second. Within the list, every content element precedes
    // every dialog bubble, whatever their z.
    for (const SceneNodePtr& layer : {m_contentHolder, m_dialogHolder}) {
        // Written in the order they stack (selecting an element raises it), so readers that stack
        // by the order of the list show what the editor shows.
        std::vector<SceneNodePtr> stacked = layer->children();
        // stable_sort keeps children of equal z in their scene order, so writing twice gives the
        // same list.
        std::stable_sort(stacked.begin(), stacked.end(), [](const SceneNodePtr& a, const SceneNodePtr& b) {
            return a->zPosition() < b->zPosition();
        });
        for (const SceneNodePtr& child : stacked) {
            // isExactly matches exact types, so nodes of any other type are skipped. The content
            // layer takes four types; the dialog layer takes only dialogs.
            const bool kind = layer == m_contentHolder ? (SceneNode::isExactly<KXDrawEntity>(child) ||
                                                          SceneNode::isExactly<KXDrawDialog>(child) ||
                                                          SceneNode::isExactly<KXDrawGroup>(child) ||
                                                          SceneNode::isExactly<KXCharacterEntity>(child))
                                                       : SceneNode::isExactly<KXDrawDialog>(child);
            // Nodes marked as being removed are left out even though they are still children.
            if (!kind || child->userData().contains(kRemovingKey))
                continue;
            // Every kept node is read through KXDrawEntity's elementObject.
            page.entities.append(static_cast<const KXDrawEntity*>(child.get())->elementObject());
        }
    }
    // The foreground is written after all elements. An unset foreground leaves the optional empty.
    page.foreground = getFGData();
    return page;
}

QJsonObject KXDrawBlockCanvas::toJSONData() const {
    return toPage().toJson();
}

// Builds the whole page JSON, with background and foreground included, just to take its "entities"
// array.
QJsonArray KXDrawBlockCanvas::getEntitiesData() const {
    return toJSONData().value(QLatin1String("entities")).toArray();
}
