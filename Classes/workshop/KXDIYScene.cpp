/*
 * Builds and drives the classic builder's scene: a white canvas band across the top, whose height
 * is 400/640 of the scene width, and one character element centred in it that is made on first
 * use. The content is built once, when the scene reaches a view. The character is then dressed
 * with the default body, face and hands, which come through the owner's view-model getter. The
 * owner reads the character back as JSON, and as a 2× render cropped around it and resized to 512
 * × 512.
 */
#include "workshop/KXDIYScene.h"

#include "core/KXLog.h"
#include "scene/EffectNode.h"
#include "scene/ShapeNode.h"
#include "workshop/KXDIYResViewModel.h"

#include <QJsonObject>

namespace {

constexpr double kCharacterScale = 1.1;
constexpr int kThumbnailSide = 512;
constexpr double kShotInset = 20;

} // namespace

KXDIYScene::KXDIYScene(const QSizeF& size, std::function<KXDIYResViewModel*()> viewModel)
    : Scene(size), m_viewModel(std::move(viewModel)) {}

// For a scene 640 wide the canvas is 640 × 400, so the content holder and the character are both
// 400 × 400.
QSizeF KXDIYScene::getCanvasSize() const {
    const double w = size().width();
    return {w, w * 400.0 / 640.0};
}

QSizeF KXDIYScene::getContentHolderSize() const {
    const double c = getCanvasSize().height();
    return {c, c};
}

// The character is made on first call, so any method can reach it before the content is built. It
// is placed at the canvas centre, measured from the top and converted by invertSpace.
KXCharacterEntityPtr KXDIYScene::characterEntity() {
    if (!m_character) {
        m_character = KXCharacterEntity::initWithData(QJsonObject(), getCharacterSize());
        const QSizeF canvas = getCanvasSize();
        m_character->setPosition(invertSpace(QPointF(size().width() / 2, canvas.height() / 2)));
        m_character->setScale(kCharacterScale);
        m_character->setUserInteractionEnabled(false);
    }
    return m_character;
}

void KXDIYScene::didMoveToView(SceneView* view) {
    Scene::didMoveToView(view);
    creatContent();
}

void KXDIYScene::creatContent() {
    // The flag stops a second didMoveToView from adding the frame, holder and character again.
    if (m_built)
        return;
    m_built = true;
    setBackgroundColor(Qt::white);
    const QSizeF canvas = getCanvasSize();
    auto frame = ShapeNode::shapeNodeWithRect(QRectF(QPointF(0, 0), canvas));
    frame->setFillColor(Qt::white);
    frame->setStrokeColor(Qt::transparent);
    // Scene y grows upward, so an origin of H minus the canvas height puts the frame's rectangle
    // at the top of the scene.
    frame->setPosition(QPointF(0, size().height() - canvas.height()));
    addChild(frame);
    auto holder = EffectNode::effectNode();
    holder->setPosition(invertSpace(QPointF(size().width() / 2 - canvas.height() / 2, 0)));
    addChild(holder);
    addChild(characterEntity());
    prepareDefaultModel();
}

void KXDIYScene::prepareDefaultModel() {
    // A missing getter, or one that returns null because its owner is gone, leaves the character
    // undressed.
    KXDIYResViewModel* model = m_viewModel ? m_viewModel() : nullptr;
    if (!model)
        return;
    const auto body = model->bodyData();
    const auto face = model->faceData();
    const auto hand = model->handData();
    // Without all three the character starts bare, rather than with a body and no hands.
    if (!body || !face || !hand)
        return;
    // Records and part keys are paired by position: body with bodies, face with faces, hand with
    // hands.
    const QList<QJsonObject> records{QJsonObject::fromVariantMap(*body), QJsonObject::fromVariantMap(*face),
                                     QJsonObject::fromVariantMap(*hand)};
    const QList<KXPartData> parts{KXPartData::partDataWithKey(QStringLiteral("bodies")),
                                  KXPartData::partDataWithKey(QStringLiteral("faces")),
                                  KXPartData::partDataWithKey(QStringLiteral("hands"))};
    characterEntity()->changeModel(
        [&records, &parts](KXCharacterModel& character) { character.addEntities(records, parts); });
}

void KXDIYScene::configureCharacter(const std::optional<QJsonObject>& document) {
    if (!document)
        return;
    characterEntity()->changeModel(
        [&document](KXCharacterModel& character) { character.configureEntityWithData(*document); });
}

QJsonObject KXDIYScene::getCharacterJsonData() {
    return characterEntity()->entityDataToJson();
}

void KXDIYScene::resetCharacterEntity() {
    characterEntity()->changeModel([](KXCharacterModel& character) { character.cleanAllEntity(); });
    // Clearing first means the defaults go onto an empty character, not over the old parts.
    prepareDefaultModel();
}

QImage KXDIYScene::takeCharacterShot() const {
    const qreal scale = 2;
    KXLog("KXDrawScene takeBlockShot view bounds %f,%f", size().width(), size().height());
    const QImage whole = renderToImage(scale, QImage::Format_RGB32);
    // Example for a scene 640 wide: the side is 400 − 20 = 380. At scale 2 the cut starts at x =
    // (320 − 190) × 2 = 260, y = 0, and is 760 × 760 pixels before it is resized to 512 × 512,
    // ignoring aspect.
    const double side = getCharacterSize().width() - kShotInset;
    const QRectF cut((size().width() / 2 - side / 2) * scale, 0, side * scale, side * scale);
    return whole.copy(cut.toAlignedRect())
        .scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
