#include "publish_form/KXTagsPopupView.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/Window.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

QString KXTagsPopupView::defaultTagsText() {
    return QStringLiteral("category:original,category:cos,category:doujinshi,category:game,category:serial,"
                          "category:movie,category:star,category:school,category:adventure,category:joke,"
                          "category:daily,category:vintage,category:mood,category:otaku,category:love");
}

QStringList KXTagsPopupView::defaultTags() {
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
    prompt->move(145 - prompt->width() / 2, 20);
    const int headerHeight = prompt->height();
    for (int i = 0; i < m_defaultTags.size(); ++i) {
        auto* button = new Button(Button::Type::Custom, m_card);
        button->setTag(i + 1);
        button->setObjectName(m_defaultTags[i]);
        button->setTitle(KXUtil::getStringByCategoryTag(m_defaultTags[i]));
        button->setTitleColor(QColor("#999999"));
        button->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
        button->setGeometry(15 + (i % 3) * (75 + 18), headerHeight + 40 + (i / 3) * (30 + 15), 75, 30);
        connect(button, &Button::clicked, this, [this, i] { tapTag(i); });
        m_buttons.append(button);
        setButtonSelected(i, false);
    }
    m_cancel = new Button(Button::Type::Custom, this);
    m_cancel->setObjectName(QStringLiteral("tagsClose"));
    m_cancel->setTitle(QStringLiteral("✕"));
    m_cancel->setTitleColor(Qt::white);
    connect(m_cancel, &Button::clicked, this, [this] {
        hide();
        if (auto* d = delegate())
            d->tagsViewDidCancel();
    });

    // The pre-selection: the catch-all category is dropped, custom tags stay without a button.
    QStringList incoming =
        selectedTags.isEmpty() ? QStringList{m_defaultTags.value(0)} : selectedTags.split(QLatin1Char(','));
    const QString catchAll = KXLocalizedString("Manga");
    for (const QString& tag : incoming) {
        if (tag.isEmpty() || KXUtil::getCategoryNameBy(tag) == catchAll)
            continue;
        m_selectedTags.append(tag);
        const int index = int(m_defaultTags.indexOf(tag));
        if (index >= 0)
            setButtonSelected(index, true);
    }
    QWidget::hide();
}

KXTagsPopupViewDelegate* KXTagsPopupView::delegate() const {
    return dynamic_cast<KXTagsPopupViewDelegate*>(m_delegate.data());
}

bool KXTagsPopupView::isTagSelected(int index) const {
    return index >= 0 && index < m_buttons.size() && m_buttons[index]->isChecked();
}

void KXTagsPopupView::setButtonSelected(int index, bool selected) {
    Button* button = m_buttons.value(index);
    if (!button)
        return;
    button->setCheckable(true);
    button->setChecked(selected);
    button->setTitleColor(selected ? QColor("#FFFFFF") : QColor("#999999"));
    button->setStyleSheet(
        selected ? QStringLiteral("background: #fc6970; border-radius: 3px;")
                 : QStringLiteral("background: transparent; border: 1px solid #DBDBDB; border-radius: 3px;"));
}

void KXTagsPopupView::tapTag(int index) {
    if (index < 0 || index >= m_defaultTags.size())
        return;
    const QString tag = m_defaultTags[index];
    if (isTagSelected(index)) {
        if (m_selectedTags.size() == 1) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Enter a tag please."),
                                              QStringLiteral("KXTagsPopupViewUnlessOneTags"));
            setButtonSelected(index, true);
            return;
        }
        m_selectedTags.removeAll(tag);
        setButtonSelected(index, false);
    } else {
        if (m_selectedTags.size() >= kMaxCountOfTags) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Already too many tags."),
                                              QStringLiteral("KXTagsPopupViewTooManyTags"));
            setButtonSelected(index, false);
            return;
        }
        m_selectedTags.append(tag);
        setButtonSelected(index, true);
    }
    if (auto* d = delegate())
        d->tagsDidChange(m_selectedTags.join(QLatin1Char(',')));
}

void KXTagsPopupView::popup(QWidget* host) {
    if (!host)
        host = Window::keyWindow();
    if (host && parentWidget() != host)
        setParent(host);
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
    m_card->setGeometry((width() - 290) / 2, height() / 2 - 30 - 142, 290, 284);
    m_cancel->setGeometry(width() / 2 - 16, m_card->geometry().bottom() + 50 - 16, 33, 33);
}
