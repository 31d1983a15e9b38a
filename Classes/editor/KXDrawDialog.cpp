/*
 * Builds text elements from material records and document objects, lays out their label,
 * background and controls, and writes them back as dialog objects. setupEntity runs the base
 * element setup and then setupDialog. setupDialog reads the type and background style from the
 * record's data fields, pins locked captions to a page edge, and converts the resource text area
 * to scene units through worldRatio. Free-size boxes hide the picture, and updateControls rebuilds
 * their background, outline and knobs whenever the text or width changes. Bubbles instead place
 * the label inside the picture's text area, mirrored when flipped. dialogObject divides by the
 * same ratio to store page units.
 */
#include "editor/KXDrawDialog.h"

#include "core/Localization.h"
#include "document/KXMaterialRecord.h"
#include "document/KXPageUnits.h"
#include "editor/EditorStyle.h"
#include "uikit/KXProgressHUD.h"

#include <cmath>

KXDrawDialogPtr KXDrawDialog::initWithData(const QJsonObject& record, const QSizeF& blockBounds) {
    auto dialog = std::make_shared<KXDrawDialog>();
    dialog->m_data = record;
    dialog->m_blockBounds = blockBounds;
    dialog->setupEntity();
    return dialog;
}

KXDrawDialogPtr KXDrawDialog::fromDialogObject(const KXDialogObject& object, const QSizeF& blockBounds) {
    auto dialog = initWithData(object.record, blockBounds);
    // f is the page-to-scene factor; it is multiplied in here and divided out again in
    // dialogObject.
    const double f = dialog->worldRatio();
    // A non-finite, zero or negative stored scale becomes 1, then it is clamped to the document
    // range. The placement's tint is not read here, and dialogObject writes none.
    const double scale =
        std::isfinite(object.placement.scale) && object.placement.scale > 0 ? object.placement.scale : 1.0;
    dialog->setScale(std::clamp(scale, kMinDocumentScale, kMaxDocumentScale));
    dialog->setRotation(object.placement.rotationRadians());
    dialog->setFontColor(QColor::fromRgbF(object.textColor.r, object.textColor.g, object.textColor.b));
    // Only -1 causes a flip, and flip toggles, so this must run once on the fresh, unflipped
    // dialog. It runs after setScale, because flip negates the xScale that setScale sets.
    dialog->setFlipped(int(object.placement.flipped));
    dialog->setZPosition(double(object.placement.z));
    dialog->setText(object.text);
    // Only free-size boxes take their stored bounds; bubbles keep the rect derived from the
    // resource text area.
    if (dialog->isFreeSize())
        dialog->setDialogRect(QRectF(object.bounds.x() * f, object.bounds.y() * f, object.bounds.width() * f,
                                     object.bounds.height() * f));
    // Locked captions keep the edge position that setupDialog gave them, so their stored centre is
    // ignored.
    if (!dialog->isLocked())
        dialog->setPosition(object.centre(f, dialog->initialRect().width(), dialog->dialogRect().width()));
    return dialog;
}

void KXDrawDialog::setupEntity() {
    KXDrawEntity::setupEntity();
    setupDialog();
}

QSizeF KXDrawDialog::pictureHalfSize() const {
    const QSizeF size = m_sprite ? m_sprite->size() : QSizeF();
    // Both axes use the absolute yScale, which does not carry the flip sign.
    const double s = std::abs(getScale());
    return {size.width() * s / 2, size.height() * s / 2};
}

void KXDrawDialog::setupDialog() {
    // Field 0 is the type and field 2 the background style or edge. Missing fields give empty
    // strings.
    const QStringList fields = KXMaterialRecord::dataFields(m_data);
    m_dialogType = fields.value(0);
    m_dialogDir = fields.size() > 2 ? fields.at(2) : QString();
    m_isScaleEnabled = false;
    // The probe only lets the record be queried for isFreeSize, isLocked and resourceTextArea.
    KXDialogObject probe;
    probe.record = m_data;
    m_freeSize = probe.isFreeSize();
    const double w = m_blockBounds.width();
    const double h = m_blockBounds.height();
    const double f = worldRatio();

    // The page runs from y = 0 down to y = -h. For example, a "left" caption sits at x = half its
    // picture width, so its left edge touches x = 0, and it is centred vertically at -h/2. Any
    // other edge value leaves the position unchanged.
    if (probe.isLocked()) {
        m_isMoveEnabled = false;
        m_isLocked = true;
        m_dir = m_dialogDir;
        const QSizeF half = pictureHalfSize();
        if (m_dir == QLatin1String("left"))
            setPosition(half.width(), -h / 2);
        else if (m_dir == QLatin1String("right"))
            setPosition(w - half.width(), -h / 2);
        else if (m_dir == QLatin1String("top"))
            setPosition(w / 2, -half.height());
        else if (m_dir == QLatin1String("bottom") || m_dir == QLatin1String("buttom"))
            setPosition(w / 2, half.height() - h);
        // The caption's picture is half transparent; reloadPicture copies this alpha onto a newly
        // loaded picture.
        m_sprite->setAlpha(0.5);
    }

    const QRectF area = probe.resourceTextArea();
    // m_defaultRect keeps the size in resource units at the origin; the live rect and the initial
    // rect are scaled by f.
    m_defaultRect = QRectF(0, 0, area.width(), area.height());
    m_dialogRect = m_initialRect = QRectF(area.x() * f, area.y() * f, area.width() * f, area.height() * f);

    if (m_freeSize) {
        m_isScaleEnabled = true;
        // The background for free-size boxes is drawn by createDialogBG, so the picture and any
        // missing-picture placeholder are hidden.
        m_sprite->setHidden(true);
        if (const SceneNodePtr box = m_contentHolder->childNodeWithName(kPlaceholderName))
            box->setHidden(true);
    }

    m_dialogText = TextSpriteNode::textSpriteWithFontNamed(kFontName);
    m_dialogText->setFontColor(Qt::black);
    // The font grows with the block width: size 12 at width 320, and 24 at width 640.
    m_dialogText->setFontSize(12 * w / 320);
    m_dialogText->setAlignment(TextSpriteNode::Alignment::Center);
    m_dialogText->setParagraphWidth(m_dialogRect.width());
    m_dialogText->setUserInteractionEnabled(false);
    // Placing the text two levels above the content holder keeps it over the picture.
    m_dialogText->setZPosition(m_contentHolder->zPosition() + 2);
    addChild(m_dialogText);
    placeLabelInTextArea();
    // The default text goes through setText, so free-size boxes get their height and controls
    // built here.
    setText(KXLocalizedString("KAMEHAMEHA!"));
}

void KXDrawDialog::placeLabelInTextArea() {
    if (m_freeSize) {
        m_dialogText->setPosition(0, 0);
        return;
    }
    const QSizeF half = pictureHalfSize();
    // This finds the text area's centre, measured from the picture's top-left corner, as an offset
    // from the picture centre. y is negated because the area's y grows downward. For example, with
    // a half width of 100 and an area at x 20 with width 80, x = 20 + 40 - 100 = -40.
    const double x = m_dialogRect.x() + m_dialogRect.width() / 2 - half.width();
    const double y = -(m_dialogRect.y() + m_dialogRect.height() / 2 - half.height());
    // A flipped bubble mirrors its picture, so the label's x is mirrored too.
    m_dialogText->setPosition(m_flipState < 0 ? -x : x, y);
}

bool KXDrawDialog::setText(const QString& text) {
    // The limit counts QString units, which are UTF-16 code units.
    const bool fits = text.size() <= kMaxTextLength;
    if (!fits)
        KXProgressHUD::showMessage(KXLocalizedString("A bubble holds at most 500 characters."));
    m_dialogText->setText(fits ? text : text.left(kMaxTextLength));
    if (m_freeSize) {
        // A free-size box's height follows the wrapped text and never goes below the minimum box
        // height.
        m_dialogRect.setHeight(std::max(m_dialogText->size().height(), EditorStyle::kTextBoxMinHeight));
        updateControls();
    }
    return fits;
}

QString KXDrawDialog::getText() const {
    return m_dialogText->text();
}

QString KXDrawDialog::getH5ReadyText() const {
    // dialogObject stores this wrapped form.
    return m_dialogText->wrappedText();
}

void KXDrawDialog::setFontColor(const QColor& colour) {
    m_fontColour = colour;
    m_dialogText->setFontColor(colour);
    // The "transparent" style keeps its clear stroke. createDialogBG applies the text colour again
    // whenever the box is rebuilt.
    if (m_dialogBG && m_dialogDir != QLatin1String("transparent"))
        m_dialogBG->setStrokeColor(colour);
}

QColor KXDrawDialog::fontColor() const {
    return m_fontColour;
}

void KXDrawDialog::setFlipped(int state) {
    // Only -1 means flipped; free-size boxes never flip.
    if (state == -1 && !m_freeSize)
        flip();
}

void KXDrawDialog::flip() {
    // Free-size boxes ignore flips, and dialogObject saves them as unflipped.
    if (m_freeSize)
        return;
    KXDrawEntity::flip();
    // An unlocked bubble only needs its label re-placed for the mirrored picture.
    if (!m_isLocked) {
        placeLabelInTextArea();
        return;
    }
    // Left and right captions jump to the opposite edge; for example, a left caption at x = half
    // width moves to x = w - half width. Top and bottom captions are only mirrored by the base
    // flip.
    if (m_dir == QLatin1String("left") || m_dir == QLatin1String("right")) {
        const double w = m_blockBounds.width();
        const double h = m_blockBounds.height();
        const QSizeF half = pictureHalfSize();
        setPosition(position().x() < w / 2 ? QPointF(w - half.width(), -h / 2)
                                           : QPointF(half.width(), -h / 2));
        // The text keeps its side of the picture at the caption's own edge, mirrored at the other.
        const bool atOwnEdge = (m_dir == QLatin1String("left")) == (position().x() < w / 2);
        const double x = m_dialogRect.x() + m_dialogRect.width() / 2 - half.width();
        m_dialogText->setPosition(atOwnEdge ? x : -x, m_dialogText->position().y());
    }
}

void KXDrawDialog::setDialogRect(const QRectF& rect) {
    // Bubbles keep the rect from their picture's text area.
    if (!m_freeSize)
        return;
    m_dialogRect = rect;
    // The width is set first, so the height can be measured from the rewrapped text.
    m_dialogText->setParagraphWidth(rect.width());
    m_dialogRect.setHeight(std::max(m_dialogText->size().height(), EditorStyle::kTextBoxMinHeight));
    updateControls();
}

void KXDrawDialog::createDialogBG() {
    if (m_dialogBG)
        m_dialogBG->removeFromParent();
    // The box is at least the minimum size, plus 2 points of padding on each axis.
    const QSizeF size(std::max(m_dialogRect.width(), EditorStyle::kTextBoxMinWidth) + 2,
                      std::max(m_dialogRect.height(), EditorStyle::kTextBoxMinHeight) + 2);
    m_dialogBG = ShapeNode::shapeNodeWithRectOfSize(size, EditorStyle::kOutlineCornerRadius);
    m_dialogBG->setZRotation(getRotation());
    m_dialogBG->setPosition(m_dialogText->position());
    m_dialogBG->setZPosition(m_dialogText->zPosition() - 1);
    m_dialogBG->setUserInteractionEnabled(false);
    const bool black = m_fontColour == QColor(Qt::black);
    // The stroke follows the text colour, also when the box is rebuilt.
    const QColor stroke = black ? QColor(Qt::black) : m_fontColour;
    // "semi" is white at 204/255 alpha, "opaque" is solid white, and any other style is fully
    // transparent with no line.
    if (m_dialogDir == QLatin1String("semi")) {
        m_dialogBG->setFillColor(QColor(255, 255, 255, 204));
        m_dialogBG->setStrokeColor(stroke);
        m_dialogBG->setLineWidth(EditorStyle::kTextBoxStrokeWidth);
    } else if (m_dialogDir == QLatin1String("opaque")) {
        m_dialogBG->setFillColor(Qt::white);
        m_dialogBG->setStrokeColor(stroke);
        m_dialogBG->setLineWidth(EditorStyle::kTextBoxStrokeWidth);
    } else {
        m_dialogBG->setFillColor(Qt::transparent);
        m_dialogBG->setStrokeColor(Qt::transparent);
        m_dialogBG->setLineWidth(0);
    }
    addChild(m_dialogBG);
}

void KXDrawDialog::updateControls() {
    // Only free-size boxes have a background built here.
    if (!m_freeSize)
        return;
    // The text is centred on the element's origin, and the background copies that position.
    m_dialogText->setPosition(0, 0);
    createDialogBG();
    const double f = worldRatio();
    const QSizeF bg = m_dialogBG->path().boundingRect().size();
    // The outline size is stored in resource units: the background's size divided by f.
    // createSelectOutline multiplies it back by |getScale()|, which includes worldRatio.
    m_initialOutlineSize = QSizeF(bg.width() / f, bg.height() / f);
    // The hidden sprite is resized too, so sprite-based sizing matches the box.
    m_sprite->setSize(m_initialOutlineSize);
    createSelectOutline();
    // createSelectOutline re-attaches only an outline that was already attached, so a selected box
    // needs it added here.
    if (m_isSelected && m_selectedOutline && !m_selectedOutline->parent())
        addChild(m_selectedOutline);
    updateTRSPosition();
    updateBRSPosition();
}

void KXDrawDialog::setSizeByBR(const QPointF& point) {
    if (!m_freeSize)
        return;
    // This is the width currently shown: the base width times the absolute scale.
    const double shown = m_initialOutlineSize.width() * std::abs(getScale());
    // The knob's touch x is measured from the element centre. For example, with a shown width of
    // 100 and x = 80, the width becomes 80 + 50 - 8 = 122, but never less than the minimum width.
    const double width = std::max(std::abs(point.x()) + shown / 2 - 8, EditorStyle::kTextBoxMinWidth);
    m_dialogText->setParagraphWidth(width);
    m_dialogRect.setWidth(width);
    m_dialogRect.setHeight(std::max(m_dialogText->size().height(), EditorStyle::kTextBoxMinHeight));
    updateControls();
    // The delegate is told on every move while the spinner resizes the box.
    if (const auto d = delegate())
        d->onScaled();
}

void KXDrawDialog::onBRScaleMove() {
    // This replaces the base scale-and-turn with a width change that follows the knob.
    if (m_bRScaleKnob)
        setSizeByBR(m_bRScaleKnob->lastTouchPoint());
}

// No extra delegate call is needed here, because setSizeByBR already sent onScaled.
void KXDrawDialog::onBRScaleUp() {
    onBRScaleMove();
    m_scaleKnobDragStarted = false;
    unhighLightControls();
}

KXDialogObject KXDrawDialog::dialogObject() const {
    const double f = worldRatio();
    KXDialogObject object;
    object.record = m_data;
    // A missing or non-string version is stored as an empty string.
    if (!object.record.value(QLatin1String("version")).isString())
        object.record.insert(QStringLiteral("version"), QString());
    object.placement = placementForDocument();
    // A dialog stores no tint.
    object.placement.tint.reset();
    // Free-size boxes are always saved unflipped.
    if (m_freeSize)
        object.placement.flipped = 1;
    object.text = getH5ReadyText();
    object.textColor = KXDocumentColor(m_fontColour.redF(), m_fontColour.greenF(), m_fontColour.blueF());
    // The rect is converted back to page units with the same factor f used when loading.
    object.bounds = QRectF(m_dialogRect.x() / f, m_dialogRect.y() / f, m_dialogRect.width() / f,
                           m_dialogRect.height() / f);
    object.fontSize = static_cast<float>(m_dialogText->fontSize() / f);
    object.pageUnits = true;
    object.setCentre(position(), f);
    return object;
}

KXElementObject KXDrawDialog::elementObject() const {
    return dialogObject();
}
