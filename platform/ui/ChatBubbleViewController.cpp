/*
 * Builds a chat screen whose message list sits above a fixed-height input bar holding a text field
 * and a Send button. Both the button and Return pass the field's text to the subclass's
 * sendPressed. finishSendingMessage clears the field, rebuilds the bubbles and scrolls to the
 * bottom. reloadMessages deletes every bubble and avatar and builds them again from
 * numberOfMessages and messageTextAt, measuring wrapped text with font metrics and taking frames
 * from ChatBubbleLayout. Because wrapping depends on the list width, layout runs on each resize of
 * the root and rebuilds the bubbles each time.
 */
#include "ui/ChatBubbleViewController.h"

#include "ui/Button.h"
#include "ui/ChatBubbleLayout.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>

namespace {

// One size serves the field and the bubbles, so the text measured in reloadMessages matches what
// the labels draw.
constexpr double kFontSize = 15;
constexpr double kSendWidth = 64;
// For a 375-wide view, layout gives the field x=6, width 375-64-12=299 and height 44-12=32, and
// the button a 64x44 frame at x=311.
constexpr double kBarPadding = 6;

} // namespace

void ChatBubbleViewController::loadView() {
    // A view that reports its resizes, so the list and the bar follow the screen.
    auto* root = new LayoutView;
    // Starts at screen size so the first layout gives the list a non-zero width; with width 0,
    // reloadMessages would build no bubbles.
    root->resize(Screen::size());
    setView(root);
}

void ChatBubbleViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Null when view() is not a LayoutView; then no resize handler is installed and the geometry
    // comes only from the layout call below.
    auto* root = qobject_cast<LayoutView*>(view());
    m_list = new ScrollView(view());
    m_list->setObjectName(QStringLiteral("chatMessages"));
    m_list->setAlwaysBounceVertical(true);
    m_bar = new QWidget(view());
    m_bar->setObjectName(QStringLiteral("chatInputBar"));
    m_bar->setAutoFillBackground(true);
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xf4));
    m_bar->setPalette(palette);
    m_input = new QLineEdit(m_bar);
    m_input->setObjectName(QStringLiteral("chatInput"));
    m_input->setFont(Fonts::systemFont(kFontSize));
    m_send = new Button(Button::Type::System, m_bar);
    m_send->setObjectName(QStringLiteral("chatSend"));
    m_send->setTitle(QStringLiteral("Send"));
    connect(m_send, &Button::clicked, this, [this] { send(); });
    connect(m_input, &QLineEdit::returnPressed, this, [this] { send(); });
    // The handler reapplies the geometry and rebuilds the bubbles on each resize of the root.
    if (root)
        root->setLayoutHandler([this] { layout(); });
    layout();
    reloadMessages();
}

void ChatBubbleViewController::send() {
    // m_input is a QPointer, so it is null before viewDidLoad or once the field is destroyed;
    // sendPressed is then not called.
    if (m_input)
        sendPressed(m_input->text());
}

void ChatBubbleViewController::finishSendingMessage() {
    if (m_input)
        m_input->clear();
    // The reload comes first so contentSize already includes the new bubble when the bottom offset
    // is computed.
    reloadMessages();
    if (m_list) {
        // For content 900 high in a 600-high list, the offset is 300; content 400 high gives -200,
        // and the clamp to 0 keeps the offset at the top.
        const double bottom = m_list->contentSize().height() - m_list->height();
        m_list->setContentOffset(QPointF(0, std::max(0.0, bottom)), true);
    }
}

void ChatBubbleViewController::layout() {
    // Before viewDidLoad has created the widgets, a resize does nothing.
    if (!m_list || !m_bar)
        return;
    const QRect area = view()->rect();
    const int barHeight = int(kInputBarHeight);
    // The list takes all the height above the bar: a 667-high view gives a 623-high list, with the
    // bar at y=623.
    m_list->setGeometry(0, 0, area.width(), area.height() - barHeight);
    m_bar->setGeometry(0, area.height() - barHeight, area.width(), barHeight);
    m_input->setGeometry(int(kBarPadding), int(kBarPadding), int(area.width() - kSendWidth - 2 * kBarPadding),
                         int(barHeight - 2 * kBarPadding));
    m_send->setGeometry(int(area.width() - kSendWidth), 0, int(kSendWidth), barHeight);
    reloadMessages();
}

void ChatBubbleViewController::reloadMessages() {
    if (!m_list)
        return;
    // Each widget is deleted at once rather than left to its parent. A QPointer whose widget is
    // already gone yields null, and deleting null does nothing.
    for (const auto& bubble : m_bubbles)
        delete bubble.data();
    for (const auto& avatar : m_avatars)
        delete avatar.data();
    m_bubbles.clear();
    m_avatars.clear();
    const double width = m_list->width();
    // With no width yet, the list stays empty and its content size is left as it was.
    if (width <= 0)
        return;
    const QFont font = Fonts::systemFont(kFontSize);
    const QFontMetricsF metrics(font);
    const double wrap = ChatBubbleLayout::textWidth(width);
    QList<QSizeF> sizes;
    QStringList texts;
    for (int row = 0; row < numberOfMessages(); ++row) {
        const QString text = messageTextAt(row);
        texts << text;
        // The huge height means only the wrap width constrains the text; TextWrapAnywhere breaks a
        // word longer than the wrap width.
        sizes << metrics.boundingRect(QRectF(0, 0, wrap, 1e6), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
                     .size();
    }
    // texts.at(row) below relies on rowFrames returning no more frames than there are sizes.
    const QList<ChatBubbleLayout::RowFrame> rows = ChatBubbleLayout::rowFrames(sizes, width);
    // Fetched once, and the same image is given to every row's avatar.
    const QImage avatarImage = avatarImageForOutgoingMessage();
    for (int row = 0; row < rows.size(); ++row) {
        auto* bubble = new QLabel(texts.at(row), m_list->contentView());
        bubble->setObjectName(QStringLiteral("chatBubble"));
        bubble->setFont(font);
        bubble->setWordWrap(true);
        // Message text is shown literally and never read as rich text.
        bubble->setTextFormat(Qt::PlainText);
        // The margins use the same padding ChatBubbleLayout adds around the text, so the measured
        // text fits inside the bubble frame.
        bubble->setContentsMargins(int(ChatBubbleLayout::kPaddingX), int(ChatBubbleLayout::kPaddingY),
                                   int(ChatBubbleLayout::kPaddingX), int(ChatBubbleLayout::kPaddingY));
        bubble->setStyleSheet(QStringLiteral("QLabel{background:#fc6970;color:white;border-radius:10px;}"));
        // toAlignedRect rounds outward to whole pixels, so the bubble is never smaller than its
        // frame.
        bubble->setGeometry(rows.at(row).bubble.toAlignedRect());
        bubble->show();
        m_bubbles << bubble;
        auto* avatar = new ImageView(m_list->contentView());
        avatar->setObjectName(QStringLiteral("chatAvatar"));
        avatar->setImage(avatarImage);
        avatar->setGeometry(rows.at(row).avatar.toAlignedRect());
        avatar->show();
        m_avatars << avatar;
    }
    // The content height lets the list scroll, and lets finishSendingMessage compute the bottom
    // offset.
    m_list->setContentSize(QSizeF(width, ChatBubbleLayout::contentHeight(rows)));
}

// QPointer entries whose widgets were destroyed elsewhere are skipped.
QList<QLabel*> ChatBubbleViewController::bubbles() const {
    QList<QLabel*> list;
    for (const auto& bubble : m_bubbles)
        if (bubble)
            list << bubble.data();
    return list;
}

QList<ImageView*> ChatBubbleViewController::avatars() const {
    QList<ImageView*> list;
    for (const auto& avatar : m_avatars)
        if (avatar)
            list << avatar.data();
    return list;
}
