/*
 * A default-style table row with one light 14-point label, laid out across the content view with a
 * 15-point inset at each side on every layout.
 */
#include "uikit/KXLabelTableViewCell.h"

#include "ui/Fonts.h"
#include "uikit/KXStyle.h"

#include <QLabel>

KXLabelTableViewCell::KXLabelTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_category(new QLabel(contentView())) {
    m_category->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
}

void KXLabelTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_category->setGeometry(contentView()->rect().adjusted(15, 0, -15, 0));
}
