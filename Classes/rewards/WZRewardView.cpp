/*
 * Puts a reward HUD over a translucent black backdrop and plays a coin animation before revealing
 * its texts and buttons. WZRewardView sizes itself to the given frame and adds the backdrop; its
 * three click methods forward to the delegate only when that object implements
 * WZRewardViewDelegate. WZRewardContentView::buildContent creates the animation view, the optional
 * labels and buttons and the close button, all added transparent and untappable, then starts the
 * animation. When it ends, showItems fades every surviving item in and calls didShowItems, which
 * the sign-in view uses to grow its progress fill to the days signed.
 */
#include "rewards/WZRewardView.h"

#include "core/KXLog.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A rounded bar in one colour (the progress track and its fill).
class RewardProgressBar : public QWidget {
  public:
    // The bar never takes taps, so touches on the track or fill reach whatever lies beneath.
    RewardProgressBar(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Corners are rounded by 2 points on the bar's whole rect, so the fill keeps round ends at
        // any width it grows to.
        path.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(path, m_color);
    }

  private:
    QColor m_color;
};

} // namespace

// ---- base ----------------------------------------------------------------------------------

WZRewardView::WZRewardView(const QRect& frame, std::shared_ptr<WZRewardEntity> entity, QWidget* parent)
    : QWidget(parent), m_entity(std::move(entity)) {
    // The geometry must be set first, since prepareForReward sizes the backdrop from rect().
    setGeometry(frame);
    prepareForReward();
}

void WZRewardView::prepareForReward() {
    m_backdrop = new QWidget(this);
    m_backdrop->setObjectName(QStringLiteral("rewardBackdrop"));
    // Sized to the view's rect at this moment.
    m_backdrop->setGeometry(rect());
    m_backdrop->setAutoFillBackground(true);
    QPalette palette = m_backdrop->palette();
    // 255 × 0.8 converts to 204, so black at about 80% opacity.
    palette.setColor(QPalette::Window, QColor(0, 0, 0, int(255 * kBackdropAlpha)));
    m_backdrop->setPalette(palette);
    m_backdrop->show();
    // Lowered to the bottom of the stack; buildContent lowers it again after lowering the
    // animation view, keeping it beneath everything.
    m_backdrop->lower();
}

void WZRewardView::rewardMainButtonDidClick() {
    // The delegate is a weak QPointer, so it is null once the object is destroyed; an object that
    // does not implement WZRewardViewDelegate is silently ignored.
    if (auto* delegate = dynamic_cast<WZRewardViewDelegate*>(m_delegate.data()))
        delegate->rewardMainButtonDidClick();
}

void WZRewardView::rewardDetailButtonDidClick() {
    if (auto* delegate = dynamic_cast<WZRewardViewDelegate*>(m_delegate.data()))
        delegate->rewardDetailButtonDidClick();
}

void WZRewardView::rewardCancelButtonDidClick() {
    if (auto* delegate = dynamic_cast<WZRewardViewDelegate*>(m_delegate.data()))
        delegate->rewardCancelButtonDidClick();
}

// ---- shared content ------------------------------------------------------------------------

QList<QWidget*> WZRewardContentView::items() const {
    // Items that were already deleted have null QPointers and are skipped, so callers only get
    // live widgets.
    QList<QWidget*> list;
    for (const QPointer<QWidget>& item : m_items)
        if (item)
            list.append(item);
    return list;
}

void WZRewardContentView::addItem(QWidget* item) {
    // Transparent until the sack is done: a transparent item takes no taps either.
    ViewAnimation::setAlpha(item, 0);
    item->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Widgets created after their parent is visible stay hidden without an explicit show(), so the
    // transparent item is shown now and only its alpha changes later.
    item->show();
    m_items.append(item);
}

QLabel* WZRewardContentView::addItemLabel(const QRectF& frame, const QString& text, const char* font,
                                          double size, const QColor& color, Qt::Alignment alignment) {
    // Parented to this view, so Qt deletes the label with it.
    auto* label = new QLabel(text, this);
    label->setFont(Fonts::font(QString::fromLatin1(font), size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    KXModalHost::setFrame(label, frame);
    addItem(label);
    return label;
}

void WZRewardContentView::buildContent(const WZRewardLayout::Content& frames, const QString& title,
                                       const QString& content, const QString& mainTitle,
                                       const QString& detailTitle, const char* textFont,
                                       const char* detailFont) {
    // The animation view covers the whole content area; with this view as its delegate, its end
    // triggers showItems.
    m_animation = new WZCoinAnimationView(rect(), this);
    m_animation->setObjectName(QStringLiteral("coinAnimation"));
    m_animation->setDelegate(this);
    m_animation->show();
    // An empty reward text or title builds no label, so that pointer stays null and nothing is
    // added to the items to fade.
    if (!content.isEmpty()) {
        m_reward = addItemLabel(frames.rewardLine, content, textFont, 18, rewardTextColor(), Qt::AlignCenter);
        m_reward->setObjectName(QStringLiteral("rewardLabel"));
    }
    if (!title.isEmpty()) {
        m_title = addItemLabel(frames.title, title, textFont, 18, rewardTextColor(), Qt::AlignCenter);
        m_title->setObjectName(QStringLiteral("rewardTitle"));
    }
    // Both buttons share the same title size, white text, pink background and 5-point corners;
    // only the font differs between them.
    const auto makeButton = [this](const QString& text, const QRectF& frame, const char* font) {
        auto* button = new KXPlainButton(text, this);
        button->setTitleFont(font, 18);
        button->setTitleColor(Qt::white);
        button->setBackgroundColor(QColor(QStringLiteral("#fc6970")));
        button->setCornerRadius(5);
        KXModalHost::setFrame(button, frame);
        addItem(button);
        return button;
    };
    if (!mainTitle.isEmpty()) {
        // The main button always uses the light font, whatever textFont was passed.
        m_main = makeButton(mainTitle, frames.mainButton, "HelveticaNeue-Light");
        m_main->setObjectName(QStringLiteral("rewardMainButton"));
        connect(m_main, &QAbstractButton::clicked, this, [this] { rewardMainButtonDidClick(); });
    }
    if (!detailTitle.isEmpty()) {
        m_detail = makeButton(detailTitle, frames.detailButton, detailFont);
        m_detail->setObjectName(QStringLiteral("rewardDetailButton"));
        connect(m_detail, &QAbstractButton::clicked, this, [this] { rewardDetailButtonDidClick(); });
    }
    // The close button is built for every entity, even with no main or detail title.
    auto* close = new Button(Button::Type::Custom, this);
    close->setObjectName(QStringLiteral("rewardCloseButton"));
    close->setImage(KXAppImage::named(QStringLiteral("jinbi-guanbi")));
    close->imageView()->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    KXModalHost::setFrame(close, frames.closeButton);
    connect(close, &QAbstractButton::clicked, this, [this] { rewardCancelButtonDidClick(); });
    addItem(close);
    m_cancel = close;
    // Stacking order ends as backdrop, then the animation, then the items, because the backdrop is
    // lowered after the animation view.
    m_animation->lower();
    if (m_backdrop)
        m_backdrop->lower();
    // Started last, after every item exists, so the end callback's showItems finds all of them.
    m_animation->beginRewardAnimation();
}

void WZRewardContentView::showItems() {
    QList<ViewAnimation::Change> changes;
    for (QWidget* item : items()) {
        // Taps are re-enabled as the fade starts, not when it finishes.
        item->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        changes.append(ViewAnimation::alphaTo(item, 1));
    }
    // The view may be destroyed during the 1 s fade; the guard and the finished flag make sure
    // didShowItems runs only on a live view after a completed fade.
    QPointer<WZRewardContentView> self(this);
    ViewAnimation::animate(WZRewardLayout::kItemsFadeMs, changes, [self](bool finished) {
        if (self && finished)
            self->didShowItems();
    });
}

// ---- coin content --------------------------------------------------------------------------

WZRewardCoinView::WZRewardCoinView(const QRect& frame, std::shared_ptr<WZRewardEntity> entity,
                                   QWidget* parent)
    : WZRewardContentView(frame, std::move(entity), parent) {
    // On a failed cast m_coinEntity stays null, so coinEntity() returns null and no content is
    // built.
    m_coinEntity = std::dynamic_pointer_cast<WZRewardCoinEntity>(m_entity);
    if (!m_coinEntity) {
        KXLog("WZRewardCoinEntity Type Error : %@",
              m_entity ? m_entity->description() : QStringLiteral("(null)"));
        return;
    }
    configureSubViewsByEntity(*m_coinEntity);
}

void WZRewardCoinView::configureSubViewsByEntity(const WZRewardCoinEntity& entity) {
    // Whether a detail title exists decides the button widths that coinContent lays out.
    buildContent(WZRewardLayout::coinContent(QSizeF(size()), !entity.rewardDetailButtonTitle.isEmpty()),
                 entity.rewardTitle, entity.rewardContent, entity.rewardMainButtonTitle,
                 entity.rewardDetailButtonTitle, "HelveticaNeue-Light", "HelveticaNeue-Light");
}

// ---- sign-in content -----------------------------------------------------------------------

WZRewardSignInView::WZRewardSignInView(const QRect& frame, std::shared_ptr<WZRewardEntity> entity,
                                       QWidget* parent)
    : WZRewardContentView(frame, std::move(entity), parent) {
    // If the cast fails, m_signEntity stays null, and didShowItems later returns early.
    m_signEntity = std::dynamic_pointer_cast<WZRewardSignInEntity>(m_entity);
    if (!m_signEntity) {
        KXLog("WZRewardCoinEntity Type Error : %@",
              m_entity ? m_entity->description() : QStringLiteral("(null)"));
        return;
    }
    configureSubViewsByEntity(*m_signEntity);
}

void WZRewardSignInView::configureSubViewsByEntity(const WZRewardSignInEntity& entity) {
    const WZRewardLayout::Content frames =
        WZRewardLayout::signInContent(QSizeF(size()), !entity.rewardDetailButtonTitle.isEmpty());
    // The progress parts are added before buildContent runs, so they join the items list and fade
    // in with the texts and buttons.
    m_track = new RewardProgressBar(Qt::white, this);
    m_track->setObjectName(QStringLiteral("signFullProgress"));
    KXModalHost::setFrame(m_track, frames.track);
    addItem(m_track);
    m_fill = new RewardProgressBar(QColor(QStringLiteral("#fc6970")), this);
    m_fill->setObjectName(QStringLiteral("signCurrentProgress"));
    // The fill starts at the track's left edge with zero width and only grows in didShowItems.
    KXModalHost::setFrame(m_fill, QRectF(frames.track.topLeft(), QSizeF(0, frames.track.height())));
    addItem(m_fill);
    // Both markers use the same picture, stretched to the frame the layout gives each one.
    for (const QRectF& frame : {frames.sevenDayMarker, frames.monthMarker}) {
        auto* marker = new ImageView(this);
        marker->setImage(KXAppImage::named(QStringLiteral("xiaosanjiao")));
        marker->setContentMode(ImageView::ContentMode::ScaleToFill);
        KXModalHost::setFrame(marker, frame);
        addItem(marker);
    }
    const QColor white(Qt::white);
    // The seven-day texts are centred, while the month texts below are right-aligned.
    m_sevenDay = addItemLabel(frames.sevenDayLabel, entity.sevenDayTitle, "HelveticaNeue-Medium", 10, white,
                              Qt::AlignCenter);
    m_sevenDayReward = addItemLabel(frames.sevenDayRewardLabel, entity.sevenDayReward, "HelveticaNeue-Medium",
                                    10, white, Qt::AlignCenter);
    m_month = addItemLabel(frames.monthLabel, entity.thirtyDayTitle, "HelveticaNeue-Medium", 10, white,
                           Qt::AlignRight | Qt::AlignVCenter);
    m_monthReward = addItemLabel(frames.monthRewardLabel, entity.thirtyDayReward, "HelveticaNeue-Medium", 10,
                                 white, Qt::AlignRight | Qt::AlignVCenter);
    // buildContent is called last because it also starts the animation, and the progress items
    // must already be in the list by then.
    buildContent(frames, entity.rewardTitle, entity.rewardContent, entity.rewardMainButtonTitle,
                 entity.rewardDetailButtonTitle, "HelveticaNeue-Medium", "HelveticaNeue-Medium");
}

void WZRewardSignInView::didShowItems() {
    if (!m_fill || !m_signEntity)
        return;
    // The fill's current frame gives the start, so the fill grows from its left edge and keeps its
    // height.
    const QRectF start = KXModalHost::frame(m_fill);
    // With a 290-point track, 15 of 30 days gives a 145-point fill.
    const QRectF exact(start.topLeft(), QSizeF(WZRewardLayout::progressWidth(m_signEntity->signDayCurrent,
                                                                             m_signEntity->signDayMax),
                                               start.height()));
    QPointer<QWidget> fill = m_fill;
    // The animation only takes an integer rect, so the callback sets the exact fractional frame at
    // the end, whether or not the animation reports that it finished.
    ViewAnimation::animate(WZRewardLayout::kProgressMs, {ViewAnimation::frameTo(m_fill, exact.toRect())},
                           [fill, exact](bool) {
                               if (fill)
                                   KXModalHost::setFrame(fill, exact);
                           });
}
