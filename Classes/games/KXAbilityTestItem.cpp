/*
 * Builds and draws one quiz option: a picture with a ring painted over it, a word-wrapped caption
 * under it and a selection mark beside the caption, all placed by KXAbilityTestLayout inside a
 * fixed square. configureViewWithImage sets the content, styles the caption on the change into
 * type 1, lays the parts out again and clears any highlight. A finished tap calls itemDidClick,
 * which switches the ring to the selected colour, paints a glow behind the picture and passes the
 * item to the owner if it implements KXTestItemDelegate. setTapsEnabled only switches the gesture,
 * so a direct itemDidClick call still selects while taps are off.
 */
#include "games/KXAbilityTestItem.h"

#include "games/KXAbilityTestLayout.h"
#include "ui/Fonts.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "uikit/KXStyle.h"

#include <QLabel>
#include <QPainter>
#include <QRadialGradient>

namespace {

// Ring colours for the resting and tapped states, then the glow colour; the widths are in points,
// and the glow reaches 10 points past the picture's edge.
const QColor kRingColor(QStringLiteral("#97fdf7"));
const QColor kSelectedRingColor(QStringLiteral("#fc6970"));
const QColor kGlowColor(QStringLiteral("#e851aa"));
constexpr double kRingWidth = 2;
constexpr double kGlowWidth = 10;

// The option picture: drawn whole (not clipped to its circle), with the ring over it.
class KXAbilityTestPicture : public ImageView {
  public:
    using ImageView::ImageView;
    // Read on each paint, so a new colour shows only after update(); the item swaps it between the
    // two ring colours.
    QColor ring = kRingColor;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ImageView::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ring, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width so that the 2-point stroke, which is centred on the ellipse
        // path, stays wholly inside the widget rather than being cut at its edges.
        const double inset = kRingWidth / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};

} // namespace

KXAbilityTestItem::KXAbilityTestItem(QWidget* parent)
    : QWidget(parent), m_picture(new KXAbilityTestPicture(this)), m_label(new QLabel(this)),
      m_indicator(new ImageView(this)), m_tap(new TapGestureRecognizer(this)) {
    // A fixed square, whatever the option's content; the screen only moves it.
    resize(int(KXAbilityTestLayout::kItemSide), int(KXAbilityTestLayout::kItemSide));
    m_picture->setObjectName(QStringLiteral("optionPicture"));
    m_picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_label->setObjectName(QStringLiteral("optionText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_indicator->setObjectName(QStringLiteral("optionMark"));
    // Only a recognizer reaching Ended selects the option; other states are ignored.
    m_tap->addTarget([this](GestureRecognizer* recognizer) {
        if (recognizer->state() == GestureRecognizer::State::Ended)
            itemDidClick();
    });
}

ImageView* KXAbilityTestItem::imageView() const {
    return m_picture;
}

void KXAbilityTestItem::configureViewWithImage(const QImage& image, const QString& text, qint64 type) {
    m_picture->setImage(image);
    m_label->setText(text);
    // Styling runs only on the change into type 1, so repeated configures with type 1 don't apply
    // the font and palette again, and other types leave the caption's current style.
    if (type == 1 && m_type != 1)
        configureSubviews(type);
    updateViewsFrame(type);
    m_type = type;
}

void KXAbilityTestItem::configureSubviews(qint64) {
    m_label->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
}

void KXAbilityTestItem::updateViewsFrame(qint64) {
    m_picture->setGeometry(KXAbilityTestLayout::pictureFrame().toRect());
    // The text sized to fit the item's width (a long option takes a second line).
    const QRect bounds =
        m_label->fontMetrics().boundingRect(QRect(0, 0, int(KXAbilityTestLayout::kItemSide), 200),
                                            Qt::AlignCenter | Qt::TextWordWrap, m_label->text());
    // Measured within the item's 140-point width and up to 200 high, then given 2 points more
    // width than measured.
    const QRectF text = KXAbilityTestLayout::textFrame(QSizeF(bounds.width() + 2, bounds.height()));
    m_label->setGeometry(text.toRect());
    m_indicator->setGeometry(KXAbilityTestLayout::indicatorFrame(text).toRect());
    // Every configure clears the highlight, so an option carried over from the last question
    // starts unselected.
    m_highlighted = false;
    static_cast<KXAbilityTestPicture*>(m_picture)->ring = kRingColor;
    m_picture->update();
    update();
}

void KXAbilityTestItem::itemDidClick() {
    m_highlighted = true;
    static_cast<KXAbilityTestPicture*>(m_picture)->ring = kSelectedRingColor;
    m_picture->update();
    update();
    // The cast yields null when the owner is gone (the QPointer then reads null) or doesn't
    // implement the delegate; the tap then only highlights.
    if (auto* owner = dynamic_cast<KXTestItemDelegate*>(m_owner.data()))
        owner->itemDidClick(this);
}

void KXAbilityTestItem::setTapsEnabled(bool enabled) {
    m_tap->setEnabled(enabled);
}

// Draws nothing unless highlighted; the picture child paints over the glow's centre.
void KXAbilityTestItem::paintEvent(QPaintEvent*) {
    if (!m_highlighted)
        return;
    // The glow round the picture's circle.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = KXAbilityTestLayout::pictureFrame();
    const double radius = picture.width() / 2 + kGlowWidth;
    QRadialGradient glow(picture.center(), radius);
    QColor inner = kGlowColor;
    inner.setAlphaF(0.9);
    QColor outer = kGlowColor;
    outer.setAlphaF(0);
    // With a 90-point picture the radius is 45 + 10 = 55, so the glow begins at 45/55 ≈ 0.82 at
    // 0.9 opacity and fades to nothing at the outer edge; inside that stop the first colour fills,
    // hidden under the picture.
    glow.setColorAt((picture.width() / 2) / radius, inner);
    glow.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(picture.center(), radius, radius);
}
