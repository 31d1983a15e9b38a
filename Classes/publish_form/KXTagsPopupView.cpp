/*
 * Builds the tag chooser: a translucent full-size layer holding a card with one checkable button
 * per default tag, and a close button below the card. The buttons' checked state answers
 * isTagSelected, while m_selectedTags is the list reported outward; tapTag keeps the two in step.
 * tapTag refuses taps that would empty the selection or pass kMaxCountOfTags, and reports each
 * accepted change to the delegate. popup reparents the layer onto a host and fills it. hide, and
 * the close button through it, notify the delegate.
 */
#include "publish_form/KXTagsPopupView.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/Window.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

namespace {
// A tag of the grid: the chooser decides whether it is selected (a tap may be refused), so a tap
// alone never toggles it.
class KXTagButton final : public Button {
  public:
    // Checkable so that isChecked can hold the selection state read by isTagSelected.
    explicit KXTagButton(QWidget* parent) : Button(Button::Type::Custom, parent) { setCheckable(true); }

  protected:
    // Left empty, so a click never flips the checked state by itself; only setButtonSelected
    // changes it, after tapTag's limits pass.
    void nextCheckState() override {}
};
} // namespace

QString KXTagsPopupView::defaultTagsText() {
    return QStringLiteral("category:original,category:cos,category:doujinshi,category:game,category:serial,"
                          "category:movie,category:star,category:school,category:adventure,category:joke,"
                          "category:daily,category:vintage,category:mood,category:otaku,category:love");
}

QStringList KXTagsPopupView::defaultTags() {
    // Gives the 15 entries in grid order.
    return defaultTagsText().split(QLatin1Char(','));
}

KXTagsPopupView::KXTagsPopupView(const QStringList& defaultTags, const QString& selectedTags, QWidget* parent)
    : QWidget(parent), m_defaultTags(defaultTags) {
    setObjectName(QStringLiteral("tagsPopupView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tagsPopupView { background: rgba(0,0,0,153); }"));
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("tagsCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(
        QStringLiteral("#tagsCard { background: rgba(255,255,255,242); border-radius: 5px; }"));
    auto* prompt = new QLabel(KXLocalizedString("Add Tags:"), m_card);
    prompt->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 17));
    prompt->setStyleSheet(QStringLiteral("color: #7e7e7e;"));
    prompt->adjustSize();
    // Centres the prompt on the middle of the 290-wide card that resizeEvent lays out.
    prompt->move(145 - prompt->width() / 2, 20);
    const int headerHeight = prompt->height();
    for (int i = 0; i < m_defaultTags.size(); ++i) {
        auto* button = new KXTagButton(m_card);
        button->setTag(i + 1);
        button->setObjectName(m_defaultTags[i]);
        button->setTitle(KXUtil::getStringByCategoryTag(m_defaultTags[i]));
        // Colours are set for the plain and the pressed state alike, so a pressed button keeps its
        // selected or unselected title colour.
        for (int pressed : {0, int(Button::Highlighted)}) {
            button->setTitleColor(QColor("#999999"), Button::Normal | pressed);
            button->setTitleColor(QColor("#FFFFFF"), Button::Selected | pressed);
        }
        button->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
        button->setCornerRadius(3);
        button->setBorderWidth(0.5);
        button->setBorderColor(QColor("#DBDBDB"));
        // Three columns 93 apart and rows 45 apart below the prompt. For example, index 4 lands in
        // column 1, row 1, at x 108 and y headerHeight + 85.
        button->setGeometry(15 + (i % 3) * (75 + 18), headerHeight + 40 + (i / 3) * (30 + 15), 75, 30);
        // The lambda captures the index, so tapTag always looks up the tag by its grid position.
        connect(button, &Button::clicked, this, [this, i] { tapTag(i); });
        m_buttons.append(button);
        // Every button starts unselected with a transparent background; the pre-selection below
        // checks some of them again.
        setButtonSelected(i, false);
    }
    m_cancel = new Button(Button::Type::Custom, this);
    m_cancel->setObjectName(QStringLiteral("tagsClose"));
    m_cancel->setImage(KXAppImage::named(QStringLiteral("C_Overview_Close")));
    m_cancel->setImage(KXAppImage::named(QStringLiteral("C_Overview_Close_s")), Button::Highlighted);
    m_cancel->sizeToFit();
    connect(m_cancel, &Button::clicked, this, [this] {
        hide();
        // hide() has already sent hiddenView, so a delegate gets hiddenView and then
        // tagsViewDidCancel.
        if (auto* d = delegate())
            d->tagsViewDidCancel();
    });

    // The pre-selection: the catch-all category is dropped, custom tags stay without a button.
    QStringList incoming =
        selectedTags.isEmpty() ? QStringList{m_defaultTags.value(0)} : selectedTags.split(QLatin1Char(','));
    // Tags whose category name equals the localised catch-all are dropped even when the caller
    // passed them. An empty entry is dropped too, including the empty value(0) that an empty
    // default list gives.
    const QString catchAll = KXLocalizedString("Manga");
    for (const QString& tag : incoming) {
        if (tag.isEmpty() || KXUtil::getCategoryNameBy(tag) == catchAll)
            continue;
        m_selectedTags.append(tag);
        // A tag that is not in the default list gets index -1. It stays in the selection and
        // counts toward the three-tag limit, but it has no button.
        const int index = int(m_defaultTags.indexOf(tag));
        if (index >= 0)
            setButtonSelected(index, true);
    }
    // The base hide is called, not this class's hide, so no hiddenView is sent while the view is
    // being built.
    QWidget::hide();
}

KXTagsPopupViewDelegate* KXTagsPopupView::delegate() const {
    // The delegate must be a QObject that implements the interface. Otherwise, or once that object
    // is destroyed, this returns null and nothing is reported.
    return dynamic_cast<KXTagsPopupViewDelegate*>(m_delegate.data());
}

bool KXTagsPopupView::isTagSelected(int index) const {
    return index >= 0 && index < m_buttons.size() && m_buttons[index]->isChecked();
}

void KXTagsPopupView::setButtonSelected(int index, bool selected) {
    // value() returns null for an index out of range, so a bad index does nothing.
    Button* button = m_buttons.value(index);
    if (!button)
        return;
    button->setChecked(selected);
    button->setBackgroundColor(selected ? QColor("#fc6970") : QColor(Qt::transparent));
}

void KXTagsPopupView::tapTag(int index) {
    if (index < 0 || index >= m_defaultTags.size())
        return;
    const QString tag = m_defaultTags[index];
    if (isTagSelected(index)) {
        // Deselecting the only selected tag is refused with a toast. The selection is left
        // unchanged and the delegate is not called.
        if (m_selectedTags.size() == 1) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Enter a tag please."),
                                              QStringLiteral("KXTagsPopupViewUnlessOneTags"));
            return;
        }
        // removeAll drops every copy of the tag, so a duplicate that came in with the
        // pre-selection goes as well.
        m_selectedTags.removeAll(tag);
        setButtonSelected(index, false);
    } else {
        // The count includes custom tags. With two custom tags already present, only one button
        // can still be chosen.
        if (m_selectedTags.size() >= kMaxCountOfTags) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Already too many tags."),
                                              QStringLiteral("KXTagsPopupViewTooManyTags"));
            return;
        }
        m_selectedTags.append(tag);
        setButtonSelected(index, true);
    }
    if (auto* d = delegate())
        d->tagsDidChange(m_selectedTags.join(QLatin1Char(',')));
}

void KXTagsPopupView::popup(QWidget* host) {
    // With no host given the key window is used. If that is null too, the layer stays under its
    // current parent.
    if (!host)
        host = Window::keyWindow();
    if (host && parentWidget() != host)
        setParent(host);
    // The layer covers its parent fully, so taps outside the card land on the dim background.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    QWidget::show();
    raise();
}

void KXTagsPopupView::hide() {
    QWidget::hide();
    if (auto* d = delegate())
        d->hiddenView();
}

void KXTagsPopupView::resizeEvent(QResizeEvent*) {
    // The 290x284 card is centred horizontally, with its middle 30 above the view's centre. At
    // height 667 it starts at y 161 and ends at 445.
    m_card->setGeometry((width() - 290) / 2, height() / 2 - 30 - 142, 290, 284);
    const QSize close = m_cancel->size();
    // The close button is centred 50 below the card's bottom edge: at y 495 in the 667 example.
    m_cancel->move((width() - close.width()) / 2, m_card->y() + m_card->height() + 50 - close.height() / 2);
}
