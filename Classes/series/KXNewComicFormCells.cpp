/*
 * Builds the new-series form's header row and its text rows. Each row places its children from
 * KXNewComicFormLayout on every layout pass, so a width change resizes them; the controller only
 * sets texts and images on the public label and image members.
 */
#include "series/KXNewComicFormCells.h"

#include "foundation/KXUtil.h"
#include "series/KXNewComicFormLayout.h"
#include "series/KXSeriesWidgets.h"
#include "ui/ImageView.h"

#include <QLabel>

KXNewComicTopView::KXNewComicTopView() : TableViewCell(Style::Default, kReuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    // White 12-point tip on a dark red whose alpha is 204 of 255, so the cover shows faintly
    // behind it.
    tip =
        KXSeriesLook::label(contentView(), QStringLiteral("tipBtn"), QStringLiteral("FFFFFF"), 12, "System");
    tip->setAlignment(Qt::AlignCenter);
    // Without auto-fill the label would not paint its palette's Window color.
    tip->setAutoFillBackground(true);
    QPalette palette = tip->palette();
    palette.setColor(QPalette::Window, QColor(0x78, 0x15, 0x15, 204));
    tip->setPalette(palette);
    background = new QWidget(contentView());
    background->setAutoFillBackground(true);
    QPalette grey = background->palette();
    grey.setColor(QPalette::Window, KXSeriesLook::hex(QStringLiteral("f2f2f2")));
    background->setPalette(grey);
    add = new ImageView(background);
    add->setImage(KXSeriesLook::appImage(QStringLiteral("NewComic_add")));
    icon = new ImageView(background);
    icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    icon->setImage(KXSeriesLook::appImage(QStringLiteral("NewComic_icon")));
    // Created last, so it is stacked above the add sign and the icon and hides them once it shows
    // an image.
    cover = new ImageView(background);
    cover->setObjectName(QStringLiteral("bkgIconView"));
    cover->setContentMode(ImageView::ContentMode::ScaleToFill);
}

void KXNewComicTopView::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const KXNewComicFormLayout::TopRow row = KXNewComicFormLayout::topRow(contentView()->width());
    tip->setGeometry(row.tip);
    background->setGeometry(row.background);
    add->setGeometry(row.add);
    icon->setGeometry(row.icon);
    // The cover fills the background in its own coordinates.
    cover->setGeometry(background->rect());
}

KXNewComicTextCell::KXNewComicTextCell(const QString& identifier, const QString& caption, bool boxed)
    : TableViewCell(Style::Default, identifier), m_boxed(boxed) {
    this->caption =
        KXSeriesLook::label(contentView(), QStringLiteral("caption"), QStringLiteral("999999"), 14, "System");
    this->caption->setText(caption);
    text = KXSeriesLook::label(contentView(), QStringLiteral("contentLabel"), QStringLiteral("222222"), 13,
                               "System");
    text->setWordWrap(true);
    // A boxed row starts its wrapped text at the top; the others center it vertically.
    text->setAlignment(Qt::AlignLeft | (boxed ? Qt::AlignTop : Qt::AlignVCenter));
}

void KXNewComicTextCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const KXNewComicFormLayout::TextRow row = KXNewComicFormLayout::textRow(contentView()->size(), m_boxed);
    caption->setGeometry(row.caption);
    text->setGeometry(row.text);
}

namespace KXNewComicFormText {

// E.g. two tags give their two category names two spaces apart; no tags give an empty string.
QString tagsText(const QStringList& tags) {
    QStringList names;
    for (const QString& tag : tags)
        names.append(KXUtil::getStringByCategoryTag(tag));
    return names.join(QStringLiteral("  "));
}

} // namespace KXNewComicFormText
