/*
 * Each press of a coloured button dims it through the pair of connections that setupEvents makes
 * and removeEvents drops. paintEvent draws everything inside one rounded path: the background
 * colour, then the stretched image, then an optional border stroke. The top-right indicator is an
 * ImageView child that is made on the first call and reused after that. setupEvents starts by
 * calling removeEvents, so calling it again still leaves exactly one connection for each signal.
 */
#include "editor_panels/KXUIButton.h"

#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"

#include <QPainter>
#include <QPainterPath>

KXUIButton::KXUIButton(QWidget* parent) : Button(Button::Type::Custom, parent) {
    // A tap leaves the text being edited where it is, as on the phone.
    setFocusPolicy(Qt::NoFocus);
}

void KXUIButton::setButtonColor(const QColor& colour) {
    m_buttonColor = colour;
    // m_buttonColor is the value buttonHighlight and buttonNormal test, so only buttons given a
    // colour here dim while pressed.
    setBackgroundColor(colour);
}

void KXUIButton::setBackgroundImageNamed(const QString& name) {
    setBackgroundImage(KXAppImage::named(name), name);
}

void KXUIButton::setBackgroundImage(const QImage& image, const QString& name) {
    m_backgroundImage = image;
    m_backgroundImageName = name;
    update();
}

void KXUIButton::setupEvents() {
    // Dropping the old pair first keeps repeated setups from connecting twice and dimming twice.
    removeEvents();
    m_downConnection = connect(this, &Button::pressed, this, &KXUIButton::buttonHighlight);
    m_upConnection = connect(this, &Button::clicked, this, &KXUIButton::buttonNormal);
}

void KXUIButton::removeEvents() {
    disconnect(m_downConnection);
    disconnect(m_upConnection);
    // Clearing the handles leaves only invalid connections, so a second removeEvents disconnects
    // nothing.
    m_downConnection = {};
    m_upConnection = {};
}

void KXUIButton::buttonHighlight() {
    // A default QColor is invalid, so image-only buttons such as the sheet's close button keep
    // their alpha.
    if (m_buttonColor.isValid())
        ViewAnimation::setAlpha(this, kPressedAlpha);
}

void KXUIButton::buttonNormal() {
    if (m_buttonColor.isValid())
        ViewAnimation::setAlpha(this, 1);
}

void KXUIButton::showBorder(int cornerRadius, std::optional<double> width) {
    setCornerRadius(cornerRadius);
    setBorderColor(QColor::fromRgbF(0.5, 0.5, 0.5, 0.2));
    // The width is cut to whole points, so 1.7 draws 1; nullopt gives 0, and paintEvent then skips
    // the stroke.
    setBorderWidth(width ? double(int(*width)) : 0);
}

void KXUIButton::showTopRightIndicator(const QString& imageName) {
    const QImage image = KXAppImage::named(imageName);
    m_indicatorName = imageName;
    // The existing indicator keeps the geometry it got when it was made, even if the new picture
    // has another size.
    if (m_indicator) {
        m_indicator->setImage(image);
        return;
    }
    m_indicator = new ImageView(this);
    m_indicator->setObjectName(QStringLiteral("layoutIndicator"));
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->setImage(image);
    // The position comes from the button's width at this moment, for example width 60 and a
    // 16-point image give x 40 and y 4.
    m_indicator->setGeometry(width() - image.width() - kIndicatorMargin, kIndicatorMargin, image.width(),
                             image.height());
    m_indicator->show();
}

void KXUIButton::hideTopRightIndicator() {
    // Deleting null does nothing, so hiding an indicator that is not there is harmless.
    delete m_indicator;
    m_indicator = nullptr;
    m_indicatorName.clear();
}

// The background image and m_buttonColor are kept, so a later setupEvents brings the dimming back.
void KXUIButton::reset() {
    m_data.clear();
    setBackgroundColor(Qt::transparent);
    removeEvents();
}

void KXUIButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the path in by half the border keeps the whole stroke inside the widget: a 2-point
    // border moves each edge in by 1.
    const double inset = borderWidth() / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, cornerRadius(), cornerRadius());
    painter.setClipPath(path);
    painter.fillPath(path, backgroundColor());
    // The image is stretched over the full rect, but the clip path rounds its corners.
    if (!m_backgroundImage.isNull())
        painter.drawImage(QRectF(rect()), m_backgroundImage);
    // Clipping is turned off before the stroke so the outer half of the line is not cut away.
    painter.setClipping(false);
    if (borderWidth() > 0)
        painter.strokePath(path, QPen(borderColor(), borderWidth()));
}
