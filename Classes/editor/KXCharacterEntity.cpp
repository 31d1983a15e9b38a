/*
 * Builds a character element on the page and keeps it in step with its KXCharacterModel. The
 * element is a content holder with a clear base sprite of the model's natural size plus one
 * KXPartEntity per model entity, each cut from its material record and placed in the character
 * box. Both factories fill m_model and m_data before setupEntity, which creates the holder, builds
 * the parts, then wires the controls and events. changeModel, configDirectionFromJSON and
 * reloadPicture later rebuild the parts from the model. Knob releases pass a function name to the
 * delegate, and elementObject writes the model back with the node's current placement and centre.
 */
#include "editor/KXCharacterEntity.h"

#include "document/KXMaterialRecord.h"
#include "document/KXPageUnits.h"
#include "foundation/Settings.h"
#include "materials/KXResDownloadManager.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QDir>

// A record whose filename is not a safe relative path, or whose file can be read neither in place
// nor from the resources cache, gives a part marked missing. That part draws a 1 × 1 transparent
// texture stretched to the record's natural size.
std::shared_ptr<KXPartEntity> KXPartEntity::initWithData(const QJsonObject& record, const QString& partName) {
    const QString filename = KXMaterialRecord::filename(record);
    // Only a filename that passes isSafeRelativePath is joined to the resources directory; any
    // other filename is treated as unreadable and yields a null image.
    const QImage image =
        KXDocumentValues::isSafeRelativePath(filename)
            ? getTextureImageWithPath(QDir(Settings::getResourcesDirectory()).filePath(filename))
            : QImage();
    const auto sheet = KXMaterialRecord::sheetOf(record);
    const QSizeF size = KXMaterialRecord::naturalSize(record);
    auto part = std::make_shared<KXPartEntity>();
    part->m_record = record;
    part->m_partName = partName;
    part->m_missing = image.isNull();
    SceneTexturePtr texture;
    if (part->m_missing) {
        QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        texture = SceneTexture::textureWithImage(clear);
    } else {
        texture = SceneTexture::textureWithImage(image);
    }
    // Animation is asked for only when the record has a sheet and the picture loaded. A missing
    // part gets 1 × 1 cells and false, so it stays a still, clear picture. frames and fps are read
    // from the record as whole numbers.
    part->setup(texture, size, sheet ? sheet->width() : 1, sheet ? sheet->height() : 1,
                sheet.has_value() && !part->m_missing,
                int(KXDocumentValues::whole(record.value(QLatin1String("frames")))),
                int(KXDocumentValues::whole(record.value(QLatin1String("fps")))));
    // setup sizes the sprite to its sprite frame size, and for a cut sheet that is one cell's
    // pixel size (image width ÷ cols). Setting the natural size again here keeps every part at its
    // record size.
    part->setSize(size);
    part->setName(partName);
    part->setUserInteractionEnabled(false);
    part->setPosition(positionInBox(record));
    // Only loaded sheets are started; a still or missing part never runs the loop.
    if (sheet && !part->m_missing)
        part->start();
    return part;
}

// default_x and default_y place the part's top-left corner measured from the box's top-left, with
// y going down. The result is the part's centre with its origin at the box centre and y going up.
// With a box of 512, a 100 × 50 part at (10, 20) gives (10 + 50 − 256, 256 − 20 − 25) = (−196,
// 211).
QPointF KXPartEntity::positionInBox(const QJsonObject& record) {
    const QSizeF size = KXMaterialRecord::naturalSize(record);
    const double dx = KXDocumentValues::number(record.value(QLatin1String("default_x")));
    const double dy = KXDocumentValues::number(record.value(QLatin1String("default_y")));
    const double half = KXPageUnits::kCharacterBox / 2;
    return {dx + size.width() / 2 - half, half - dy - size.height() / 2};
}

KXCharacterEntityPtr KXCharacterEntity::initWithData(const QJsonObject& document, const QSizeF& blockBounds) {
    // A document that isSPDIYTypeFrom accepts goes through the SPDIY initialiser; any other
    // document goes through withData.
    KXCharacterModel model = KXCharacterModel::isSPDIYTypeFrom(document)
                                 ? KXCharacterModel::initSPDIYCharacterWithData(document)
                                 : KXCharacterModel::withData(document);
    auto character = std::make_shared<KXCharacterEntity>();
    character->m_model = model;
    character->m_data = model.data;
    character->m_blockBounds = blockBounds;
    // The parts are built before the drawn flip is matched to the model's placement. Unlike
    // fromModel, this path applies no stored placement or position.
    character->setupEntity();
    character->syncFlipFromModel();
    return character;
}

KXCharacterEntityPtr KXCharacterEntity::fromModel(const KXCharacterModel& model, const QSizeF& blockBounds) {
    auto character = std::make_shared<KXCharacterEntity>();
    character->m_model = model;
    character->m_data = model.data;
    character->m_blockBounds = blockBounds;
    character->setupEntity();
    // The stored placement is applied first. The position then comes from the model's centre
    // scaled by this element's worldRatio.
    character->applyPlacement(model.placement);
    character->setPosition(model.centre(character->worldRatio()));
    return character;
}

void KXCharacterEntity::setupEntity() {
    // Only SPDIY characters turn on the delete, duplicate, direction and physics-knob flags, and
    // they are set before setupControls runs.
    if (m_model.isSPDIY) {
        m_isDeleteEnable = true;
        m_isDuplicateEnable = true;
        m_isDirectionEnable = true;
        m_isPhysicsKnobs = true;
    }
    setShouldEnableEffects(false);
    setShouldRasterize(true);
    m_contentHolder = EffectNode::effectNode();
    m_contentHolder->setShouldRasterize(true);
    addChild(m_contentHolder);
    // Fixed once from the model. Every later buildParts reuses this size for the placeholder, even
    // after changeModel has altered the model.
    m_initialOutlineSize = m_model.naturalSize();
    // The character's own picture: none, a clear area of its natural size.
    QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    // A 1 × 1 cell, non-animated clear sprite that only gives the holder the character's natural
    // outline size; buildParts never removes it because it is not a KXPartEntity.
    m_sprite = KXDrawAnimatedSprite::initWithTexture(SceneTexture::textureWithImage(clear),
                                                     m_initialOutlineSize, 1, 1, false, 0, 0);
    m_sprite->setUserInteractionEnabled(false);
    m_contentHolder->addChild(m_sprite);
    buildParts();
    setupControls();
    setupEvents();
    setIsEnabled(true);
    setIsSelected(false);
    setUserInteractionEnabled(true);
}

void KXCharacterEntity::buildParts() {
    // Old parts are removed first so a rebuild never stacks a second copy of any part.
    for (const auto& part : parts())
        part->removeFromParent();
    bool missing = false;
    // Each entity key becomes the part name. A model part without a z position is stacked at 0.
    for (auto it = m_model.entities.cbegin(); it != m_model.entities.cend(); ++it) {
        auto part = KXPartEntity::initWithData(it.value().record, it.key());
        part->setZPosition(double(it.value().part.zPosition().value_or(0)));
        missing = missing || part->isPictureMissing();
        m_contentHolder->addChild(part);
    }
    // True when at least one part lacked its picture; reloadPicture rebuilds only in that case.
    m_pictureMissing = missing;
    updatePlaceholder(missing, m_initialOutlineSize);
}

QList<std::shared_ptr<KXPartEntity>> KXCharacterEntity::parts() const {
    QList<std::shared_ptr<KXPartEntity>> out;
    // Before setupEntity has created the holder the list is empty.
    if (!m_contentHolder)
        return out;
    for (const SceneNodePtr& child : m_contentHolder->children())
        if (auto part = std::dynamic_pointer_cast<KXPartEntity>(child))
            out.append(part);
    return out;
}

void KXCharacterEntity::syncFlipFromModel() {
    // Only the signs are compared. The node is flipped when exactly one of the model's flipped
    // value and the node's flip state is negative, so a second call with matching signs changes
    // nothing.
    if ((m_model.placement.flipped < 0) != (flipState() < 0))
        KXDrawEntity::flip();
}

void KXCharacterEntity::changeModel(const std::function<void(KXCharacterModel&)>& change) {
    // The node's current flip is written into the model first, so a change that leaves flipped
    // alone keeps what is shown. Any flip the change makes is then applied by syncFlipFromModel.
    m_model.placement.flipped = flipState();
    change(m_model);
    m_data = m_model.data;
    syncFlipFromModel();
    buildParts();
}

void KXCharacterEntity::setIsSPDIY(bool isSPDIY) {
    m_model.isSPDIY = isSPDIY;
    // The flag goes into both the model field and the "spdiy" key of its data, so the document
    // written back carries it.
    m_model.data.insert(QStringLiteral("spdiy"), isSPDIY);
    m_data = m_model.data;
}

void KXCharacterEntity::setGender(const QString& gender) {
    // Only the model field changes; m_data and the drawn parts stay as they are.
    m_model.gender = gender;
}

void KXCharacterEntity::configDirectionFromJSON(const QJsonObject& document, bool flip) {
    m_model.spdiy_configDirectionFromSPDIYJSON(document, flip);
    m_data = m_model.data;
    buildParts();
}

QStringList KXCharacterEntity::picturePaths() const {
    QStringList paths;
    for (const KXCharacterPart& part : m_model.entities) {
        const QString filename = KXMaterialRecord::filename(part.record);
        // Filenames are returned as stored in the records; empty ones are skipped and repeats are
        // kept.
        if (!filename.isEmpty())
            paths.append(filename);
    }
    return paths;
}

void KXCharacterEntity::reloadPicture() {
    // A complete character keeps its nodes; only one with a missing part is rebuilt.
    if (m_pictureMissing)
        buildParts();
}

double KXCharacterEntity::dragHalfHeight() const {
    // Half the height of everything the holder draws, so the drag limit follows the parts; it is 0
    // before setup.
    return m_contentHolder ? m_contentHolder->calculateAccumulatedFrame().height() / 2 : 0;
}

void KXCharacterEntity::setupEvents() {
    KXDrawEntity::setupEvents();
    // Each knob's targets hold this entity; removeEvents clears them again.
    const auto self = std::static_pointer_cast<KXCharacterEntity>(shared_from_this());
    if (m_bLDirectionKnob) {
        m_bLDirectionKnob->setTouchDownTarget(self, &KXCharacterEntity::onDirectionDown);
        m_bLDirectionKnob->setTouchUpTarget(self, &KXCharacterEntity::onDirectionUp);
    }
    if (m_tLDeleteKnob) {
        m_tLDeleteKnob->setTouchDownTarget(self, &KXCharacterEntity::onDeleteDown);
        m_tLDeleteKnob->setTouchUpTarget(self, &KXCharacterEntity::onDeleteUp);
    }
    if (m_tRDuplicateKnob) {
        m_tRDuplicateKnob->setTouchDownTarget(self, &KXCharacterEntity::onDuplicateDown);
        m_tRDuplicateKnob->setTouchUpTarget(self, &KXCharacterEntity::onDuplicateUp);
    }
}

void KXCharacterEntity::removeEvents() {
    KXDrawEntity::removeEvents();
    // Knobs that were not created, as on a non-SPDIY character, are skipped.
    for (const auto& knob : {m_bLDirectionKnob, m_tLDeleteKnob, m_tRDuplicateKnob}) {
        if (!knob)
            continue;
        knob->setTouchDownTarget<KXCharacterEntity>(nullptr, nullptr);
        knob->setTouchUpTarget<KXCharacterEntity>(nullptr, nullptr);
    }
}

void KXCharacterEntity::tellKnobFunction(const QString& function) {
    // Without a delegate nothing is sent.
    if (const auto d = delegate())
        d->onDrawEntityKnobTouchDownWithFunction(std::static_pointer_cast<KXDrawEntity>(shared_from_this()),
                                                 function);
}

void KXCharacterEntity::onDeleteDown() {
    highLightControls();
}

void KXCharacterEntity::onDeleteUp() {
    unhighLightControls();
    // The delete event and the remove request go out only when a delegate exists. Duplicate below
    // records its event regardless, and only tellKnobFunction checks for a delegate.
    if (delegate()) {
        KXUtil::clickEvent(QStringLiteral("UM_C_SPDIY_DELETE"));
        tellKnobFunction(kFunctionRemove);
    }
}

void KXCharacterEntity::onDuplicateDown() {
    highLightControls();
}

void KXCharacterEntity::onDuplicateUp() {
    unhighLightControls();
    KXUtil::clickEvent(QStringLiteral("UM_C_SPDIY_COPY"));
    tellKnobFunction(kFunctionDuplicate);
}

void KXCharacterEntity::onDirectionDown() {
    highLightControls();
    // A non-SPDIY character only highlights its controls.
    if (!m_model.isSPDIY)
        return;
    KXProgressHUD::show();
    // The HUD shown above is hidden on success or replaced by the error's message; the entity
    // passed to the completion is not used.
    spdiy_nextDirectionWithResDownloadCompletion([](KXCharacterEntityPtr, std::optional<KXError> error) {
        if (error)
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
        else
            KXProgressHUD::hide();
    });
    // The delegate hears onScaled at once, before the asynchronous turn has finished.
    if (const auto d = delegate())
        d->onScaled();
}

void KXCharacterEntity::onDirectionUp() {
    unhighLightControls();
}

void KXCharacterEntity::onBRScaleMove() {
    KXDrawEntity::onBRScaleMove();
    // The base class handles the move first; only SPDIY characters also record the rotate event.
    if (m_model.isSPDIY)
        KXUtil::clickEvent(QStringLiteral("UM_C_SPDIY_ROTATE"));
}

KXElementObject KXCharacterEntity::elementObject() const {
    // A copy is written, so the live model is not changed. Placement and centre come from the node
    // as it stands now.
    KXCharacterModel model = m_model;
    // A document handed in without its kind would be written as an object no reader takes.
    model.data.insert(QStringLiteral("type"), QStringLiteral("character"));
    model.placement = placementForDocument();
    model.setCentre(position(), worldRatio());
    return model;
}
