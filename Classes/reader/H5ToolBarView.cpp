/*
 * Builds the reader's bottom bar. A read-only rounded comment field with an icon sits on the left;
 * share, an optional gift button and like follow to its right, each a 32-pixel square placed from
 * the right edge. Taps are forwarded to a weakly held delegate that is looked up with dynamic_cast
 * on every tap, so a missing or non-conforming delegate makes taps do nothing. updateFavorCount is
 * the only place where the like button's title, image and enabled state change after construction.
 */
#include "reader/H5ToolBarView.h"

#include "core/Localization.h"
#include "ui/Fonts.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCenterButton.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// highlighted may be null; the button then has only its normal image.
KXCenterButton* toolBarButton(QWidget* parent, const char* name, const char* image, const char* highlighted,
                              const QString& title) {
    auto* button = new KXCenterButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setImage(KXAppImage::named(QLatin1String(image)));
    if (highlighted)
        button->setImage(KXAppImage::named(QLatin1String(highlighted)), Button::Highlighted);
    button->setTitle(title);
    button->setTitleColor(QColor(QStringLiteral("#999999")));
    button->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
    return button;
}

} // namespace

H5ToolBarView::H5ToolBarView(bool withGiftButton, QWidget* parent)
    : QWidget(parent), m_withGift(withGiftButton) {
    setObjectName(QStringLiteral("readerToolBar"));
    m_commentField = new QLineEdit(this);
    m_commentField->setObjectName(QStringLiteral("toolBarCommentField"));
    m_commentField->setPlaceholderText(KXLocalizedString("Comment"));
    // No focus and read-only: the field never edits text, and the event filter installed below
    // turns a release on it into the add-comment call.
    m_commentField->setFocusPolicy(Qt::NoFocus);
    m_commentField->setReadOnly(true);
    m_commentField->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
    // A left margin of 30 keeps the placeholder clear of the 18-pixel icon placed at x 9.
    m_commentField->setTextMargins(30, 0, 0, 0);
    m_commentField->setStyleSheet(
        QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid #D6D6D6; "
                       "border-radius: 16px; color: #A2A2A2; }"));
    m_commentField->installEventFilter(this);
    auto* icon = new QLabel(m_commentField);
    icon->setPixmap(QPixmap::fromImage(KXAppImage::named(QStringLiteral("H5_add_comment"))
                                           .scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    icon->setGeometry(9, 7, 18, 18);
    // The icon lets mouse events through, so a press on it still reaches the field and its event
    // filter.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_shareButton = toolBarButton(this, "toolBarShare", "H5_share", "H5_share_s", KXLocalizedString("Share"));
    m_giftButton = toolBarButton(this, "toolBarGift", "H5_gift", "H5_gift_s", KXLocalizedString("Gift"));
    m_likeButton = toolBarButton(this, "toolBarLike", "H5_favor", nullptr, KXLocalizedString("Like"));
    // The liked image stays as it is when the button is disabled.
    m_giftButton->setVisible(m_withGift);
    // Without gift, the button is detached, deleted later and its pointer nulled. The gift connect
    // and layoutParts both test for null.
    if (!m_withGift)
        m_giftButton->setParent(nullptr), m_giftButton->deleteLater(), m_giftButton = nullptr;

    connect(m_likeButton, &Button::clicked, this, [this]() {
        if (H5ToolBarViewDelegate* delegate = barDelegate())
            delegate->didTappedLikeButton();
    });
    connect(m_shareButton, &Button::clicked, this, [this]() {
        if (H5ToolBarViewDelegate* delegate = barDelegate())
            delegate->didTappedShareButton();
    });
    if (m_giftButton)
        connect(m_giftButton, &Button::clicked, this, [this]() {
            // A gift tap reaches only a delegate that reports respondsToGiftButton; the default
            // implementation reports false.
            H5ToolBarViewDelegate* delegate = barDelegate();
            if (delegate && delegate->respondsToGiftButton())
                delegate->didTappedGiftButton();
        });
    // Sets the initial size; the actual placement of the parts happens in resizeEvent.
    resize(375, kHeight);
}

H5ToolBarViewDelegate* H5ToolBarView::barDelegate() const {
    return dynamic_cast<H5ToolBarViewDelegate*>(m_delegate.data());
}

void H5ToolBarView::updateFavorCount(qint64 count, bool like) {
    m_likeButton->setTitle(QString::number(count));
    // Liked: image and colour are also set for the disabled state, because the button is disabled
    // right after and must still look liked.
    if (like) {
        const QImage liked = KXAppImage::named(QStringLiteral("H5_favor_s"));
        m_likeButton->setImage(liked);
        m_likeButton->setImage(liked, Button::Disabled);
        m_likeButton->setTitleColor(QColor(QStringLiteral("#FC816F")));
        m_likeButton->setTitleColor(QColor(QStringLiteral("#FC816F")), Button::Disabled);
        m_likeButton->setEnabled(false);
    } else {
        // Unliked: only the normal state is reset and the button is enabled again, so the
        // disabled-state values set earlier are not shown.
        m_likeButton->setImage(KXAppImage::named(QStringLiteral("H5_favor")));
        m_likeButton->setTitleColor(QColor(QStringLiteral("#999999")));
        m_likeButton->setEnabled(true);
    }
}

bool H5ToolBarView::eventFilter(QObject* watched, QEvent* event) {
    // The field never takes the keyboard: a tap opens the screen's comments instead.
    if (watched == m_commentField && event->type() == QEvent::MouseButtonRelease) {
        if (H5ToolBarViewDelegate* delegate = barDelegate())
            delegate->didTappedAddCommentButton();
        // Returning true consumes the release, so the line edit does no handling of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void H5ToolBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void H5ToolBarView::layoutParts() {
    // Centres the parts vertically: at the 45-pixel height, y = (45 - 32) / 2 = 6.
    const int y = (height() - kPartHeight) / 2;
    // Parts are placed from the right. At width 375: like at 323, gift at 261, share at 199, and a
    // comment field 157 wide. Without gift, share moves to 261 and the field grows to 219.
    int x = width() - 20 - kPartHeight;
    m_likeButton->setGeometry(x, y, kPartHeight, kPartHeight);
    if (m_giftButton) {
        x -= 30 + kPartHeight;
        m_giftButton->setGeometry(x, y, kPartHeight, kPartHeight);
    }
    x -= 30 + kPartHeight;
    m_shareButton->setGeometry(x, y, kPartHeight, kPartHeight);
    // The field ends 30 before share; max(0) keeps its width from going negative on very narrow
    // bars.
    m_commentField->setGeometry(12, y, std::max(0, x - 30 - 12), kPartHeight);
}

void H5ToolBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#FAFAFA")));
    painter.setPen(QColor(QStringLiteral("#EDEDED")));
    // Shrunk by one pixel so the right and bottom border lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
