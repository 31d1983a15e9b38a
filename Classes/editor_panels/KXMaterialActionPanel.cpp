/*
 * Builds a white bottom panel of square function tiles, with an optional caption box, and forwards
 * tile taps, caption edits and its own hiding to a weakly held delegate. setItems rebuilds the
 * tiles and clears the caption. show() pins the panel to the bottom of its parent and listens for
 * keyboard notifications, which lift it above the keyboard, while hide() stops listening and
 * reports to the delegate. The m_settingText flag separates text set by code, which the delegate
 * never hears, from text the user types.
 */
#include "editor_panels/KXMaterialActionPanel.h"

#include "core/NotificationCenter.h"
#include "editor_panels/KXFunctionGenerater.h"
#include "editor_panels/KXMaterialPanelHeader.h"
#include "editor_panels/KXPanelGeometry.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "uikit/KXAppImage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/Localization.h"

namespace {

// A tile: its icon, fitted, above its caption, which stands centred on the tile's bottom edge. Both let
// touches through to the tile.
Button* makeTile(const KXMaterialActionItem& item, QWidget* parent) {
    auto* tile = new Button(Button::Type::Custom, parent);
    tile->setObjectName(QStringLiteral("function:") + item.itemInfo);
    auto* icon = new ImageView(tile);
    icon->setObjectName(QStringLiteral("tileIcon"));
    icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    icon->setImage(item.itemImage);
    // The icon and caption ignore the mouse, so a press anywhere on the tile reaches the Button
    // and fires clicked.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* caption = new QLabel(item.itemTitle, tile);
    caption->setObjectName(QStringLiteral("tileCaption"));
    caption->setFont(Fonts::systemFont(12));
    caption->setAlignment(Qt::AlignCenter);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.463f, 0.463f, 0.463f));
    caption->setPalette(palette);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tile;
}

void layoutTile(Button* tile) {
    // The children are found by the object names makeTile gave them; a tile lacking either one is
    // left as it is.
    auto* icon = tile->findChild<ImageView*>(QStringLiteral("tileIcon"), Qt::FindDirectChildrenOnly);
    auto* caption = tile->findChild<QLabel*>(QStringLiteral("tileCaption"), Qt::FindDirectChildrenOnly);
    if (!icon || !caption)
        return;
    const int captionHeight = QFontMetrics(caption->font()).height();
    caption->setGeometry(0, tile->height() - captionHeight, tile->width(), captionHeight);
    // The icon takes the height left above the caption, clamped at zero for a tile shorter than
    // one text line.
    icon->setGeometry(0, 0, tile->width(), std::max(0, tile->height() - captionHeight));
}

} // namespace

KXMaterialActionItem KXMaterialActionItem::itemWithFuntionData(const QVariantMap& function) {
    // Missing keys read as empty strings.
    return {KXAppImage::named(function.value(KXFunctionGenerater::kImageKey).toString()),
            function.value(KXFunctionGenerater::kFunctionNameKey).toString(),
            function.value(KXFunctionGenerater::kFunctionKey).toString()};
}

QString KXMaterialActionItem::description() const {
    return QStringLiteral("title=%1 info=%2 image=%3")
        .arg(itemTitle, itemInfo, itemImage.isNull() ? QStringLiteral("(null)") : QStringLiteral("image"));
}

KXMaterialActionPanel::KXMaterialActionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("materialActionPanel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_header = new KXMaterialPanelHeader(
        QString(), [this] { hide(); }, this);
    m_textView = new QPlainTextEdit(this);
    m_textView->setObjectName(QStringLiteral("captionBox"));
    m_textView->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgb(250,250,250); color: rgb(118,118,118);"
                       " border: 1px solid rgb(229,229,229); border-radius: 4px; padding: 8px; }"));
    // The filter lets eventFilter clear the default bubble text when the box takes focus.
    m_textView->installEventFilter(this);
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        if (const auto d = m_delegate.lock())
            d->materialActionPanelTextViewDidChange(this, m_textView->toPlainText());
    });
    m_grid = new QWidget(this);
    auto* swipe = new SwipeGestureRecognizer(this);
    swipe->setDirection(SwipeGestureRecognizer::Down);
    swipe->addTarget([this](GestureRecognizer*) { hide(); });
    // QWidget::hide is called directly, so building the panel does not tell the delegate it was
    // hidden.
    QWidget::hide();
}

KXMaterialActionPanel::~KXMaterialActionPanel() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXMaterialActionPanel::setItems(const QList<KXMaterialActionItem>& items, bool showTextView) {
    m_showTextView = showTextView;
    m_textView->setVisible(showTextView);
    m_settingText = true;
    m_textView->setPlainText(QString());
    m_settingText = false;
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_items = items;
    for (const KXMaterialActionItem& item : items) {
        Button* tile = makeTile(item, m_grid);
        // The handler captures its own copy of the item, so what it reports does not depend on
        // m_items.
        const KXMaterialActionItem tapped = item;
        connect(tile, &Button::clicked, this, [this, tapped] {
            if (const auto d = m_delegate.lock())
                d->materialActionPanelDidTapItem(this, tapped);
        });
        tile->show();
        m_tiles.append(tile);
    }
    layoutTiles();
}

void KXMaterialActionPanel::setTextViewContent(const QString& text) {
    m_settingText = true;
    m_textView->setPlainText(text);
    m_settingText = false;
}

void KXMaterialActionPanel::show() {
    // The guard keeps a second show() from adding the keyboard observers twice.
    if (m_shown)
        return;
    m_shown = true;
    placeInParent();
    QWidget::show();
    raise();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::kDidShow, [this](const Notification& n) {
        // The keyboard's height is read from its end frame in the notification's user info.
        onKeyboard(true, n.userInfo.value(Keyboard::kFrameEndKey).toRect().height());
    });
    center.addObserver(this, Keyboard::kWillHide, [this](const Notification&) { onKeyboard(false, 0); });
}

void KXMaterialActionPanel::hide() {
    m_shown = false;
    QWidget::hide();
    if (m_textView->hasFocus())
        m_textView->clearFocus();
    // Dropping the observers and the keyboard height here means a later show() starts from the
    // normal height.
    NotificationCenter::defaultCenter().removeObserver(this);
    m_keyboardHeight = 0;
    if (const auto d = m_delegate.lock())
        d->didHideMaterialActionPanel(this);
}

void KXMaterialActionPanel::onKeyboard(bool shown, double keyboardHeight) {
    m_keyboardHeight = shown ? keyboardHeight : 0;
    placeInParent();
}

void KXMaterialActionPanel::placeInParent() {
    QWidget* host = parentWidget();
    if (!host)
        return;
    const double w = host->width();
    // With a 300-point keyboard the panel is 446 high and its top sits 446 above the parent's
    // bottom; with no keyboard the height comes from the parent's width.
    const double h = m_keyboardHeight > 0 ? m_keyboardHeight + 146 : KXPanelGeometry::panelHeight(w);
    setGeometry(0, int(host->height() - h), int(w), int(h));
}

void KXMaterialActionPanel::resizeEvent(QResizeEvent*) {
    m_header->setGeometry(0, 0, width(), KXMaterialPanelHeader::kHeight);
    m_textView->setGeometry(8, KXMaterialPanelHeader::kHeight + 8, width() - 16, 90);
    // When the caption box is hidden, the grid moves up to the header's bottom; the box keeps its
    // geometry either way.
    const int top = m_showTextView ? KXMaterialPanelHeader::kHeight + 8 + 90 : KXMaterialPanelHeader::kHeight;
    m_grid->setGeometry(0, top, width(), std::max(0, height() - top));
    layoutTiles();
}

void KXMaterialActionPanel::layoutTiles() {
    const QSizeF tile(kTileSide, kTileSide);
    const QMarginsF insets = KXPanelGeometry::actionTileInsets(m_grid->size(), int(m_tiles.size()), tile);
    double x = insets.left();
    double y = insets.top();
    for (Button* button : m_tiles) {
        // A tile wraps when it would pass the right inset (with half a point of slack) and is not
        // first in its row, so a too-narrow grid still gets one tile per row. With 20-point insets
        // on a 375-wide grid, tiles sit at x 20, 115 and 210, and the fourth wraps because 305 +
        // 80 passes 355.5.
        if (x + tile.width() > m_grid->width() - insets.right() + 0.5 && x > insets.left()) {
            x = insets.left();
            y += tile.height() + 15;
        }
        button->setGeometry(QRectF(QPointF(x, y), tile).toRect());
        layoutTile(button);
        x += tile.width() + 15;
    }
}

bool KXMaterialActionPanel::eventFilter(QObject* watched, QEvent* event) {
    // A bubble's default text makes way when the caption is edited.
    if (watched == m_textView && event->type() == QEvent::FocusIn &&
        m_textView->toPlainText() == KXLocalizedString("KAMEHAMEHA!")) {
        // This clear is not inside m_settingText, so the delegate receives the empty caption.
        m_textView->setPlainText(QString());
    }
    return QWidget::eventFilter(watched, event);
}
