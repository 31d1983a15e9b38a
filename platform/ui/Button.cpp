/*
 * Implements a button that shows an ImageView and a QLabel, placed by insets, from a per-state
 * table of images, titles and title colours. Every change that can alter the look (press, release,
 * enabling, font, check state, or a setter) runs refresh, which takes the entries for
 * currentState, recolours the label and lays out again. A state with no entry of its own falls
 * back to the Normal entry. The background, border and corner radius are painted by the button
 * itself, beneath its two children.
 */
#include "ui/Button.h"

#include "ui/ImageView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

Button::Button(Type type, QWidget* parent)
    : QAbstractButton(parent), m_type(type), m_imageView(new ImageView(this)),
      m_titleLabel(new QLabel(this)) {
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Inside a button a label would take the button's text role and draw in its colour, never the
    // title colour the button sets.
    m_titleLabel->setForegroundRole(QPalette::WindowText);
    m_imageView->setContentMode(ImageView::ContentMode::Center);
    connect(this, &QAbstractButton::pressed, this, &Button::refresh);
    connect(this, &QAbstractButton::released, this, &Button::refresh);
    refresh();
}

void Button::setImage(const QImage& image, int state) {
    if (image.isNull())
        m_images.remove(state);
    else
        m_images.insert(state, image);
    refresh();
}

QImage Button::imageForState(int state) const {
    // Only an exact state key matches: Highlighted | Selected (5) without its own entry uses
    // Normal, not Highlighted.
    return m_images.value(state, m_images.value(Normal));
}

void Button::setTitle(const QString& title, int state) {
    // Titles are never removed; an empty title stored for a state overrides Normal with nothing.
    m_titles.insert(state, title);
    refresh();
}

QString Button::titleForState(int state) const {
    return m_titles.value(state, m_titles.value(Normal));
}

void Button::setTitleColor(const QColor& color, int state) {
    m_titleColors.insert(state, color);
    refresh();
}

QColor Button::titleColorForState(int state) const {
    if (m_titleColors.contains(state))
        return m_titleColors.value(state);
    if (m_titleColors.contains(Normal))
        return m_titleColors.value(Normal);
    // With no colour for the state or for Normal, a System button uses the tint and a Custom one
    // white.
    return m_type == Type::System ? m_tint : QColor(Qt::white);
}

void Button::setTintColor(const QColor& color) {
    m_tint = color;
    refresh();
}

int Button::currentState() const {
    // Disabled wins outright: a disabled, checked button reports 2, not 6.
    if (!isEnabled())
        return Disabled;
    int state = Normal;
    // States combine as bits; pressed and checked gives 1 | 4 = 5.
    if (isDown())
        state |= Highlighted;
    if (isChecked())
        state |= Selected;
    return state;
}

void Button::setContentEdgeInsets(const QMarginsF& insets) {
    m_contentInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const QMarginsF& insets) {
    m_imageInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const QMarginsF& insets) {
    m_titleInsets = insets;
    setNeedsLayout();
}

void Button::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void Button::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void Button::setBorderWidth(double width) {
    m_borderWidth = width;
    update();
}

void Button::setBorderColor(const QColor& color) {
    m_borderColor = color;
    update();
}

QSizeF Button::titleSize() const {
    const QString title = currentTitle();
    if (title.isEmpty())
        return {};
    const QFontMetricsF metrics(m_titleLabel->font());
    // Rounded up so the integer geometry given to the label never falls short of the text's
    // advance.
    return QSizeF(std::ceil(metrics.horizontalAdvance(title)), std::ceil(metrics.height()));
}

QSizeF Button::sizeThatFits() const {
    const QSizeF image = currentImage().isNull() ? QSizeF(0, 0) : currentImage().deviceIndependentSize();
    const QSizeF title = titleSize();
    return QSizeF(image.width() + title.width() + m_contentInsets.left() + m_contentInsets.right(),
                  std::max(image.height(), title.height()) + m_contentInsets.top() +
                      m_contentInsets.bottom());
}

void Button::sizeToFit() {
    resize(sizeThatFits().toSize());
}

QSize Button::sizeHint() const {
    return sizeThatFits().toSize();
}

void Button::setNeedsLayout() {
    layoutSubviews();
}

void Button::layoutSubviews() {
    const QRectF content = QRectF(rect()).marginsRemoved(m_contentInsets);
    const QSizeF image = currentImage().isNull() ? QSizeF(0, 0) : currentImage().deviceIndependentSize();
    QSizeF title = titleSize();
    // The title's insets widen (negative) or narrow (positive) the room it gets beside the image: an
    // image-over-title button moves its title under the image with a negative left inset.
    const double titleRoom = content.width() - image.width() - m_titleInsets.left() - m_titleInsets.right();
    // Content 100 wide, image 24, title insets left −24 and right 0: room = 100 − 24 + 24 = 100,
    // so a 90-wide title keeps its width; with no insets the room is 76 and the title shrinks to
    // 76.
    title.setWidth(std::max(0.0, std::min(title.width(), titleRoom)));
    // Image and title are centred together: content 100 from x 0, image 24, title 60 give left =
    // 8, image at 8, title at 32.
    const double left = content.left() + (content.width() - image.width() - title.width()) / 2;
    // Insets (t 0, l −24, b 0, r 0) shift by (−12, 0).
    const auto shift = [](const QMarginsF& m) {
        return QPointF((m.left() - m.right()) / 2, (m.top() - m.bottom()) / 2);
    };
    const QRectF imageRect =
        QRectF(QPointF(left, content.top() + (content.height() - image.height()) / 2), image)
            .translated(shift(m_imageInsets));
    QRectF titleRect =
        QRectF(QPointF(left + image.width(), content.top() + (content.height() - title.height()) / 2), title)
            .translated(shift(m_titleInsets));
    // The phone draws a title past its button's edges; here the button clips it, so a title that fits
    // the button's width is moved back inside (a title under an image narrower than the insets assume).
    if (titleRect.width() <= width())
        titleRect.moveLeft(std::clamp(titleRect.left(), 0.0, width() - titleRect.width()));
    m_imageView->setGeometry(imageRect.toRect());
    m_titleLabel->setGeometry(titleRect.toRect());
}

void Button::refresh() {
    const int state = currentState();
    m_imageView->setImage(imageForState(state));
    m_titleLabel->setText(titleForState(state));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, titleColorForState(state));
    m_titleLabel->setPalette(palette);
    // The state may bring a different image or title, and so different sizes, so the layout is
    // redone.
    layoutSubviews();
    update();
}

void Button::paintEvent(QPaintEvent*) {
    // With a transparent background and no border there is nothing to paint, so no painter is
    // made.
    if (m_background.alpha() == 0 && m_borderWidth <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the border width so the stroke, centred on the path, stays inside the widget.
    const double inset = m_borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, m_background);
    if (m_borderWidth > 0)
        painter.strokePath(path, QPen(m_borderColor, m_borderWidth));
}

void Button::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    layoutSubviews();
}

void Button::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // A font change reaches the title label and so changes titleSize and the layout; enabling
    // moves currentState to or from Disabled.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        refresh();
}

void Button::checkStateSet() {
    refresh();
}

void Button::nextCheckState() {
    // Toggle first, then refresh, so currentState already sees the new check state.
    QAbstractButton::nextCheckState();
    refresh();
}
