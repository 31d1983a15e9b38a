#pragma once
// A bar of tab items drawn in a scene: each item is an icon over a title with a highlight line,
// laid out side by side across the bar's width. Positions follow the editor's convention: y is
// negated, measured down from the widget's top-left corner. A tap on an item selects it and tells
// the bar's delegate once; the bar does not own its delegate, and an item does not own its bar.
#include "scene/EffectNode.h"
#include "scene/LabelNode.h"
#include "scene/ShapeNode.h"
#include "scene/SpriteNode.h"

#include <QStringList>

class KXDrawToolItem;
using KXDrawToolItemPtr = std::shared_ptr<KXDrawToolItem>;
class KXDrawToolBar;
using KXDrawToolBarPtr = std::shared_ptr<KXDrawToolBar>;

class KXDrawToolItemDelegate {
  public:
    virtual ~KXDrawToolItemDelegate() = default;
    virtual void itemDidClick(KXDrawToolItem* item) = 0;
};

class KXDrawToolBarDelegate {
  public:
    virtual ~KXDrawToolBarDelegate() = default;
    virtual void toolBarDidClickItem(KXDrawToolBar* toolBar, KXDrawToolItem* item, unsigned index) = 0;
};

namespace KXDrawToolStyle {
inline QColor highlightColor() {
    return QColor(0xfc, 0x69, 0x70);
}
inline QColor titleColor() {
    return QColor(0x76, 0x76, 0x76);
}
inline QColor barColor() {
    return QColor(0xe9, 0xe9, 0xe9);
}
inline QColor lightGrayColor() {
    return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
}
inline constexpr double kDisabledAlpha = 0.2;
inline constexpr double kActiveMoveDuration = 0.3;

// A picture by name; none for an empty name.
SceneTexturePtr textureNamed(const QString& name);
// The title of a tab item: light, 13 points, centred both ways.
LabelNodePtr tabTitle(const QColor& colour);

// The parts of a tab item (a tool item, an indicator) that show its state.
struct TabLook {
    SpriteNode& icon;
    LabelNode& title;
    ShapeNode& line;
    const SceneTexturePtr& normal;
    const SceneTexturePtr& selected;
    QSizeF bounds;
};
// Disabled: icon, title and line faded to kDisabledAlpha.
void showEnabled(const TabLook& look, bool enabled);
// Active: the selected picture at 18 points rising towards the top, the title faint in `activeTitle`,
// the line shown when `lineWhenActive`. Inactive: the normal picture at 24 points in the middle, no
// title, no line.
void showActive(const TabLook& look, bool active, const QColor& activeTitle, bool lineWhenActive);
} // namespace KXDrawToolStyle

class KXDrawToolItem : public SpriteNode {
  public:
    // Empty names mean no picture for that state.
    static KXDrawToolItemPtr initWithImageNamedNormal(const QString& normal, const QString& selected,
                                                      const QString& title, const QSizeF& size);
    static KXDrawToolItemPtr initWithImageNamedNormal(const QString& normal, const QString& selected,
                                                      const QSizeF& size);
    static KXDrawToolItemPtr initWithSize(const QSizeF& size);
    KXDrawToolItem() = default; // use the factories

    void setDelegate(const std::weak_ptr<KXDrawToolItemDelegate>& delegate) { m_delegate = delegate; }

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    void setText(const QString&) {} // the title is fixed at creation

    QSizeF bounds() const { return m_bounds; }
    QString normalImageName() const { return m_normalImageName; }
    QString selectedImageName() const { return m_selectedImageName; }
    QString titleName() const { return m_titleName; }
    LabelNodePtr title() const { return m_title; }
    SpriteNodePtr icon() const { return m_icon; }
    ShapeNodePtr highlightLine() const { return m_highlightLine; }
    SceneTexturePtr normaledTexture() const { return m_normaledTexture; }
    SceneTexturePtr selectedTexture() const { return m_selectedTexture; }

    void touchesBegan(const SceneTouchSet&) override {}
    void touchesMoved(const SceneTouchSet&) override {}
    void touchesEnded(const SceneTouchSet& touches) override;

  private:
    void setup(const QSizeF& size);
    KXDrawToolStyle::TabLook look() const {
        return {*m_icon, *m_title, *m_highlightLine, m_normaledTexture, m_selectedTexture, m_bounds};
    }

    QSizeF m_bounds;
    QString m_normalImageName, m_selectedImageName, m_titleName;
    bool m_isEnabled = true;
    bool m_isSelected = false;
    bool m_isActive = false;
    std::weak_ptr<KXDrawToolItemDelegate> m_delegate;
    LabelNodePtr m_title;
    SpriteNodePtr m_icon;
    ShapeNodePtr m_highlightLine;
    SceneTexturePtr m_normaledTexture, m_selectedTexture;
};

class KXDrawToolBar : public EffectNode, public KXDrawToolItemDelegate {
  public:
    static KXDrawToolBarPtr init() { return std::make_shared<KXDrawToolBar>(); }
    KXDrawToolBar() = default;

    void setDelegate(const std::weak_ptr<KXDrawToolBarDelegate>& delegate) { m_delegate = delegate; }

    // Records the names (and title) and adds an item.
    void addItemWithImageNameNormal(const QString& normal, const QString& selected, const QSizeF& size);
    void addItemWithImageNameNormal(const QString& normal, const QString& selected, const QString& title,
                                    const QSizeF& size);
    // Adds an item without recording its names.
    void addIndicatorWithImageNameNormal(const QString& normal, const QString& selected, const QSizeF& size);
    void addIndicatorWithImageNameNormal(const QString& normal, const QString& selected, const QString& title,
                                         const QSizeF& size);

    // Lays the items out across w and selects the first one.
    void configureWithSize(const QSizeF& size);
    void setSelectIndex(unsigned index);
    void removeAllItems();

    void itemDidClick(KXDrawToolItem* item) override;

    unsigned selectIndex() const { return m_selectIndex; }
    double widthOfItem() const { return m_widthOfItem; }
    const QList<KXDrawToolItemPtr>& indicators() const { return m_indicators; }
    const QStringList& normalImages() const { return m_normalImages; }
    const QStringList& seletedImages() const { return m_seletedImages; }
    const QStringList& titles() const { return m_titles; }
    const QList<QSizeF>& itemSizes() const { return m_itemSizes; }
    ShapeNodePtr backgroundNode() const { return m_backgroundNode; }

  private:
    void appendItem(const KXDrawToolItemPtr& item);

    QStringList m_normalImages, m_seletedImages, m_titles;
    QList<QSizeF> m_itemSizes;
    QList<KXDrawToolItemPtr> m_indicators;
    ShapeNodePtr m_backgroundNode;
    std::weak_ptr<KXDrawToolBarDelegate> m_delegate;
    unsigned m_selectIndex = 0;
    double m_widthOfItem = 0;
};
