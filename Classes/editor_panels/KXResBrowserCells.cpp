/*
 * Builds the browser's tiles from child widgets of each cell's content view and lays those widgets
 * out again on every resize. The tiles fill nothing themselves: page data sets their pictures,
 * titles and badges through their accessors and showPicture. A resource tile resets its ground,
 * picture and badge in prepareForReuse, and the constructor calls it too for the first state. The
 * empty tile stores a retry function and shows its button only while one is set.
 */
#include "editor_panels/KXResBrowserCells.h"

#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>

namespace {
// The thin light-grey frame both tiles draw around themselves.
void paintResTileFrame(QWidget* cell, const QColor& colour) {
    QPainter painter(cell);
    QPen pen(colour);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The rect is inset by half the 0.5 pen width, so the whole stroke lies inside the widget
    // instead of being clipped at its edges.
    painter.drawRect(QRectF(cell->rect()).adjusted(0.25, 0.25, -0.25, -0.25));
}
// The resource tile's grey ground, applied again on each reuse.
const QColor resTileGround(0xf2, 0xf2, 0xf2);
} // namespace

namespace KXResCellFill {
void showPicture(ImageView* view, const QString& imageName, const QString& thumb) {
    // An app picture name wins over thumb, and the view's current load is cancelled before the
    // named picture is set.
    if (!imageName.isEmpty()) {
        view->cancelCurrentImageLoad();
        view->setImage(KXAppImage::named(imageName));
    } else if (thumb.startsWith(QLatin1String("http://")) || thumb.startsWith(QLatin1String("https://"))) {
        KXUtil::setImageView(view, thumb, QStringLiteral("resloading"));
    } else {
        view->cancelCurrentImageLoad();
        // An empty thumb or a relative path clears the picture rather than loading it relative to
        // the working directory.
        view->setImage(!thumb.isEmpty() && QFileInfo(thumb).isAbsolute() ? QImage(thumb) : QImage());
    }
}
} // namespace KXResCellFill

// ---- category tile ---------------------------------------------------------------------------------

KXResCategoryCell::KXResCategoryCell(QWidget* parent) : CollectionViewCell(parent) {
    m_bg = new QWidget(contentView());
    m_bg->setAutoFillBackground(true);
    QPalette ground = m_bg->palette();
    ground.setColor(QPalette::Window, Qt::white);
    m_bg->setPalette(ground);
    m_thumbnail = new ImageView(contentView());
    m_thumbnail->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_mask = new QWidget(contentView());
    m_mask->setAutoFillBackground(true);
    QPalette dim = m_mask->palette();
    dim.setColor(QPalette::Window, QColor(0, 0, 0, 128)); // alpha 0.5
    m_mask->setPalette(dim);
    m_title = new QLabel(contentView());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: rgba(255,255,255,204);")); // alpha 0.8
    QFont font = m_title->font();
    font.setPixelSize(11);
    m_title->setFont(font);
    // None of the four children takes mouse events, so presses pass through them to the widget
    // beneath.
    for (QWidget* w : {static_cast<QWidget*>(m_bg), static_cast<QWidget*>(m_thumbnail), m_mask,
                       static_cast<QWidget*>(m_title)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KXResCategoryCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const QRect r = contentView()->rect();
    m_bg->setGeometry(r);
    // The picture sits 4 points inside the tile on each side; a 60×60 tile gives a 52×52 picture
    // at (4, 4).
    m_thumbnail->setGeometry(r.adjusted(4, 4, -4, -4));
    // Mask and title share the bottom 18-point band. The mask was created first, so it is drawn
    // under the title.
    m_mask->setGeometry(0, r.height() - 18, r.width(), 18);
    m_title->setGeometry(0, r.height() - 18, r.width(), 18);
}

void KXResCategoryCell::paintEvent(QPaintEvent*) {
    paintResTileFrame(this, Qt::lightGray);
}

// ---- resource tile ---------------------------------------------------------------------------------

KXResCollectionViewCell::KXResCollectionViewCell(QWidget* parent) : CollectionViewCell(parent) {
    m_bg = new QWidget(contentView());
    m_bg->setAutoFillBackground(true);
    m_thumbnail = new ImageView(contentView());
    m_fresh = new QLabel(contentView());
    m_fresh->setObjectName(QStringLiteral("freshImageView"));
    m_fresh->setPixmap(QPixmap::fromImage(KXAppImage::named(QStringLiteral("DIY_N_TabNew"))));
    m_fresh->setScaledContents(true);
    for (QWidget* w : {m_bg, static_cast<QWidget*>(m_thumbnail), static_cast<QWidget*>(m_fresh)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A new tile starts in the same state a reused one gets: grey ground, no picture, hidden
    // badge.
    prepareForReuse();
}

void KXResCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    QPalette ground = m_bg->palette();
    ground.setColor(QPalette::Window, resTileGround);
    m_bg->setPalette(ground);
    m_thumbnail->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // The pending load is dropped before the picture is cleared, so the previous resource's
    // download cannot land here later.
    m_thumbnail->cancelCurrentImageLoad();
    m_thumbnail->setImage(QImage());
    m_fresh->hide();
}

void KXResCollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const QRect r = contentView()->rect();
    m_bg->setGeometry(r);
    m_thumbnail->setGeometry(r.adjusted(4, 4, -4, -4));
    // The badge's top on the picture's top, its right edge 2 points inside the tile.
    const QSize badge(24, 10);
    // This needs the picture's geometry set above first. For a 70-wide tile the badge is 24×10 at
    // x = 70 − 2 − 24 = 44, y = 4.
    m_fresh->setGeometry(r.width() - 2 - badge.width(), m_thumbnail->y(), badge.width(), badge.height());
}

void KXResCollectionViewCell::paintEvent(QPaintEvent*) {
    paintResTileFrame(this, QColor(0xdd, 0xdd, 0xdd));
}

// ---- empty page ------------------------------------------------------------------------------------

KXResEmptyCell::KXResEmptyCell(QWidget* parent) : CollectionViewCell(parent) {
    m_info = new QLabel(contentView());
    m_info->setObjectName(QStringLiteral("resEmptyInfo"));
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setWordWrap(true);
    m_retry = new Button(Button::Type::Custom, contentView());
    m_retry->setObjectName(QStringLiteral("resEmptyRetry"));
    m_retry->setTitle(KXLocalizedString("Reload"));
    m_retry->setTitleColor(Qt::darkGray);
    m_retry->hide();
    // The button calls whatever setState stored last, so a reused empty tile retries for the page
    // it now shows.
    connect(m_retry, &Button::clicked, this, [this] {
        if (m_retryBlock)
            m_retryBlock();
    });
}

void KXResEmptyCell::setState(const QString& text, std::function<void()> retry) {
    m_info->setText(text);
    m_retryBlock = std::move(retry);
    // With no retry function the button stays hidden, so a loading text shows alone.
    m_retry->setVisible(bool(m_retryBlock));
}

void KXResEmptyCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const QRect r = contentView()->rect();
    // The 30-high text ends just above the vertical centre and the 100×30 button starts 4 points
    // below it, both centred; a 300×400 tile puts the text at y 170 and the button at (100, 204).
    m_info->setGeometry(8, r.height() / 2 - 30, r.width() - 16, 30);
    m_retry->setGeometry(r.width() / 2 - 50, r.height() / 2 + 4, 100, 30);
}
