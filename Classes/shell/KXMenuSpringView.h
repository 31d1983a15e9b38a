#pragma once
// The create menu over the tab bar's screen: three big buttons (comic, character, clothes shop)
// spring up over a white veil, with two optional badges sliding in over the shop and character
// buttons. The owner (the root tab bar) hears taps through KXMenuSpringViewProtocol. One view
// serves one opening.
#include "uikit/KXCSpringMenu.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

class KXMenuSpringViewProtocol {
  public:
    virtual ~KXMenuSpringViewProtocol() = default;
    // 0 comic, 1 character, 2 clothes shop.
    virtual void menuSpringViewProtocolTapBtnWithTag(qint64 tag) { (void)tag; }
    virtual void menuSpringViewProtocolTapCloseBtnFormCloseBtn(bool fromCloseButton) {
        (void)fromCloseButton;
    }
    virtual void menuSpringViewProtocolTapBackground() {}
};

class KXMenuSpringView : public QWidget, public KXCSpringMenuDataSource, public KXCSpringMenuDelegate {
    Q_OBJECT
  public:
    static constexpr int kBadgeMs = 300;
    static constexpr double kShopSlide = 200;
    static constexpr double kVeilAlpha = 0.97;
    static inline const QString kTitleColor = QStringLiteral("#222222");

    // Button diameter D and space below the buttons S for a screen of that size.
    static double buttonDiameterFor(const QSize& screen) { return screen.width() * 80.0 / 375.0; }
    static double spaceToBottomFor(const QSize& screen) { return screen.height() * 160.0 / 667.0; }
    // The share of a badge's height by which it sinks into the button below it, by device;
    // negative for devices whose badges take the fixed size instead.
    static double badgeOverlapFor(const QSize& screen, bool tablet);

    // Builds the menu; the owner sets the frame afterwards.
    explicit KXMenuSpringView(QWidget* parent = nullptr);

    // A QObject implementing KXMenuSpringViewProtocol, held weakly.
    void setLayoutVC(QObject* owner) { m_layoutVC = owner; }
    QObject* layoutVC() const { return m_layoutVC; }
    KXCSpringMenu* menu() const { return m_menu; }
    QWidget* newShopView() const;
    QWidget* PlayMethod() const;
    // Where a badge shows now (its rest place moved by its animation), in this view's
    // coordinates, exact; null when the badge is gone.
    QRectF newShopFrame() const;
    QRectF playMethodFrame() const;
    double buttonDiameter() const { return m_diameter; }
    double spaceToBottom() const { return m_space; }
    bool isUserInteractionEnabled() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

    void showSpringView();
    void dismissSpringView();
    void showNewShopTitle();
    void removeNewShoptitle();
    void showNewPlayMethod();
    void removeNewPlayMethod();

    // KXCSpringMenuDataSource: only the veil; there is no bottom button.
    QWidget* backgroundViewOfSpringMenu(KXCSpringMenu* menu) override;
    // KXCSpringMenuDelegate
    void springMenuDidClickButtonWithIndex(KXCSpringMenu* menu, qint64 index) override;
    void springMenuDidClickBottomActiveButton(KXCSpringMenu* menu, QAbstractButton* button) override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class Badge;
    void prepareSubView();
    void placeBadges();
    void removeBadge(QPointer<Badge>& badge, bool fade);
    KXMenuSpringViewProtocol* owner() const;

    QPointer<QObject> m_layoutVC;
    QPointer<KXCSpringMenu> m_menu;
    QPointer<Badge> m_newShopView;
    QPointer<Badge> m_playMethod;
    QSize m_screen;
    bool m_tablet = false;
    double m_diameter = 0;
    double m_space = 0;
};
