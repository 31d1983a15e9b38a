/*
 * Builds the shared look of the series screens: the KXSeriesLook functions create styled labels,
 * buttons, images and the paged-list footer, and two widgets paint themselves. KXSeriesSegments
 * keeps the chosen index in m_selected. A click or selectIndex changes it and calls restyle, which
 * recolours both titles and schedules a repaint. paintEvent then draws the strip under the chosen
 * segment, using the geometry that resizeEvent set.
 */
#include "series/KXSeriesWidgets.h"

#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/RefreshControl.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace KXSeriesLook {

QColor hex(const QString& text) {
    // A missing '#' is added, so "999999" and "#999999" give the same colour; text Qt cannot parse
    // gives an invalid QColor.
    return QColor(text.startsWith(QLatin1Char('#')) ? text : QStringLiteral("#") + text);
}

QLabel* label(QWidget* parent, const QString& objectName, const QString& colour, double points,
              const char* family) {
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setFont(Fonts::font(QString::fromLatin1(family), points));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, hex(colour));
    l->setPalette(palette);
    return l;
}

Button* textButton(QWidget* parent, const QString& objectName, const QString& title, const QString& colour,
                   double points) {
    auto* b = new Button(Button::Type::Custom, parent);
    b->setObjectName(objectName);
    b->setTitle(title);
    b->setTitleColor(hex(colour));
    b->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), points));
    return b;
}

LoadMoreControl* pagedFooter(QObject* context, ScrollView* list, const KXListPaging& paging,
                             std::function<void()> loadNext) {
    auto* footer = new LoadMoreControl(list);
    // The connection belongs to context and ends when context is destroyed; paging is held by
    // reference and has to live at least as long as that connection.
    QObject::connect(footer, &LoadMoreControl::loadMoreRequested, context,
                     [footer, &paging, loadNext = std::move(loadNext)] {
                         // Once paging is at its end, a pull marks the footer and shows the toast
                         // instead of calling loadNext.
                         if (paging.isAll()) {
                             footer->setNoMoreData();
                             KXUtil::showTostWithMessage(KXLocalizedString("That's all."));
                             return;
                         }
                         loadNext();
                     });
    return footer;
}

Button* barButton(const QString& image, const QString& objectName) {
    auto* button = new Button(Button::Type::Custom);
    button->setObjectName(objectName);
    button->resize(32, 32);
    button->setImage(appImage(image));
    return button;
}

Button* popupButton(const QString& title, const QString& image, const QString& objectName) {
    auto* button = new Button(Button::Type::Custom);
    button->setObjectName(objectName);
    button->resize(70, 100);
    button->setImage(appImage(image));
    button->setTitle(title);
    button->setTitleColor(Qt::black);
    button->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
    return button;
}

void iconBeforeTitle(Button* button, const QImage& icon) {
    button->setImage(icon);
    button->setImageEdgeInsets(QMarginsF(-kIconOverhang, 0, 0, 0));
    button->setContentEdgeInsets(QMarginsF(kIconOverhang, 0, 0, 0));
}

QImage appImage(const QString& name) {
    return KXAppImage::named(name);
}

QImage circle(const QColor& colour, double diameter) {
    // The side is rounded to whole pixels and never drops below 1, so a diameter of 0.4 still
    // gives a 1 × 1 image.
    const int side = qMax(1, qRound(diameter));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, side, side));
    return image;
}

} // namespace KXSeriesLook

KXSeriesSegments::KXSeriesSegments(QWidget* parent) : QWidget(parent) {
    const QString titles[2] = {KXLocalizedString("Brief"), KXLocalizedString("Manga")};
    for (int i = 0; i < 2; ++i) {
        m_segments[i] = new Button(Button::Type::Custom, this);
        m_segments[i]->setObjectName(i == 0 ? QStringLiteral("briefSegment")
                                            : QStringLiteral("mangaSegment"));
        // Two spaces pad each side of the title; they count in titleSize and so widen the strip.
        m_segments[i]->setTitle(QStringLiteral("  %1  ").arg(titles[i]));
        connect(m_segments[i], &Button::clicked, this, [this, i] {
            // A tap on the segment already chosen neither restyles nor reports.
            if (i == m_selected)
                return;
            m_selected = i;
            restyle();
            emit valueChanged(i);
        });
    }
    // Styles the initial selection, index 0, before the first paint.
    restyle();
}

Button* KXSeriesSegments::segment(int index) const {
    // Any index other than 0 or 1 gives nullptr.
    return index >= 0 && index < 2 ? m_segments[index] : nullptr;
}

void KXSeriesSegments::selectIndex(int index) {
    if (index < 0 || index > 1 || index == m_selected)
        return;
    m_selected = index;
    restyle();
}

void KXSeriesSegments::restyle() {
    for (int i = 0; i < 2; ++i) {
        const bool chosen = i == m_selected;
        m_segments[i]->setTitleColor(
            KXSeriesLook::hex(chosen ? QStringLiteral("222222") : QStringLiteral("767676")));
        m_segments[i]->titleLabel()->setFont(
            Fonts::font(QStringLiteral("HelveticaNeue-Light"), chosen ? 15 : 14));
    }
    // Repaints so that paintEvent moves the strip to the new choice.
    update();
}

void KXSeriesSegments::resizeEvent(QResizeEvent*) {
    const int half = width() / 2;
    m_segments[0]->setGeometry(0, 0, half, height());
    // The right segment takes the odd pixel: a width of 101 gives 50 and 51.
    m_segments[1]->setGeometry(half, 0, width() - half, height());
}

void KXSeriesSegments::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect chosen = m_segments[m_selected]->geometry();
    // The strip spans the title's width, capped by the segment's width, less 4 at each end,
    // centred on the segment and set in the widget's bottom 4 pixels. Example: a 60-wide title in
    // a segment centred at x 50 gives a strip from 24 to 76.
    const double textWidth = qMin<double>(chosen.width(), m_segments[m_selected]->titleSize().width());
    painter.fillRect(QRectF(chosen.center().x() - textWidth / 2 + 4, height() - 4, textWidth - 8, 4),
                     KXSeriesLook::hex(QStringLiteral("fc6970")));
}

void KXSeriesCoverShade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    // The band is transparent down to 70 % of the height; from there the alpha rises to 0.101 by
    // 77 % and to 0.622 at the bottom edge.
    gradient.setColorAt(0.7, Qt::transparent);
    gradient.setColorAt(0.77, QColor::fromRgbF(0, 0, 0, 0.101));
    gradient.setColorAt(1.0, QColor::fromRgbF(0, 0, 0, 0.622));
    painter.fillRect(rect(), gradient);
}
