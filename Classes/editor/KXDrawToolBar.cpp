/*
 * Shared tab styling plus a bar of tab items. The style helpers turn a TabLook, which holds
 * references to an item's icon, title and line, into the enabled and active looks used by both
 * tool items and indicators. The bar appends items and becomes their weak delegate, and
 * configureWithSize then lays them out and selects the first. A release inside an item calls
 * itemDidClick, which finds the item's index. setSelectIndex then marks exactly that item selected
 * and tells the bar's own delegate. The bar must be owned by a shared_ptr before items are added,
 * because appendItem uses shared_from_this.
 */
#include "editor/KXDrawToolBar.h"

#include "editor/KXDrawButton.h"
#include "scene/SceneAction.h"
#include "scene/SceneTexture.h"

SceneTexturePtr KXDrawToolStyle::textureNamed(const QString& name) {
    // A null result makes setIsSelected skip its picture and colour changes, so an item without a
    // selected name only records its flag.
    return name.isEmpty() ? nullptr : SceneTexture::textureWithImageNamed(name);
}

LabelNodePtr KXDrawToolStyle::tabTitle(const QColor& colour) {
    auto title = LabelNode::labelNodeWithFontNamed(QStringLiteral("HelveticaNeue-Light"));
    title->setFontSize(13);
    title->setFontColor(colour);
    title->setHorizontalAlignmentMode(LabelNode::HorizontalAlignment::Center);
    title->setVerticalAlignmentMode(LabelNode::VerticalAlignment::Center);
    return title;
}

void KXDrawToolStyle::showEnabled(const TabLook& look, bool enabled) {
    const double alpha = enabled ? 1.0 : kDisabledAlpha;
    look.icon.setAlpha(alpha);
    look.title.setAlpha(alpha);
    look.line.setAlpha(alpha);
}

void KXDrawToolStyle::showActive(const TabLook& look, bool active, const QColor& activeTitle,
                                 bool lineWhenActive) {
    const double w = look.bounds.width(), h = look.bounds.height();
    // Stops any rise still running from an earlier activation, so it cannot overwrite the position
    // set below.
    look.icon.removeAllActions();
    if (active) {
        look.icon.setTexture(look.selected);
        look.icon.setSize(QSizeF(18, 18));
        // With h = 50 the icon rises from the centre at -25 to -17, which is 8 points above the
        // middle, easing out over kActiveMoveDuration.
        auto move = SceneAction::moveToY(-(h / 2 - 8), kActiveMoveDuration);
        move->setTimingMode(SceneAction::TimingMode::EaseOut);
        look.icon.runAction(move);
        look.icon.setColorBlendFactor(1);
        if (lineWhenActive)
            look.line.setHidden(false);
        look.title.setHidden(false);
        look.title.setFontColor(activeTitle);
        // The title is shown only faintly while active. A later showEnabled call replaces this
        // alpha.
        look.title.setAlpha(0.2);
    } else {
        look.icon.setTexture(look.normal);
        look.icon.setSize(QSizeF(24, 24));
        look.icon.setColorBlendFactor(0);
        // Inactive snaps straight back to the centre, with no animation.
        look.icon.setPosition(w / 2, -h / 2);
        look.line.setHidden(true);
        look.title.setHidden(true);
        look.title.setFontColor(lightGrayColor());
    }
}

KXDrawToolItemPtr KXDrawToolItem::initWithImageNamedNormal(const QString& normal, const QString& selected,
                                                           const QString& title, const QSizeF& size) {
    auto item = std::make_shared<KXDrawToolItem>();
    item->m_normalImageName = normal;
    item->m_selectedImageName = selected;
    item->m_titleName = title;
    // The textures must exist before setup, because setup builds the icon from the normal one.
    item->m_normaledTexture = KXDrawToolStyle::textureNamed(normal);
    item->m_selectedTexture = KXDrawToolStyle::textureNamed(selected);
    item->setup(size);
    return item;
}

KXDrawToolItemPtr KXDrawToolItem::initWithImageNamedNormal(const QString& normal, const QString& selected,
                                                           const QSizeF& size) {
    return initWithImageNamedNormal(normal, selected, QString(), size);
}

KXDrawToolItemPtr KXDrawToolItem::initWithSize(const QSizeF& size) {
    auto item = std::make_shared<KXDrawToolItem>();
    // No names and no textures, so the icon starts with a null texture and the title is empty.
    item->setup(size);
    return item;
}

void KXDrawToolItem::setup(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    m_bounds = size;
    setColor(Qt::transparent);
    setSize(size);
    m_isEnabled = true;
    m_isSelected = false;

    m_icon = SpriteNode::spriteNodeWithTexture(m_normaledTexture, QSizeF(20, 20));
    m_icon->setColor(Qt::white);
    m_icon->setColorBlendFactor(1);
    // For h = 50 the icon sits at y = -13.5 and the title at -37.5. The line centres at -48,
    // inside the bottom edge.
    m_icon->setPosition(w / 2, -0.27 * h);
    addChild(m_icon);

    m_title = KXDrawToolStyle::tabTitle(KXDrawToolStyle::titleColor());
    m_title->setText(m_titleName);
    m_title->setPosition(w / 2, -0.75 * h);
    addChild(m_title);

    m_highlightLine = ShapeNode::shapeNodeWithRectOfSize(QSizeF(w, 2));
    m_highlightLine->setFillColor(KXDrawToolStyle::highlightColor());
    m_highlightLine->setStrokeColor(Qt::transparent);
    m_highlightLine->setPosition(w / 2, -(h - 2));
    m_highlightLine->setHidden(true);
    addChild(m_highlightLine);

    setUserInteractionEnabled(true);
}

void KXDrawToolItem::setIsSelected(bool selected) {
    m_isSelected = selected;
    // Disabled, or with no selected picture, only the flag changes. The title colour then stays as
    // it was.
    if (!m_selectedTexture || !m_isEnabled)
        return;
    if (selected) {
        m_icon->setTexture(m_selectedTexture);
        m_title->setFontColor(KXDrawToolStyle::highlightColor());
    } else {
        m_icon->setTexture(m_normaledTexture);
        m_title->setFontColor(KXDrawToolStyle::titleColor());
        // Deselecting hides the line, but no step here shows it.
        m_highlightLine->setHidden(true);
    }
}

void KXDrawToolItem::setActive(bool active) {
    m_isActive = active;
    // Passes false, so a tool item's line stays as it is when activated, while the title turns the
    // highlight colour.
    KXDrawToolStyle::showActive(look(), active, KXDrawToolStyle::highlightColor(), false);
}

void KXDrawToolItem::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    KXDrawToolStyle::showEnabled(look(), enabled);
}

// The delegate may rebuild the bar; keep the item alive until the handler ends.
void KXDrawToolItem::touchesEnded(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    // Only a release inside an enabled item counts. A press that slides off before lifting is
    // ignored.
    if (!m_isEnabled || !KXSceneTouch::inside(*this, touches))
        return;
    if (const auto delegate = m_delegate.lock())
        delegate->itemDidClick(this);
}

void KXDrawToolBar::addItemWithImageNameNormal(const QString& normal, const QString& selected,
                                               const QSizeF& size) {
    addItemWithImageNameNormal(normal, selected, QString(), size);
}

void KXDrawToolBar::addItemWithImageNameNormal(const QString& normal, const QString& selected,
                                               const QString& title, const QSizeF& size) {
    // The names go into the lists before the item is built, keeping the lists index-aligned with
    // the indicators that these calls add.
    m_normalImages.append(normal);
    m_seletedImages.append(selected);
    m_titles.append(title);
    addIndicatorWithImageNameNormal(normal, selected, title, size);
}

void KXDrawToolBar::addIndicatorWithImageNameNormal(const QString& normal, const QString& selected,
                                                    const QSizeF& size) {
    addIndicatorWithImageNameNormal(normal, selected, QString(), size);
}

void KXDrawToolBar::addIndicatorWithImageNameNormal(const QString& normal, const QString& selected,
                                                    const QString& title, const QSizeF& size) {
    appendItem(KXDrawToolItem::initWithImageNamedNormal(normal, selected, title, size));
}

void KXDrawToolBar::appendItem(const KXDrawToolItemPtr& item) {
    // Keeps items above the background, which sits at 0.
    item->setZPosition(10);
    const auto self = std::static_pointer_cast<KXDrawToolBar>(shared_from_this());
    // The bar is held weakly, so an item never keeps its bar alive. This needs the bar to be owned
    // by a shared_ptr, as init() provides.
    item->setDelegate(std::static_pointer_cast<KXDrawToolItemDelegate>(self));
    addChild(item);
    m_indicators.append(item);
}

void KXDrawToolBar::configureWithSize(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    // Repeated calls replace the background instead of stacking a new one each time.
    if (m_backgroundNode)
        m_backgroundNode->removeFromParent();
    m_backgroundNode = ShapeNode::shapeNodeWithRect(QRectF(0, -h, w, h));
    m_backgroundNode->setFillColor(KXDrawToolStyle::barColor());
    m_backgroundNode->setStrokeColor(Qt::transparent);
    m_backgroundNode->setZPosition(0);
    // Index 0 puts the background first among the children.
    insertChild(m_backgroundNode, 0);
    // An empty bar has nothing to lay out or select.
    if (m_indicators.isEmpty())
        return;
    // Items share the width equally. With w = 300 and 3 items, each is 100 wide at x = 0, 100 and
    // 200, anchored at the left edge and the vertical middle.
    m_widthOfItem = w / m_indicators.size();
    for (int i = 0; i < m_indicators.size(); ++i) {
        m_indicators.at(i)->setAnchorPoint(QPointF(0, 0.5));
        m_indicators.at(i)->setPosition(i * m_widthOfItem, 0);
    }
    // Always notifies the delegate of index 0, even on a repeated configure.
    setSelectIndex(0);
}

void KXDrawToolBar::setSelectIndex(unsigned index) {
    // Stored before the range check, so selectIndex() can report an index that selects nothing.
    m_selectIndex = index;
    // An index past the items selects nothing and tells nobody.
    if (index >= unsigned(m_indicators.size()))
        return;
    const KXDrawToolItemPtr chosen = m_indicators.at(int(index));
    for (const KXDrawToolItemPtr& item : m_indicators)
        item->setIsSelected(item == chosen);
    if (const auto delegate = m_delegate.lock())
        delegate->toolBarDidClickItem(this, chosen.get(), index);
}

void KXDrawToolBar::itemDidClick(KXDrawToolItem* item) {
    // A linear search by pointer. An item that is not in the bar is ignored.
    for (int i = 0; i < m_indicators.size(); ++i)
        if (m_indicators.at(i).get() == item) {
            setSelectIndex(unsigned(i));
            return;
        }
}

void KXDrawToolBar::removeAllItems() {
    // Detaches each item from the scene as well as dropping it. The selected index is left
    // unchanged.
    for (const KXDrawToolItemPtr& item : m_indicators)
        item->removeFromParent();
    m_indicators.clear();
    m_normalImages.clear();
    m_seletedImages.clear();
}
