/*
 * Builds the newcomer task strip. Each KXNewManTaskView is a 130×86 tile whose images and title
 * depend on its task's kind and status, and KXNewManTaskCell lays the tiles side by side in a
 * horizontal scroll view. A claimable tile sends its own claim request. On success it animates a
 * coin badge away and then calls its delegate, which is the cell. The cell forwards that to its
 * own delegate, found by casting a weakly held QObject. Taps on other tiles go through the cell to
 * the same delegate as didFinshNewManTask.
 */
#include "rewards/KXNewManTaskCell.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "rewards/KXDailyTaskRules.h"
#include "store/KXTask.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Horizontal pitch between tiles: a 130-point tile plus a 10-point gap.
constexpr int kTileStep = 140;
constexpr int kTileLeft = 10;
constexpr QSize kBadgeSize{40, 15};

// A tile's corners are rounded by 5 points and clip what it holds.
class RoundedTile : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // The mask is rebuilt on every resize so it follows the new rect. It is built from a polygon
    // region, so its edges are hard rather than anti-aliased.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

} // namespace

KXNewManTaskView::KXNewManTaskView(const std::shared_ptr<KXTask>& task, QWidget* parent)
    : QWidget(parent), m_task(task), m_background(new Button(Button::Type::Custom, this)),
      m_title(new Button(Button::Type::Custom, m_background)),
      m_coin(new Button(Button::Type::Custom, m_background)) {
    resize(kTileSize);
    // The background is moved into the rounded clip, and with it the title and coin buttons it
    // parents, so all three are cut to the rounded corners. Lowering keeps the clip beneath the
    // tile's other children.
    auto* clip = new RoundedTile(this);
    clip->setGeometry(rect());
    clip->lower();
    m_background->setParent(clip);
    m_background->show();
    m_background->setObjectName(QStringLiteral("backgroundImageButton"));
    m_background->setGeometry(0, 0, 130, 84);
    // Without a task the kind is 0, so the background images use the kind-0 names.
    const qint64 kind = task ? KXDailyTaskRules::kindOf(*task) : 0;
    m_background->setImage(KXAppImage::named(QStringLiteral("D_NewManTask_B_%1").arg(kind)));
    m_background->setImage(KXAppImage::named(QStringLiteral("D_NewManTask_B_%1_s").arg(kind)),
                           Button::Highlighted);

    m_title->setObjectName(QStringLiteral("titleButton"));
    m_title->setTag(int(kind));
    m_title->titleLabel()->setFont(Fonts::systemFont(13));
    m_title->setTitleColor(Qt::white);
    m_coin->setObjectName(QStringLiteral("coinButton"));
    // The coin label ignores the mouse, so presses reach the background button beneath it.
    m_coin->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_coin->titleLabel()->setFont(Fonts::systemFont(13));
    m_coin->setTitleColor(Qt::white);
    m_coin->setImage(KXAppImage::named(QStringLiteral("creation_gold_small")));
    m_coin->setTitle(QString::number(task ? task->reward_num.value_or(0) : 0));
    m_coin->setTitleEdgeInsets(QMarginsF(0, 0, -5, 0));
    // Centred horizontally: x = (130 − 50) / 2 = 40. The y of 51 sits 10 points under the 20-point
    // title row at y 21.
    m_coin->setGeometry((130 - 50) / 2, 21 + 20 + 10, 50, 15);

    // Any non-zero status counts as claimable; a null task never is.
    const bool claimable = task && KXDailyTaskRules::statusOf(*task) != 0;
    if (claimable) {
        m_title->setTitle(KXLocalizedString("领取"));
        m_title->setTitleColor(QColor::fromRgbF(1.0f, 0.7053f, 0.0917f));
        // A white badge under the title.
        m_title->setBackgroundColor(Qt::white);
        m_title->setCornerRadius(10);
        // The 40-point badge is centred: (130 − 40) / 2 = 45.
        m_title->setGeometry((130 - 40) / 2, 21, 40, 20);
        connect(m_title, &QAbstractButton::clicked, this, [this] { getMoneyAndRemoveFromSubViews(); });
    } else {
        m_title->setTitle(task ? task->name.value_or(QString()) : QString());
        // The plain title lets mouse presses through, so a tap anywhere on an unclaimable tile
        // lands on the background button that the cell listens to.
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_title->setGeometry(0, 21, 130, 20);
    }
}

void KXNewManTaskView::getMoneyAndRemoveFromSubViews() {
    // Disabled until the reply arrives, so a second tap cannot send a second claim; a failed claim
    // re-enables it.
    m_title->setEnabled(false);
    // type_id is the tile's own tag, which the cell sets to the task kind after construction. It
    // stays 0 if nothing sets it.
    const QVariantMap parameters{{QStringLiteral("type_id"), m_tag}, {QStringLiteral("version"), 1}};
    // The guard lets a reply that arrives after the tile was deleted be ignored.
    QPointer<KXNewManTaskView> self(this);
    KXAPI::upTaskMoneyDataWithParams(
        parameters,
        [self](std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                self->m_title->setEnabled(true);
                return;
            }
            self->showClaimed();
        },
        this);
}

void KXNewManTaskView::showClaimed() {
    const int w = width();
    const int h = height();
    auto* badge = new QWidget(this);
    badge->setObjectName(QStringLiteral("claimBadge"));
    // For the 130×86 tile the badge starts at (55, 43). The animation shrinks it to 20×20 at (55,
    // −53), above the tile's top, while both it and the tile fade out.
    badge->setGeometry(w / 2 - 10, h / 2, kBadgeSize.width(), kBadgeSize.height());
    auto* amount = new QLabel(QStringLiteral("+%1").arg(m_task ? m_task->reward_num.value_or(0) : 0), badge);
    amount->setFont(Fonts::systemFont(11));
    amount->setAlignment(Qt::AlignCenter);
    amount->setGeometry(0, 0, 20, 15);
    amount->adjustSize();
    auto* coin = new ImageView(badge);
    coin->setImage(KXAppImage::named(QStringLiteral("renwu-jinbi")));
    coin->setGeometry(25, 0, 15, 15);
    badge->show();
    badge->raise();
    QPointer<KXNewManTaskView> self(this);
    ViewAnimation::animate(kFadeMs,
                           {ViewAnimation::alphaTo(badge, 0),
                            ViewAnimation::frameTo(badge, QRect(w / 2 - 10, -10 - h / 2, 20, 20)),
                            ViewAnimation::alphaTo(this, 0)},
                           [self, badge](bool) {
                               if (!self)
                                   return;
                               badge->deleteLater();
                               // Kind and delegate are read before hide and deleteLater. Because
                               // deleteLater defers the deletion, the delegate is called while the
                               // tile still exists but is hidden.
                               const int kind = self->m_tag;
                               KXNewManTaskDelegate* delegate = self->m_delegate;
                               self->hide();
                               self->deleteLater();
                               if (delegate)
                                   delegate->getMoneyAndRemoveWith(kind);
                           });
}

KXNewManTaskCell::KXNewManTaskCell(const QList<std::shared_ptr<KXTask>>& tasks, QWidget* parent)
    : TableViewCell(Style::Default, QString(), parent), m_taskData(tasks) {
    // An empty list yields a cell with no title, strip or divider. m_scroll stays null, which
    // tiles and layoutSubviews check.
    if (m_taskData.isEmpty())
        return;
    setSelectionStyle(SelectionStyle::None);
    m_titleLabel = new QLabel(KXLocalizedString("新手任务"), contentView());
    m_titleLabel->setFont(Fonts::systemFont(13));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.5296f, 0.5296f, 0.5296f));
    m_titleLabel->setPalette(palette);
    m_cutView = new QWidget(contentView());
    m_cutView->setAutoFillBackground(true);
    QPalette cut = m_cutView->palette();
    cut.setColor(QPalette::Window, QColor::fromRgbF(0.9176f, 0.9176f, 0.9176f));
    m_cutView->setPalette(cut);
    m_scroll = new ScrollView(contentView());
    m_scroll->setObjectName(QStringLiteral("taskScrollView"));
    m_scroll->setAlwaysBounceHorizontal(true);
    for (int i = 0; i < m_taskData.size(); ++i) {
        auto* tile = new KXNewManTaskView(m_taskData.at(i), m_scroll->contentView());
        tile->setObjectName(QStringLiteral("newManTask%1").arg(KXDailyTaskRules::kindOf(*m_taskData.at(i))));
        tile->setTag(int(KXDailyTaskRules::kindOf(*m_taskData.at(i))));
        tile->setDelegate(this);
        // Tile i sits at x = 140·i + 10; for example, the third tile (i = 2) sits at 290.
        tile->move(kTileStep * i + kTileLeft, 0);
        connect(tile->backgroundImageButton(), &QAbstractButton::clicked, this,
                [this, tile] { tapTheItemWith(tile); });
    }
    // Content width is 140·n + 10. For three tiles that is 430, leaving 10 points after the last
    // tile, which ends at 420.
    m_scroll->setContentSize(
        QSizeF(kTileStep * m_taskData.size() + kTileLeft, KXNewManTaskView::kTileSize.height()));
}

QList<KXNewManTaskView*> KXNewManTaskCell::tiles() const {
    // Only direct children of the content view are returned, so the tiles are found but not their
    // inner widgets. A claimed tile stays in the list until its deferred deletion runs.
    return m_scroll ? m_scroll->contentView()->findChildren<KXNewManTaskView*>(Qt::FindDirectChildrenOnly)
                    : QList<KXNewManTaskView*>{};
}

void KXNewManTaskCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!m_scroll)
        return;
    const int width = contentView()->width();
    m_titleLabel->setGeometry(10, 16, width - 20, 15);
    // The strip starts at y 46, below the 15-point title at y 16 and a 15-point gap, and is one
    // tile high.
    m_scroll->setGeometry(0, 16 + 15 + 15, width, KXNewManTaskView::kTileSize.height());
    // A 10-point grey divider runs along the cell's bottom edge.
    m_cutView->setGeometry(0, contentView()->height() - 10, width, 10);
}

void KXNewManTaskCell::tapTheItemWith(KXNewManTaskView* tile) {
    // A claimable tile is recognised by its title text, and its claim goes through the title
    // button instead.
    if (tile->titleButton()->titleForState(Button::Normal) == KXLocalizedString("领取"))
        return;
    if (KXNewManTaskCellDelegate* delegate = cellDelegate())
        delegate->didFinshNewManTask(tile->tag());
}

void KXNewManTaskCell::getMoneyAndRemoveWith(qint64 kind) {
    if (KXNewManTaskCellDelegate* delegate = cellDelegate())
        delegate->getMoneyWithItemNumber(kind);
}

KXNewManTaskCellDelegate* KXNewManTaskCell::cellDelegate() const {
    // Null when the delegate object is gone or does not implement KXNewManTaskCellDelegate; taps
    // and claims are then not reported.
    return dynamic_cast<KXNewManTaskCellDelegate*>(m_delegate.data());
}
