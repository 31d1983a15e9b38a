#pragma once
// The older topic page's pieces: the texts and frames of its scene (KXTopicDetailViewLayout, no widgets)
// and its header (KXTopicDetailViewHeader: banner, "#name#", view and work counts, follow button,
// introduction and the "Show Onepage" button). The page above them is KXTopicDetailViewController.
#include "store/JSDrawTopic.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

#include <QColor>
#include <QLabel>
#include <QRectF>
#include <QString>

namespace KXTopicDetailViewLayout {

inline constexpr double kMargin = 10;
inline constexpr double kBannerRatio = 0.4;
inline constexpr double kTitleHeight = 24;
inline constexpr QSizeF kFollowSize{60, 26};
inline constexpr double kCountHeight = 16;
inline constexpr double kCountWidth = 80;
inline constexpr double kMessageHeight = 36;
inline constexpr double kAddPageHeight = 36;
inline constexpr double kSegmentHeight = 41;
inline constexpr double kSegmentWidth = 60; // the bar's fixed text segments

// Where the scene's parts stand in a page of that size; the pager takes what the header leaves.
struct Frames {
    QRectF banner;
    QRectF title;
    QRectF follow;
    QRectF viewsIcon;
    QRectF viewsCount;
    QRectF imagesIcon;
    QRectF imagesCount;
    QRectF message;
    QRectF addPage;
    QRectF segments;   // the white strip of the bar
    QRectF segmentBar; // the bar's two segments, centred in the strip
    QRectF pager;
};
Frames frames(double width, double height);

// "#<name>#" ("##" without a name).
QString titleText(const JSDrawTopic& topic);
// A counter as the server sent it, 0 when missing.
QString countText(const JSInt& count);

// The follow button's look: followed (a non-zero `has_follow`) or the invitation to follow.
struct FollowLook {
    QString title;
    QColor color; // the title's and the border's
};
FollowLook followLook(const JSInt& hasFollow);

} // namespace KXTopicDetailViewLayout

class KXTopicDetailViewHeader : public QWidget {
    Q_OBJECT
  public:
    explicit KXTopicDetailViewHeader(QWidget* parent = nullptr);

    // The topic's banner, "#name#", counters and introduction (the follow button only its frame).
    void fill(const JSDrawTopic& topic);
    // The follow button in the look of that `has_follow`.
    void styleFollowButton(const JSInt& hasFollow);
    // Lays the parts out for a page of that size (the header spans the page's width).
    void layoutFor(double width, double height);

    ImageView* iconView() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* viewsCount() const { return m_views; }
    QLabel* imagesCount() const { return m_images; }
    Button* followBtn() const { return m_follow; }
    QLabel* messageLabel() const { return m_message; }
    Button* addPageBtn() const { return m_addPage; }

  private:
    ImageView* m_icon;
    QLabel* m_title;
    QLabel* m_viewsIcon;
    QLabel* m_views;
    QLabel* m_imagesIcon;
    QLabel* m_images;
    Button* m_follow;
    QLabel* m_message;
    Button* m_addPage;
};
