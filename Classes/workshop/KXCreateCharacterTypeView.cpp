/*
 * Shows a chooser split into two halves. Each half has a background image and a centred 160-px
 * button, and a tap on a button only posts a notification to the default centre. Layout is
 * computed in the constructor and again on every resize. The halves ignore the mouse and the view
 * accepts presses itself, so only the two buttons respond. dismissSpringView hides the view and
 * schedules its deletion.
 */
#include "workshop/KXCreateCharacterTypeView.h"

#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "workshop/KXWorkshopNotifications.h"
#include "workshop/WorkshopStyle.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace {

// Side of each centre button. Half of it, 80, is the radius of the fallback circle.
constexpr int kChooserCentreSide = 160;

// A centre picture that takes taps; without its picture it shows its title, so the choice stays
// possible when the app's image is missing.
KXPlainButton* chooserCentre(QWidget* parent, const QString& imageName, const QString& title,
                             const QString& objectName, const QColor& colour) {
    // Starts with no text. A title is set only when the image cannot be found.
    auto* button = new KXPlainButton(QString(), parent);
    button->setObjectName(objectName);
    const QImage image = KXAppImage::named(imageName);
    if (image.isNull()) {
        button->setText(title);
        button->setBackgroundColor(colour);
        button->setTitleColor(Qt::white);
        // Radius equal to half the side turns the fallback into a circle.
        button->setCornerRadius(kChooserCentreSide / 2.0);
    } else {
        auto* picture = new ImageView(button);
        // The picture ignores the mouse so the tap goes to the button beneath it.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        picture->setImage(image);
        picture->setGeometry(0, 0, kChooserCentreSide, kChooserCentreSide);
    }
    return button;
}

} // namespace

KXCreateCharacterTypeView::KXCreateCharacterTypeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("characterView"));
    setAutoFillBackground(true);
    m_top = new ImageView(this);
    m_top->setImage(KXAppImage::named(QStringLiteral("M_createType_top_bg")));
    m_top->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_bottom = new ImageView(this);
    m_bottom->setImage(KXAppImage::named(QStringLiteral("M_createType_bottom_bg")));
    m_bottom->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // Presses on the halves fall through to this view's mousePressEvent.
    for (ImageView* half : {m_top, m_bottom})
        half->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette p = palette();
    // This colour shows wherever neither half image covers the view.
    p.setColor(QPalette::Window, WorkshopStyle::separator());
    setPalette(p);
    m_beauty =
        chooserCentre(this, QStringLiteral("M_createType_top_center"), KXLocalizedString("Beauty characters"),
                      QStringLiteral("beautyCharacters"), WorkshopStyle::pink());
    m_cute = chooserCentre(this, QStringLiteral("M_createType_bottom_center"),
                           KXLocalizedString("Classic characters"), QStringLiteral("classicCharacters"),
                           WorkshopStyle::classicManBlue());
    connect(m_beauty, &QAbstractButton::clicked, this, [this] { jumpToBeauty(); });
    connect(m_cute, &QAbstractButton::clicked, this, [this] { jumpToCute(); });
    // The first layout uses the size at construction. resizeEvent redoes it once the real size is
    // known.
    makeContraints();
}

void KXCreateCharacterTypeView::jumpToBeauty() {
    NotificationCenter::defaultCenter().post(KXWorkshopNotification::JumpToBeautyCharacters);
}

void KXCreateCharacterTypeView::jumpToCute() {
    NotificationCenter::defaultCenter().post(KXWorkshopNotification::JumpToCharacters);
}

// deleteLater waits for the event loop, so this can be called from inside this view's own
// handlers.
void KXCreateCharacterTypeView::dismissSpringView() {
    hide();
    deleteLater();
}

// Accepting the press keeps it from reaching the parent widget.
void KXCreateCharacterTypeView::mousePressEvent(QMouseEvent* event) {
    // The halves take the touch and do nothing with it; only the centre pictures choose.
    event->accept();
}

void KXCreateCharacterTypeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    makeContraints();
}

// Example with height 801: the top half is 400 tall and the bottom half is 401 tall starting at y
// = 400. The QRect centres are y = 199 and y = 600, so the buttons land at y = 119 and y = 520.
void KXCreateCharacterTypeView::makeContraints() {
    const int half = height() / 2;
    m_top->setGeometry(0, 0, width(), half);
    m_bottom->setGeometry(0, half, width(), height() - half);
    const int side = kChooserCentreSide;
    m_beauty->setGeometry(m_top->geometry().center().x() - side / 2,
                          m_top->geometry().center().y() - side / 2, side, side);
    m_cute->setGeometry(m_bottom->geometry().center().x() - side / 2,
                        m_bottom->geometry().center().y() - side / 2, side, side);
}
