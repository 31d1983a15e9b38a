/*
 * Builds the empty-list row: a centred, wrapped grey title under an aspect-fit illustration, with
 * no selection highlight. The text comes from a fixed tag table, and the row height scales a
 * 320×420 design by the screen width.
 */
#include "uikit/KXEmptyTableViewCell.h"

#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXStyle.h"

#include <QLabel>

KXEmptyTableViewCell::KXEmptyTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_title(new QLabel(contentView())),
      m_girl(new ImageView(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, KXStyle::greyText());
    m_title->setPalette(palette);
    m_girl->setContentMode(ImageView::ContentMode::ScaleAspectFit);
}

// Tags 0–3 and 5–12 have messages. Every other tag returns an empty string, which setWhichTestTag
// reads as "keep the current text".
QString KXEmptyTableViewCell::messageForTag(int tag) {
    switch (tag) {
    case 0:
        return KXLocalizedString("关注点什么吧");
    case 1:
        return KXLocalizedString("Ta还没有收到评论,给点建议吧");
    case 2:
        return KXLocalizedString("作者还在构思Ta的第一篇大作");
    case 3:
        return KXLocalizedString("没有搜索到相关素材，试试其他关键词");
    case 5:
        return KXLocalizedString("你需要创建一个角色");
    case 6:
        return KXLocalizedString("空虚的收藏夹");
    case 7:
        return KXLocalizedString("连载集急迫的需要开始新的篇章");
    case 8:
        return KXLocalizedString("没有更多消息");
    case 9:
        return KXLocalizedString("暂时没有可换的商品");
    case 10:
        return KXLocalizedString("还没有兑换过商品哦，快去挣金币！");
    case 11:
        return KXLocalizedString("你还没关注任何用户");
    case 12:
        return KXLocalizedString("你还没有粉丝！快去创作，提升魅力值");
    default:
        return {};
    }
}

// The tag is stored even when it has no message, so whichTestTag may not match the text shown.
void KXEmptyTableViewCell::setWhichTestTag(int tag) {
    m_tag = tag;
    const QString message = messageForTag(tag);
    if (!message.isEmpty())
        m_title->setText(message);
}

// For example, a 375-point-wide screen gives 375 / 320 × 420 = 492.1875.
double KXEmptyTableViewCell::cellHeight() {
    return Screen::size().width() / kDesignWidth * kDesignHeight;
}

void KXEmptyTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // The title gets 44 points, 10 above the bottom. The picture fills the area above it with
    // 20-point insets, and its height stops at 0 for rows under 84 points.
    const int labelHeight = 44;
    m_girl->setGeometry(area.x() + 20, area.y() + 20, area.width() - 40,
                        std::max(0, area.height() - labelHeight - 40));
    m_title->setGeometry(area.x() + 10, area.bottom() - labelHeight - 10, area.width() - 20, labelHeight);
}
