#pragma once
// The arithmetic of a chat-bubble list: where each outgoing message's avatar and bubble go in a list
// of a given width, from the size its text takes when wrapped (ChatBubbleList lays out by it).
//
//   const double width = ChatBubbleLayout::textWidth(listWidth);          // wrap the texts to this
//   const auto rows = ChatBubbleLayout::rowFrames(textSizes, listWidth);  // one frame pair per text
//   list->setContentSize({listWidth, ChatBubbleLayout::contentHeight(rows)});
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace ChatBubbleLayout {

inline constexpr double kMargin = 10;     // list edge to avatar, avatar to bubble
inline constexpr double kAvatarSize = 34; // square, at the right (outgoing)
inline constexpr double kPaddingX = 12;   // text inside the bubble
inline constexpr double kPaddingY = 8;
inline constexpr double kRowSpacing = 12;      // between rows, and above the first
inline constexpr double kMaxBubbleShare = 0.7; // of the list's width

struct RowFrame {
    QRectF avatar;
    QRectF bubble;
};

// The widest a text may wrap to in a list this wide (never below one character's room).
double textWidth(double listWidth);
// The frames of the rows, top to bottom; the bubble sits left of the avatar, its top level with it,
// at least as high as the avatar.
QList<RowFrame> rowFrames(const QList<QSizeF>& textSizes, double listWidth);
// The height the rows need, with the spacing below the last.
double contentHeight(const QList<RowFrame>& rows);

} // namespace ChatBubbleLayout
