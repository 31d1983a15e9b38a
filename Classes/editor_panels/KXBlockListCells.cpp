/*
 * Builds the block table's rows lazily: each row creates its holder and widgets on its first
 * update call, and later calls only refresh content, so a reused row keeps its widgets. Button
 * taps and edits reach the delegate through delegateAs, which yields null when no delegate is set
 * or it lacks that row's interface, and then nothing is reported. The text and link rows show a
 * placeholder when a field is left empty, clear it on focus, and apply the word filter to what is
 * shown.
 */
#include "editor_panels/KXBlockListCells.h"

#include "core/Localization.h"
#include "editor_panels/KXColorHex.h"
#include "editor_panels/KXResBrowseGeometry.h"
#include "editor_panels/KXUIButton.h"
#include "services/WordFilter.h"
#include "store/JSServerBases.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace {
// Gap above each row's holder; the holder's height is the cell height minus this, and each row
// lays out from that reduced height.
constexpr int blockHolderTop = 4;

// The leading space parts the trimmed localized title from the image; alpha sets only the button's
// background.
KXUIButton* makeBlockButton(QWidget* parent, const QString& image, const char* title, double alpha) {
    auto* button = new KXUIButton(parent);
    button->setImage(KXAppImage::named(image));
    button->setTitle(QStringLiteral(" ") + KXLocalizedString(title).trimmed());
    button->setTitleColor(Qt::white);
    button->setButtonColor(QColor::fromRgbF(0, 0, 0, float(alpha)));
    return button;
}

// Shared by the text and link fields so typed text uses one light font, in black.
void styleBlockField(QWidget* field) {
    field->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
}
} // namespace

// ---- shared --------------------------------------------------------------------------------------------

KXBlockListBaseCell::KXBlockListBaseCell(const QString& reuseIdentifier, const QSize& size,
                                         quint64 blockIndex)
    : TableViewCell(Style::Default, reuseIdentifier), m_blockIndex(blockIndex), m_cellSize(size) {
    // The size is also kept in m_cellSize, since rows lay out their children from cellSize rather
    // than from the current geometry.
    resize(size);
    setSelectionStyle(SelectionStyle::None);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// The style sheet selects by object name, so an unnamed view is given one first;
// WA_StyledBackground makes a plain QWidget paint the border, which is m_insetWidth thick.
void KXBlockListBaseCell::showBorder(QWidget* view, int radius) const {
    view->setAttribute(Qt::WA_StyledBackground);
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("blockFramed"));
    view->setStyleSheet(QStringLiteral("#%1 { border: %2px solid rgba(0,0,0,128); border-radius: %3px; }")
                            .arg(view->objectName())
                            .arg(m_insetWidth)
                            .arg(radius));
}

void KXBlockListBaseCell::makeHolder(bool framed) {
    // A second call keeps the first holder, which lets the update methods test holder() to learn
    // whether their widgets exist yet.
    if (m_holder)
        return;
    m_holder = new QWidget(contentView());
    m_holder->setObjectName(QStringLiteral("blockHolder"));
    // A 300 × 200 cell gives a holder at (0, 4) sized 300 × 196.
    m_holder->setGeometry(0, blockHolderTop, m_cellSize.width(), m_cellSize.height() - blockHolderTop);
    if (framed)
        showBorder(m_holder, 5);
    m_holder->show();
}

// ---- strip row ---------------------------------------------------------------------------------------

KXBlockListCell::KXBlockListCell(const QString& imagePath, quint64 blockIndex, const QString& reuseIdentifier,
                                 const QSize& size)
    : KXBlockListBaseCell(reuseIdentifier, size, blockIndex) {
    updateWithImagePath(imagePath, blockIndex);
}

void KXBlockListCell::updateWithImagePath(const QString& imagePath, quint64 blockIndex) {
    m_blockIndex = blockIndex;
    m_imagePath = imagePath;
    // Widgets are built only on the first call; a reused row skips straight to the refresh below.
    if (!holder()) {
        makeHolder(true);
        const int w = cellSize().width();
        const int h = cellSize().height() - blockHolderTop;
        m_bgImage = new ImageView(holder());
        m_bgImage->setGeometry(0, 0, w, h);
        m_indexLabel = new QLabel(holder());
        m_indexLabel->setObjectName(QStringLiteral("indexLabel"));
        m_indexLabel->setGeometry(0, 0, w, 30);
        m_indexLabel->setAlignment(Qt::AlignCenter);
        m_indexLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
        m_indexLabel->setStyleSheet(
            QStringLiteral("#indexLabel { color: white; background: rgba(0,0,0,230); "
                           "border: 1px solid rgba(0,0,0,128); border-radius: 2px; }"));
        // Integer division: a width of 320 gives three 106-wide buttons at x = 0, 106 and 212,
        // leaving 2 pixels on the right, all in the bottom 50 of the holder.
        const int third = w / 3;
        m_left = makeBlockButton(holder(), QStringLiteral("bianjigezi"), "EDIT", 0.9);
        m_middle = makeBlockButton(holder(), QStringLiteral("fuzhigezi"), "COPY", 0.9);
        m_right = makeBlockButton(holder(), QStringLiteral("shanchugezi"), "DEL", 0.9);
        const QList<KXUIButton*> row{m_left, m_middle, m_right};
        for (int i = 0; i < row.size(); ++i) {
            row.at(i)->setObjectName(QStringList{"blockEdit", "blockCopy", "blockDelete"}.at(i));
            row.at(i)->setGeometry(i * third, h - 50, third, 50);
        }
        // The lambdas read m_blockIndex when tapped, so updateIndexTitle or a later update
        // redirects them without reconnecting.
        connect(m_left, &Button::clicked, this, [this] {
            if (auto* d = delegateAs<KXBlockListCellDelegate>())
                d->onBlockEdit(m_blockIndex);
        });
        connect(m_middle, &Button::clicked, this, [this] {
            if (auto* d = delegateAs<KXBlockListCellDelegate>())
                d->onBlockInsert(m_blockIndex, this);
        });
        connect(m_right, &Button::clicked, this, [this] {
            if (auto* d = delegateAs<KXBlockListCellDelegate>())
                d->onBlockRemove(m_blockIndex, this);
        });
    }
    // Runs on every call, so a new image path replaces the picture even on a reused row.
    loadThumbnail();
    updateIndexTitle(blockIndex);
}

void KXBlockListCell::loadThumbnail() {
    // Cancelling and blanking first stops an earlier load from landing in this row, and leaves the
    // picture blank for an empty path.
    m_bgImage->cancelCurrentImageLoad();
    m_bgImage->setImage(QImage());
    if (m_imagePath.isEmpty())
        return;
    // A path naming an existing file loads from disk; anything else is treated as a remote name,
    // and only its last path part is appended to the server's titles folder.
    if (QFileInfo(m_imagePath).isFile()) {
        m_bgImage->setImage(QImage(m_imagePath));
        return;
    }
    const QString url = QStringLiteral("%1%2/%3").arg(
        JSServerBases::qiniuServer(), QStringLiteral("app/comics/titles"), QFileInfo(m_imagePath).fileName());
    // A failed download leaves the picture empty; a reused row drops the earlier load.
    m_bgImage->setImageWithURL(QUrl(url));
}

// The label is null-checked because it exists only once the first update has built the widgets.
void KXBlockListCell::updateIndexTitle(quint64 blockIndex) {
    m_blockIndex = blockIndex;
    if (m_indexLabel)
        m_indexLabel->setText(KXBlockListGeometry::caption(blockIndex));
}

// Resets the path and the index to 0 and blanks the picture; the widgets stay for the next
// updateWithImagePath.
void KXBlockListCell::prepareForReuse() {
    KXBlockListBaseCell::prepareForReuse();
    m_imagePath.clear();
    if (m_bgImage) {
        m_bgImage->cancelCurrentImageLoad();
        m_bgImage->setImage(QImage());
    }
    m_blockIndex = 0;
}

// ---- text row ----------------------------------------------------------------------------------------

void KXBlockTextView::keyPressEvent(QKeyEvent* event) {
    // Return and keypad Enter both end editing through returnPressed instead of inserting a line
    // break.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void KXBlockTextView::insertFromMimeData(const QMimeData* source) {
    // Pasted or dropped text that contains a newline is refused whole and ends the editing; text
    // without one goes to the default insert.
    if (source && source->text().contains(QLatin1Char('\n'))) {
        emit returnPressed();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

KXBlockListTextCell::KXBlockListTextCell(const QString& text, quint64 blockIndex,
                                         const QString& reuseIdentifier, const QSize& size)
    : KXBlockListBaseCell(reuseIdentifier, size, blockIndex) {
    update(text, blockIndex);
}

QString KXBlockListTextCell::placeholder() {
    return KXLocalizedString("Please type your inserts here!");
}

void KXBlockListTextCell::update(const QString& text, quint64 blockIndex) {
    m_blockIndex = blockIndex;
    if (!holder()) {
        makeHolder(true);
        const int w = cellSize().width();
        const int h = cellSize().height() - blockHolderTop;
        m_textView = new KXBlockTextView(holder());
        m_textView->setObjectName(QStringLiteral("blockText"));
        // Inset 8 on each side; a 200-high cell gives a 134-high editor ending at holder y 142, 8
        // pixels above the delete button at holder height − 46.
        m_textView->setGeometry(8, 8, w - 16, cellSize().height() - 66);
        styleBlockField(m_textView);
        m_textView->setAcceptRichText(false);
        // The row filters its own editor's focus events for the placeholder handling in
        // eventFilter.
        m_textView->installEventFilter(this);
        // Clearing focus raises FocusOut, so a Return runs the placeholder and word filter step in
        // eventFilter.
        connect(m_textView, &KXBlockTextView::returnPressed, m_textView,
                [this] { m_textView->clearFocus(); });
        connect(m_textView, &QTextEdit::textChanged, this, [this] {
            // m_quiet is raised by setTextQuietly, so text set by code, including the placeholder
            // and the filtered text, is not reported as an edit.
            if (m_quiet)
                return;
            if (auto* d = delegateAs<KXBlockListTextCellDelegate>())
                d->onBlockTextUpdated(m_blockIndex, m_textView->toPlainText());
        });
        m_remove = makeBlockButton(holder(), QStringLiteral("shanchugezi"), "DEL", 1);
        m_remove->setObjectName(QStringLiteral("blockTextDelete"));
        m_remove->setGeometry(0, h - 46, w, 46);
        connect(m_remove, &Button::clicked, this, [this] {
            if (auto* d = delegateAs<KXBlockListTextCellDelegate>())
                d->onBlockTextRemove(m_blockIndex, this);
        });
    }
    setTextQuietly(text);
}

// setAlignment acts on the current paragraph, so it must follow setPlainText; both run inside the
// quiet flag.
void KXBlockListTextCell::setTextQuietly(const QString& text) {
    m_quiet = true;
    m_textView->setPlainText(text);
    m_textView->setAlignment(Qt::AlignCenter);
    m_quiet = false;
}

bool KXBlockListTextCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_textView) {
        // Focusing clears the editor only when its text equals the placeholder exactly.
        if (event->type() == QEvent::FocusIn && m_textView->toPlainText() == placeholder())
            setTextQuietly(QString());
        else if (event->type() == QEvent::FocusOut) {
            // Leaving it empty shows the placeholder again; textChanged has already reported the
            // empty text, and the placeholder is never reported.
            const QString text = m_textView->toPlainText();
            // The delegate has seen the typed text; the filter only changes what the row shows.
            setTextQuietly(text.isEmpty() ? placeholder() : WordFilter::shared().filter(text));
        }
    }
    // The event is always passed on, so the editor still receives its focus events.
    return KXBlockListBaseCell::eventFilter(watched, event);
}

// Clears the text quietly; the index keeps its old value until the next update sets it.
void KXBlockListTextCell::prepareForReuse() {
    KXBlockListBaseCell::prepareForReuse();
    if (m_textView)
        setTextQuietly(QString());
}

// ---- link row ----------------------------------------------------------------------------------------

KXBlockListLinkCell::KXBlockListLinkCell(const QString& text, const QString& url, quint64 blockIndex,
                                         const QString& reuseIdentifier, const QSize& size)
    : KXBlockListBaseCell(reuseIdentifier, size, blockIndex) {
    update(text, url, blockIndex);
}

QString KXBlockListLinkCell::labelPlaceholder() {
    return KXLocalizedString("LINK LABEL");
}

QString KXBlockListLinkCell::urlPlaceholder() {
    // An address reads the same in every language.
    return QStringLiteral("http://www.example.com");
}

void KXBlockListLinkCell::update(const QString& text, const QString& url, quint64 blockIndex) {
    m_blockIndex = blockIndex;
    if (!holder()) {
        makeHolder(true);
        const int w = cellSize().width();
        const int h = cellSize().height() - blockHolderTop;
        // linkFrames gives the label, address and separator rectangles from the width and the full
        // cell height.
        const auto frames = KXBlockListGeometry::linkFrames(w, cellSize().height());
        m_label = new QLineEdit(holder());
        m_label->setObjectName(QStringLiteral("linkLabel"));
        m_label->setGeometry(frames.label.toRect());
        m_url = new QLineEdit(holder());
        m_url->setObjectName(QStringLiteral("linkURL"));
        m_url->setGeometry(frames.url.toRect());
        m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        for (QLineEdit* field : {m_label, m_url}) {
            styleBlockField(field);
            field->setAlignment(Qt::AlignCenter);
            field->setFrame(false);
            field->installEventFilter(this);
            // Each field's Return goes to returnIn with that field, so a Return in the address
            // field is checked before anything is reported.
            connect(field, &QLineEdit::returnPressed, this, [this, field] { returnIn(field); });
        }
        auto* line = new QWidget(holder());
        line->setGeometry(frames.line.toRect());
        line->setAutoFillBackground(true);
        QPalette grey = line->palette();
        grey.setColor(QPalette::Window, Qt::lightGray);
        line->setPalette(grey);
        m_remove = makeBlockButton(holder(), QStringLiteral("shanchugezi"), "DEL", 1);
        m_remove->setObjectName(QStringLiteral("blockLinkDelete"));
        m_remove->setGeometry(0, h - 46, w, 46);
        connect(m_remove, &Button::clicked, this, [this] {
            if (auto* d = delegateAs<KXBlockListLinkCellDelegate>())
                d->onBlockLinkRemove(m_blockIndex, this);
        });
    }
    // The texts are set as given; a placeholder appears only after a field loses focus while
    // empty.
    m_label->setText(text);
    m_url->setText(url);
}

void KXBlockListLinkCell::returnIn(QLineEdit* field) {
    // Only a Return in the address field is validated; a Return in the label field reports both
    // texts with the address unchecked.
    if (field == m_url && !KXBlockListGeometry::validateURL(m_url->text())) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Please enter a valid URL!"));
        return; // the field stays in edit
    }
    // Both texts are reported together as the fields show them, a placeholder included.
    if (auto* d = delegateAs<KXBlockListLinkCellDelegate>())
        d->onBlockLinkUpdated(m_blockIndex, m_label->text(), m_url->text());
    // Clearing focus raises FocusOut, which rewrites the shown text after the delegate already has
    // the typed values.
    field->clearFocus();
}

bool KXBlockListLinkCell::eventFilter(QObject* watched, QEvent* event) {
    // qobject_cast yields null for anything but a QLineEdit, and the comparison limits the
    // handling to this row's two fields.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == m_label || field == m_url)) {
        const QString placeholder = field == m_label ? labelPlaceholder() : urlPlaceholder();
        if (event->type() == QEvent::FocusIn && field->text() == placeholder)
            field->clear();
        else if (event->type() == QEvent::FocusOut) {
            const QString text = field->text();
            if (text.isEmpty())
                field->setText(placeholder);
            else if (field == m_label)
                field->setText(WordFilter::shared().filter(text));
            else {
                // The address gets a scheme from withScheme and is shown as QUrl renders it when
                // strict parsing succeeds; otherwise the text with the scheme is kept as it is.
                const QString withScheme = KXBlockListGeometry::withScheme(text);
                const QUrl url(withScheme, QUrl::StrictMode);
                field->setText(url.isValid() ? url.toString() : withScheme);
            }
        }
    }
    return KXBlockListBaseCell::eventFilter(watched, event);
}

// Only the label is cleared; the address field keeps its text until the next update sets it.
void KXBlockListLinkCell::prepareForReuse() {
    KXBlockListBaseCell::prepareForReuse();
    if (m_label)
        m_label->setText(QString());
}

// ---- buttons row -------------------------------------------------------------------------------------

KXBlockListButtonsCell::KXBlockListButtonsCell(const QList<QVariantMap>& buttons, quint64 blockIndex,
                                               const QString& reuseIdentifier, const QSize& size)
    : KXBlockListBaseCell(reuseIdentifier, size, blockIndex), m_buttons(buttons) {
    createButtons();
}

void KXBlockListButtonsCell::createButtons() {
    // This row's holder has no frame.
    makeHolder(false);
    // One rectangle per description is needed, since frames.at(i) is read for each index.
    const QList<QRectF> frames =
        KXBlockListGeometry::buttonFrames(cellSize().width(), cellSize().height(), int(m_buttons.size()));
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QVariantMap description = m_buttons.at(i);
        auto* button = new KXUIButton(holder());
        button->setObjectName(QStringLiteral("blockButton%1").arg(i));
        // A missing or malformed buttoncolor gives black; the alpha is forced to 1, so the buttons
        // are opaque.
        QColor colour = KXColorHex::colorFromHex(description.value(QStringLiteral("buttoncolor")).toString());
        colour.setAlphaF(1);
        button->setButtonColor(colour);
        // The whole description goes with the button as its data.
        button->setData(description);
        button->showBorder(5, 1);
        button->setGeometry(frames.at(i).toRect());
        auto* label = new QLabel(description.value(QStringLiteral("label")).toString(), button);
        // The label lets clicks through to the button underneath, which is what emits clicked.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(button->rect());
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 15));
        label->setStyleSheet(QStringLiteral("color: white;"));
        // The name is captured by value when the button is made, so a tap reports that name.
        const QString name = description.value(QStringLiteral("name")).toString();
        connect(button, &Button::clicked, this, [this, name] {
            if (auto* d = delegateAs<KXBlockButtonsCellDelegate>())
                d->onButtonClicked(name);
        });
        button->show();
        m_buttonsArray.append(button);
    }
}

// Resets only the index; the buttons and their descriptions stay as they were built in the
// constructor.
void KXBlockListButtonsCell::prepareForReuse() {
    KXBlockListBaseCell::prepareForReuse();
    m_blockIndex = 0;
}
