// The dialog forms of KXPopupView: input box, tip alert and comic form, and their keyboard
// handling.
#include "uikit/KXPopupView.h"

#include "core/Bundle.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXLinks.h"
#include "net/ImageDownloader.h"
#include "net/ImageLoad.h"
#include "store/JSComic.h"
#include "ui/Screen.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Every text field is 30 high, and each dialog button is 60 × 30, so the dialogs' heights follow
// from these numbers and the paddings.
constexpr double kFieldHeight = 30;
constexpr QSizeF kDialogButtonSize{60, 30};
constexpr const char* kCoverPlaceholder = "Loading";

// The cover's address: absolute http(s) addresses as they are, cloud keys on the users' file base.
QUrl coverURL(const QString& path) {
    // An empty path gives an empty URL, which the cover download skips, so the cover keeps its
    // placeholder.
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QUrl(path);
    // qiniuServer is a callable that may be unset. An unset one, or one that returns an empty
    // domain, gives an empty URL instead of a bare relative one. Otherwise the domain and the key
    // are joined as they are, with no slash added.
    const auto& base = KXLinks::server().qiniuServer;
    const QString domain = base ? base() : QString();
    if (domain.isEmpty())
        return {};
    return QUrl(domain + path);
}

QPixmap placeholderImage() {
    // Tries the png first and then the svg, and the first file found wins. When neither exists,
    // the pixmap is null and the cover shows only its cyan background.
    for (const char* ext : {"png", "svg"}) {
        const QString path =
            Bundle::pathForResource(QString::fromLatin1(kCoverPlaceholder), QString::fromLatin1(ext));
        if (!path.isEmpty())
            return QPixmap(path);
    }
    return {};
}

} // namespace

// Parents the button to m_buttonsView, so the panel must exist first. Confirming buttons go to
// sureTouch, which tells the delegate and leaves the popup up; the others go to cancelTouch, which
// hides it. The QPointer guard turns a click that arrives after the button is destroyed into
// nothing.
KXPlainButton* KXPopupView::makeDialogButton(const QString& title, const QColor& color, int tag,
                                             bool confirming) {
    auto* button = new KXPlainButton(title, m_buttonsView);
    button->setTitleFont(KXStyle::kLightFont, 15);
    button->setTitleColor(color);
    button->setTag(tag);
    QPointer<KXPlainButton> guard = button;
    if (confirming) {
        connect(button, &QAbstractButton::clicked, this, [this, guard]() {
            if (guard)
                sureTouch(guard);
        });
    } else {
        connect(button, &QAbstractButton::clicked, this, [this, guard]() {
            if (guard)
                cancelTouch(guard);
        });
    }
    return button;
}

// Installs the popup as the field's event filter, so that focus in and out drive the keyboard
// lift. Return only clears focus, and the resulting FocusOut then ends the editing.
QLineEdit* KXPopupView::makeTextField(const QRectF& frame) {
    auto* field = new QLineEdit(m_buttonsView);
    field->setClearButtonEnabled(true);
    field->setFrame(true);
    KXModalHost::setFrame(field, frame);
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, [this, field]() { textFieldShouldReturn(field); });
    return field;
}

// setupScreenWideBase must run first, because the layout reads width(). The margin and padding
// must be set before initializeInPutView reads them.
KXPopupView* KXPopupView::initWithInputTittle(const QString& tittle) {
    auto* popup = new KXPopupView;
    popup->setupScreenWideBase();
    popup->m_title = tittle;
    popup->m_margin = 15;
    popup->m_paddingY = 15;
    popup->initializeInPutView();
    return popup;
}

KXPopupView* KXPopupView::initWithTipTittle(const QString& tittle, const QString& message) {
    auto* popup = new KXPopupView;
    popup->setupScreenWideBase();
    popup->m_title = tittle;
    popup->m_message = message;
    popup->m_margin = 15;
    popup->m_paddingY = 15;
    popup->initializeTipAlertView();
    return popup;
}

// m_paddingX 50 is the width of the form's left caption column.
KXPopupView* KXPopupView::initWithComicInfo(const JSComic& comic) {
    auto* popup = new KXPopupView;
    popup->setupScreenWideBase();
    popup->m_margin = 20;
    popup->m_paddingY = 10;
    popup->m_paddingX = 50;
    popup->setUpAddComicShowView(comic);
    return popup;
}

// Worked example with no title: t = 0, the field sits at y 15 (x 7.5, width b − 15), l = 45, the
// buttons sit at y 60, and the panel is 45 + 30 + 30 = 105 high. OK is right-aligned 7.5 from the
// panel edge, and Cancel sits directly to its left, touching it.
void KXPopupView::initializeInPutView() {
    m_buttonsView = new KXPanelView(Qt::white, 10, this);
    const double b = width() - 2 * m_margin;
    double t = 0;
    if (!m_title.isEmpty())
        t = KXModalHost::frame(addCenteredTitle(m_title, 15, b, m_paddingY)).bottom();
    makeTextField(QRectF(m_margin / 2, t + m_paddingY, b - m_margin, kFieldHeight));
    const double l = t + m_paddingY + kFieldHeight;
    KXPlainButton* ok = makeDialogButton(KXLocalizedString("OK"), KXStyle::confirmColor(), kConfirmTag, true);
    const QRectF okFrame(b - m_margin / 2 - kDialogButtonSize.width(), l + m_paddingY,
                         kDialogButtonSize.width(), kDialogButtonSize.height());
    KXModalHost::setFrame(ok, okFrame);
    KXPlainButton* cancel =
        makeDialogButton(KXLocalizedString("CANCEL"), KXStyle::cancelColor(), kCancelTag, false);
    KXModalHost::setFrame(cancel, okFrame.translated(-kDialogButtonSize.width(), 0));
    finishPanel(b, l + kDialogButtonSize.height() + 2 * m_paddingY, 10, Qt::white);
}

// Follows the input box's layout, with a 20-high message line in place of the field. Worked
// example with only a message: c = 15 + 20 = 35, the buttons sit at y 50, and the panel is 35 + 30
// + 30 = 95 high.
void KXPopupView::initializeTipAlertView() {
    m_buttonsView = new KXPanelView(Qt::white, 10, this);
    const double b = width() - 2 * m_margin;
    double c = 0;
    if (!m_title.isEmpty())
        c = KXModalHost::frame(addCenteredTitle(m_title, 15, b, m_paddingY)).bottom();
    if (!m_message.isEmpty()) {
        QLabel* label = KXModalHost::makeLabel(m_buttonsView, m_message, KXStyle::kLightFont, 12, Qt::black);
        label->setAlignment(Qt::AlignCenter);
        KXModalHost::setFrame(label, QRectF(m_margin / 2, c + m_paddingY, b - m_margin, 20));
        c = c + m_paddingY + 20;
    }
    // Tag 200 lets the delegate tell the tip alert's OK apart from the input box's OK (100). Both
    // buttons are kept as m_sureBtn and m_cancelBtn.
    m_sureBtn = makeDialogButton(KXLocalizedString("OK"), KXStyle::confirmColor(), kTipConfirmTag, true);
    const QRectF okFrame(b - m_margin / 2 - kDialogButtonSize.width(), c + m_paddingY,
                         kDialogButtonSize.width(), kDialogButtonSize.height());
    KXModalHost::setFrame(m_sureBtn, okFrame);
    m_cancelBtn = makeDialogButton(KXLocalizedString("CANCEL"), KXStyle::cancelColor(), kCancelTag, false);
    KXModalHost::setFrame(m_cancelBtn, okFrame.translated(-kDialogButtonSize.width(), 0));
    finishPanel(b, c + kDialogButtonSize.height() + 2 * m_paddingY, 10, Qt::white);
}

// Two columns: captions from x 10, p − 20 wide, and values from x p. With margin 20, p = 50 and q
// = 10: the caption and the field both sit at y 20, v = 50, and the cover starts at y 60, a − 100
// wide and 1/1.6 of that high.
void KXPopupView::setUpAddComicShowView(const JSComic& comic) {
    m_buttonsView = new KXPanelView(Qt::white, 10, this);
    const double a = width() - 2 * m_margin;
    const double p = m_paddingX;
    const double q = m_paddingY;

    QLabel* caption =
        KXModalHost::makeLabel(m_buttonsView, KXLocalizedString("Title"), KXStyle::kLightFont, 15, Qt::black);
    KXModalHost::setFrame(caption, QRectF(10, 2 * q, p - 20, 30));
    double v = KXModalHost::frame(caption).bottom();

    QLineEdit* field = makeTextField(QRectF(p, 2 * q, a - 2 * p, kFieldHeight));
    // The field starts empty when the comic has no title.
    field->setText(comic.title.value_or(QString()));

    auto* cover = new QLabel(m_buttonsView);
    cover->setObjectName(QStringLiteral("comicCover"));
    cover->setAutoFillBackground(true);
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, Qt::cyan);
    cover->setPalette(palette);
    cover->setScaledContents(true);
    cover->setPixmap(placeholderImage());
    const double coverWidth = a - 2 * p;
    KXModalHost::setFrame(cover, QRectF(p, v + q, coverWidth, coverWidth / 1.6));
    const QUrl url = coverURL(comic.title_image.value_or(QString()));
    // The callback checks the QPointer because the label may be gone by the time the image
    // arrives. An error or a null image leaves the placeholder in place.
    if (url.isValid() && !url.isEmpty()) {
        QPointer<QLabel> target = cover;
        QPointer<ImageLoad> load = ImageDownloader::shared().download(
            url, ImageDownloader::NoOptions,
            [target](const QImage& image, std::optional<KXError> error, bool) {
                if (target && !error && !image.isNull())
                    target->setPixmap(QPixmap::fromImage(image));
            });
        if (load)
            ImageLoad::setCurrentLoad(cover, load);
    }
    // v becomes the cover's bottom edge, because the cover starts at v + q.
    v = v + q + KXModalHost::frame(cover).height();

    QLabel* tagCaption =
        KXModalHost::makeLabel(m_buttonsView, KXLocalizedString("Tag"), KXStyle::kLightFont, 15, Qt::black);
    KXModalHost::setFrame(tagCaption, QRectF(10, v + 3 * q, p - 20, 30));
    // On a fresh popup this label is always null, so it is made here with "Tag" as its first text.
    // Its width a − 120 starting at p ends at a − 70 when p = 50, which is exactly where the
    // Choose Tags button begins.
    if (!m_showTagLabel) {
        m_showTagLabel = KXModalHost::makeLabel(m_buttonsView, KXLocalizedString("Tag"), KXStyle::kLightFont,
                                                15, Qt::black);
        KXModalHost::setFrame(m_showTagLabel, QRectF(p, v + 3 * q, a - 120, 30));
    }
    auto* choose = new KXPlainButton(KXLocalizedString("Choose Tags"), m_buttonsView);
    choose->setTitleFont(KXStyle::kLightFont, 14);
    choose->setTitleColor(KXStyle::confirmColor());
    choose->setDisabledTitleColor(KXStyle::confirmColor());
    choose->setHighlightedTitleColor(Qt::gray);
    choose->setBorder(1, KXStyle::confirmColor());
    choose->setCornerRadius(3);
    KXModalHost::setFrame(choose, QRectF(a - 70, v + 3 * q, 60, 30));
    QPointer<KXPlainButton> chooseGuard = choose;
    // Choose Tags only asks the delegate; the popup stays open.
    connect(choose, &QAbstractButton::clicked, this, [this, chooseGuard]() {
        if (chooseGuard)
            onChooseTags(chooseGuard);
    });
    v = v + 30 + 3 * q;

    // The widths make the outer margins equal. With a = 300 and p = 50, w = 97.5, Cancel spans 40
    // to 137.5 and Publish spans 162.5 to 260, leaving 40 on each side.
    const double buttonWidth = (a + 20 - 2 * p - 25) / 2;
    KXPlainButton* cancel =
        makeDialogButton(KXLocalizedString("CANCEL"), KXStyle::cancelColor(), kCancelTag, false);
    cancel->setBorder(1, KXStyle::greyText());
    cancel->setCornerRadius(3);
    KXModalHost::setFrame(cancel, QRectF(p - 10, v + q, buttonWidth, 30));
    KXPlainButton* publish = makeDialogButton(KXLocalizedString("Publish"), Qt::white, kConfirmTag, true);
    publish->setBackgroundColor(KXStyle::confirmColor());
    publish->setBorder(1, KXStyle::confirmColor());
    publish->setCornerRadius(3);
    KXModalHost::setFrame(publish, QRectF(KXModalHost::frame(cancel).right() + 25, v + q, buttonWidth, 30));
    // The buttons run from v + q to v + q + 30, so the panel ends 2q (here 20) below them.
    finishPanel(a, v + 30 + 3 * q, 10, Qt::white);
}

// A button that is not a KXPlainButton reports tag 0. The popup is not hidden here; the delegate
// decides.
void KXPopupView::sureTouch(QAbstractButton* button) {
    KXLog("ok");
    auto* plain = qobject_cast<KXPlainButton*>(button);
    if (KXPopupViewProcotol* d = protocol())
        d->inputPopViewButtonClick(plain ? plain->tag() : 0);
}

// Every non-confirming dialog button closes the popup, whatever its tag.
void KXPopupView::cancelTouch(QAbstractButton* button) {
    (void)button;
    KXLog("cancel");
    hide();
}

void KXPopupView::onChooseTags(QAbstractButton* button) {
    if (KXPopupViewProcotol* d = protocol())
        d->showTagspopView(button);
}

// Moves up by 50 each direct child widget, windows excluded, whose frame centre lies at or below
// half the screen height, and records it. A non-empty record means the views are already lifted,
// so moving focus between fields does not lift them twice.
void KXPopupView::textFieldDidBeginEditing(QLineEdit* field) {
    (void)field;
    KXLog("begin");
    if (!m_lifted.isEmpty())
        return; // already lifted for this editing
    const double middle = Screen::size().height() / 2.0;
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view->isWindow())
            continue;
        if (KXModalHost::frame(view).center().y() >= middle) {
            KXModalHost::moveBy(view, 0, -kKeyboardLift);
            m_lifted.append(view);
        }
    }
}

// Clearing focus here can deliver a FocusOut that calls this method again.
void KXPopupView::textFieldDidEndEditing(QLineEdit* field) {
    KXLog("end");
    if (field && field->hasFocus())
        field->clearFocus();
    // Only what went up comes down, so the panel returns to its place.
    const QList<QPointer<QWidget>> lifted = m_lifted;
    // The list is emptied before anything moves, so a nested call finds nothing to put back and
    // each view comes down once. QPointer skips views destroyed meanwhile.
    m_lifted.clear();
    for (const QPointer<QWidget>& view : lifted) {
        if (view)
            KXModalHost::moveBy(view, 0, kKeyboardLift);
    }
}

// Dropping focus ends the editing through the FocusOut in eventFilter, which puts the lifted views
// back.
bool KXPopupView::textFieldShouldReturn(QLineEdit* field) {
    KXLog("return");
    if (field)
        field->clearFocus();
    return true;
}

// Only the fields from makeTextField are watched. The event is always passed on, so focus still
// changes as usual.
bool KXPopupView::eventFilter(QObject* watched, QEvent* event) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn)
            textFieldDidBeginEditing(field);
        else if (event->type() == QEvent::FocusOut)
            textFieldDidEndEditing(field);
    }
    return QWidget::eventFilter(watched, event);
}
