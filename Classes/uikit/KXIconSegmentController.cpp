/*
 * Drives an icon tab row built on SubSegmentedControl. The constructor makes a bare control, and
 * updateSegmentWithTitles loads each icon and its "_s" selected variant, styles the control, and
 * wires its index changes back to sendActionForIndex. The base controller's overrides then reach
 * the row's widget, frame and selection through this class. The control is held by a QPointer, so
 * a control deleted elsewhere reads as null, and the frame, selection and type setters then do
 * nothing.
 */
#include "uikit/KXIconSegmentController.h"

#include "uikit/KXAppImage.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXStyle.h"
#include "uikit/SubSegmentedControl.h"

#include "ui/Fonts.h"

KXIconSegmentController::KXIconSegmentController(QObject* parent) : KXBaseSegmentController(parent) {
    m_segmentedControl = new SubSegmentedControl;
}

KXIconSegmentController::~KXIconSegmentController() {
    // The host's view owns the control once placed; an unplaced one is ours.
    if (m_segmentedControl && !m_segmentedControl->parent())
        delete m_segmentedControl.data();
}

SubSegmentedControl* KXIconSegmentController::segmentedControl() const {
    return m_segmentedControl;
}

KXPopupView* KXIconSegmentController::popView() const {
    return m_popView;
}

void KXIconSegmentController::setPopView(KXPopupView* view) {
    m_popView = view;
}

void KXIconSegmentController::setSegmentedControl(SubSegmentedControl* control) {
    m_segmentedControl = control;
}

void KXIconSegmentController::updateSegmentWithTitles(const std::optional<QStringList>& titles,
                                                      const std::optional<QStringList>& icons,
                                                      const std::optional<QVariantList>& info) {
    KXBaseSegmentController::updateSegmentWithTitles(titles, icons, info);

    QList<QImage> images;
    QList<QImage> selectedImages;
    int suffix = 0;
    // Empty names are not images: each one only raises suffix, the count later passed to
    // setSuffixCount. For example, icons {"a", "", "b", ""} give two images and a suffix of 2.
    for (const QString& name : icons.value_or(QStringList())) {
        if (name.isEmpty()) {
            ++suffix;
            continue;
        }
        images.append(KXAppImage::named(name));
        // A selected variant is kept only when one loads. If any icon lacks one, the two lists
        // would no longer line up by index, so the plain images then serve as the selected images
        // too.
        const QImage selected = KXAppImage::named(QStringLiteral("%1_s").arg(name));
        if (!selected.isNull())
            selectedImages.append(selected);
    }
    if (images.size() != selectedImages.size())
        selectedImages = images;

    // Reached only when the pointer is null, for example after the held control was deleted; a new
    // control is built from the images just loaded.
    if (!m_segmentedControl)
        m_segmentedControl = SubSegmentedControl::createWithSectionImages(images, selectedImages, suffix);

    SubSegmentedControl* control = m_segmentedControl;
    control->setEnabled(true);
    // Selected titles take the confirm colour and the others a mid grey, both in the light font at
    // kTitleFontSize.
    control->setTitleFormatter([](SubSegmentedControl*, const QString&, int, bool selected) {
        return SubSegmentedControl::TitleStyle{
            Fonts::font(QString::fromLatin1(KXStyle::kLightFont), kTitleFontSize),
            selected ? KXStyle::confirmColor()
                     : QColor::fromRgbF(126 / 255.0f, 126 / 255.0f, 126 / 255.0f, 1.0f)};
    });
    control->setSelectionIndicatorLocation(SubSegmentedGeometry::Down);
    control->setSelectionIndicatorColor(KXStyle::confirmColor());
    control->setSelectionIndicatorHeight(kIndicatorHeight);
    control->setBackgroundColor(QColor(QString::fromLatin1(kBackgroundColor)));
    control->setSegmentEdgeInset(kEdgeInset, kEdgeInset);
    // The control can outlive this controller, so the block holds a QPointer and drops index
    // changes once the controller is destroyed.
    QPointer<KXIconSegmentController> self(this);
    control->setIndexChangeBlock([self](int index) {
        if (self)
            self->sendActionForIndex(index);
    });
    control->setSuffixCount(suffix);
    control->setSectionTitles(titles.value_or(QStringList()));
    control->setSectionImages(images);
    control->setSectionSelectedImages(selectedImages);
    // The first tab starts selected, unless no icon loaded; then -1 leaves no tab selected.
    control->setSelectedSegmentIndex(images.isEmpty() ? -1 : 0);
    control->redraw();
}

QWidget* KXIconSegmentController::segmentControl() {
    return m_segmentedControl;
}

void KXIconSegmentController::updateSegmentFrame(const QRect& frame) {
    if (m_segmentedControl)
        m_segmentedControl->setGeometry(frame);
}

void KXIconSegmentController::selectIndex(qint64 index) {
    if (m_segmentedControl)
        m_segmentedControl->setSelectedSegmentIndex(int(index), false);
}

void KXIconSegmentController::setSegmentedControlType(qint64 type) {
    if (!m_segmentedControl)
        return;
    // Only the plain images type resets the indicator height, to kDefaultIndicatorHeight,
    // replacing the kIndicatorHeight set in updateSegmentWithTitles.
    if (type == 1) {
        m_segmentedControl->setType(SubSegmentedGeometry::ImagesWithTitles);
    } else {
        m_segmentedControl->setType(SubSegmentedGeometry::Images);
        m_segmentedControl->setSelectionIndicatorHeight(kDefaultIndicatorHeight);
    }
}
