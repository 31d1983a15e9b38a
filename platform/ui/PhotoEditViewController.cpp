/*
 * The controller owns the picture, the crop rectangle in image pixels and the toolbar; a private
 * crop view draws them and turns drags and pinches into new crop rectangles. Every new crop goes
 * through constrained, which keeps the active ratio, the minimum side and the picture's bounds.
 * The picture tools replace m_image without changing its size, so the crop stays valid. The
 * widgets are built in loadView and laid out again on each resize of the root view.
 */
#include "ui/PhotoEditViewController.h"

#include "ui/GestureRecognizers.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolButton>
#include <cmath>

namespace {

constexpr int kCropMargin = 16;
constexpr int kToolbarHeight = 49;
// One hook for all editors; setViewDidLoadHook replaces it for every editor whose view loads
// afterwards.
PhotoEditViewController::ViewDidLoadHook g_editorHook;

} // namespace

// The image fitted into the view, the crop frame over it; drag moves the frame, pinch scales it.
class PhotoCropView : public QWidget {
  public:
    explicit PhotoCropView(PhotoEditViewController* editor, QWidget* parent)
        : QWidget(parent), m_editor(editor) {
        setObjectName(QStringLiteral("photoEditor.crop"));
        // The frame at the gesture's start is saved, and each update moves that saved frame by the
        // whole translation, converted from view points to image pixels: at scale 0.5 a 10-point
        // drag moves it 20 pixels.
        auto* pan = new PanGestureRecognizer(this);
        pan->addTarget([this, pan](GestureRecognizer*) {
            if (pan->state() == GestureRecognizer::State::Began)
                m_start = m_editor->cropRect();
            const double s = scale();
            if (s <= 0)
                return;
            m_editor->setCropRect(m_start.translated(pan->translation() / s));
        });
        auto* pinch = new PinchGestureRecognizer(this);
        pinch->addTarget([this, pinch](GestureRecognizer*) {
            if (pinch->state() == GestureRecognizer::State::Began)
                m_start = m_editor->cropRect();
            if (pinch->scale() <= 0)
                return;
            // Spreading the fingers zooms in: the frame covers less of the picture.
            const QSizeF size = m_start.size() / pinch->scale();
            // A pinch scale of 2 halves the saved frame's width and height around its centre;
            // constrained then restores the ratio and clamps size and position.
            QRectF next(QPointF(), size);
            next.moveCenter(m_start.center());
            m_editor->setCropRect(next);
        });
    }

    // Image pixels to view points.
    double scale() const {
        // Fits the picture inside the view less kCropMargin on each side: a 1000 by 500 picture in
        // a 532 by 432 view has an area of 500 by 400, giving min(0.5, 0.8) = 0.5.
        const QSize image = m_editor->image().size();
        if (image.isEmpty())
            return 0;
        const QRectF area = rect().adjusted(kCropMargin, kCropMargin, -kCropMargin, -kCropMargin);
        return qMax(0.0, qMin(area.width() / image.width(), area.height() / image.height()));
    }
    QRectF imageFrame() const {
        const QSizeF size = QSizeF(m_editor->image().size()) * scale();
        QRectF frame(QPointF(), size);
        frame.moveCenter(QRectF(rect()).center());
        return frame;
    }
    QRectF cropFrame() const {
        const QRectF image = imageFrame();
        const QRectF crop = m_editor->cropRect();
        const double s = scale();
        // The crop rectangle's image-pixel origin and size, scaled and offset by the picture's
        // on-screen frame.
        return QRectF(image.topLeft() + crop.topLeft() * s, crop.size() * s);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(imageFrame(), m_editor->image());
        const QRectF crop = cropFrame();
        QPainterPath outside;
        outside.addRect(imageFrame());
        QPainterPath inside;
        inside.addRect(crop);
        // Dims the picture outside the crop frame by filling the difference of the two paths with
        // translucent black.
        p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 150));
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(crop.adjusted(0.5, 0.5, -0.5, -0.5));
    }

  private:
    PhotoEditViewController* m_editor;
    QRectF m_start;
};

PhotoEditViewController::Theme& PhotoEditViewController::sharedTheme() {
    // A single theme shared by all editors; each editor copies it in its constructor, so later
    // changes reach only editors made afterwards.
    static Theme theme;
    return theme;
}

PhotoEditViewController::PhotoEditViewController(const QImage& image, QObject* delegate, QObject* parent)
    : ViewController(parent), m_image(image), m_delegate(delegate), m_theme(sharedTheme()) {
    setTitle(tr("Edit"));
    // With no presets the ratio is the picture's own, so the first frame covers the whole picture.
    m_crop = largestCrop();
}

PhotoEditViewController::~PhotoEditViewController() = default;

PhotoEditViewControllerDelegate* PhotoEditViewController::delegate() const {
    // Null when no delegate is set, when the delegate object has been destroyed, or when it does
    // not implement the delegate interface.
    return dynamic_cast<PhotoEditViewControllerDelegate*>(m_delegate.data());
}

void PhotoEditViewController::setViewDidLoadHook(ViewDidLoadHook hook) {
    g_editorHook = std::move(hook);
}

void PhotoEditViewController::setCropPresets(const QList<CropPreset>& presets) {
    m_presets.clear();
    // Presets with a zero or negative side are dropped; the first remaining one becomes active and
    // the frame resets to its largest crop.
    for (const CropPreset& preset : presets)
        if (preset.ratio.width() > 0 && preset.ratio.height() > 0)
            m_presets << preset;
    m_activePreset = 0;
    m_crop = largestCrop();
    rebuildPresetButtons();
    if (m_cropView)
        m_cropView->update();
}

void PhotoEditViewController::selectPreset(int index) {
    if (index < 0 || index >= m_presets.size())
        return;
    m_activePreset = index;
    // Selecting a preset discards the user's frame and starts again from the largest centred one.
    m_crop = largestCrop();
    for (int i = 0; i < m_presetButtons.size(); ++i)
        m_presetButtons.at(i)->setChecked(i == index);
    if (m_cropView)
        m_cropView->update();
}

QSizeF PhotoEditViewController::cropRatio() const {
    if (m_activePreset >= 0 && m_activePreset < m_presets.size())
        return m_presets.at(m_activePreset).ratio;
    return QSizeF(m_image.size());
}

QRectF PhotoEditViewController::largestCrop() const {
    const QSizeF ratio = cropRatio();
    if (m_image.isNull() || ratio.isEmpty())
        return {};
    // The largest rectangle of the ratio that fits the picture, centred: a 1200 by 800 picture
    // with ratio 1:1 gives 800 by 800 at x 200, y 0.
    const QSizeF size = ratio.scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
    QRectF crop(QPointF(), size);
    crop.moveCenter(QRectF(m_image.rect()).center());
    return crop;
}

QRectF PhotoEditViewController::constrained(const QRectF& rect) const {
    const QRectF largest = largestCrop();
    // An empty largest crop (a null picture or an empty ratio) makes every requested frame empty,
    // which croppedImage then turns into a null image.
    if (largest.isEmpty())
        return {};
    // Size: the ratio's, between the minimum side and the largest frame that fits.
    double width = qBound(0.0, rect.width(), largest.width());
    const double aspect = largest.width() / largest.height();
    // The shorter side is held at kMinimumCropSide at least. For 16:9 the minimum width is 16 ×
    // 1.78 ≈ 28.4, so the height is 16; for a tall ratio the width itself is 16. The largest
    // crop's width caps this minimum for pictures smaller than that.
    const double minWidth = qMin(largest.width(), kMinimumCropSide * qMax(1.0, aspect));
    width = qMax(width, minWidth);
    const QSizeF size(width, width / aspect);
    // Position: the frame keeps its centre where it can, and stays on the picture.
    QRectF out(QPointF(), size);
    out.moveCenter(rect.center());
    const QRectF image(m_image.rect());
    // Position is clamped after sizing; since the size never exceeds the largest crop, the lower
    // bound never passes the upper one and the frame ends on the picture.
    out.moveLeft(qBound(image.left(), out.left(), image.right() - size.width()));
    out.moveTop(qBound(image.top(), out.top(), image.bottom() - size.height()));
    return out;
}

void PhotoEditViewController::setCropRect(const QRectF& rect) {
    m_crop = constrained(rect);
    if (m_cropView)
        m_cropView->update();
}

QImage PhotoEditViewController::croppedImage() const {
    if (m_crop.isEmpty())
        return {};
    // Whole pixels: round the width, take the height from the ratio, keep inside the picture.
    const double aspect = m_crop.width() / m_crop.height();
    // The width is rounded first and the height derived from it, which keeps the ratio closer than
    // rounding both sides: a 16:9 frame 100.4 wide gives 100 by 56.
    const int w = qBound(1, int(std::lround(m_crop.width())), m_image.width());
    const int h = qBound(1, int(std::lround(w / aspect)), m_image.height());
    // Origins are clamped after the size, so the copied rectangle stays inside the picture.
    const int x = qBound(0, int(std::lround(m_crop.left())), m_image.width() - w);
    const int y = qBound(0, int(std::lround(m_crop.top())), m_image.height() - h);
    return m_image.copy(x, y, w, h);
}

void PhotoEditViewController::done() {
    // The delegate receives the crop computed at this moment; without a delegate the editor
    // dismisses itself, animated.
    if (PhotoEditViewControllerDelegate* d = delegate())
        d->photoEditorDidFinish(this, croppedImage());
    else
        dismissViewController(true);
}

void PhotoEditViewController::cancel() {
    if (PhotoEditViewControllerDelegate* d = delegate())
        d->photoEditorDidCancel(this);
    else
        dismissViewController(true);
}

NavigationBar* PhotoEditViewController::navigationBar() {
    if (NavigationController* navigation = navigationController())
        return navigation->navigationBar();
    // Outside a navigation controller the editor's own bar exists only once the view is built,
    // hence loading the view first. It is null if the view loaded while the editor was inside a
    // navigation controller.
    loadViewIfNeeded();
    return m_ownBar;
}

void PhotoEditViewController::loadView() {
    ViewController::loadView();
    QWidget* root = view();
    root->setObjectName(QStringLiteral("photoEditor"));
    root->setAutoFillBackground(true);
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, m_theme.backgroundColor);
    root->setPalette(pal);

    // The items are set on the navigation item at each load, so whichever bar shows that item gets
    // Cancel and Done.
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(tr("Cancel"), [this]() { cancel(); }));
    navigationItem()->setRightBarButtonItem(new BarButtonItem(tr("Done"), [this]() { done(); }));
    if (!navigationController()) {
        m_ownBar = new NavigationBar(root);
        m_ownBar->setItems(navigationItem(), nullptr, false);
    }

    m_cropView = new PhotoCropView(this, root);
    m_toolbar = new QWidget(root);
    m_toolbar->setObjectName(QStringLiteral("photoEditor.toolbar"));
    m_toolbar->setAutoFillBackground(true);
    QPalette barPal = m_toolbar->palette();
    barPal.setColor(QPalette::Window, m_theme.toolbarColor);
    barPal.setColor(QPalette::ButtonText, m_theme.toolbarTextColor);
    barPal.setColor(QPalette::WindowText, m_theme.toolbarTextColor);
    m_toolbar->setPalette(barPal);
    m_toolbarLayout = new QHBoxLayout(m_toolbar);
    m_toolbarLayout->setContentsMargins(kCropMargin, 0, kCropMargin, 0);
    // Presets are inserted from index 1 and tools just before the last stretch, so the tools
    // follow the presets.
    m_toolbarLayout->addStretch(); // the preset buttons go between the stretches, centred
    m_toolbarLayout->addStretch();
    rebuildPresetButtons();
    rebuildToolButtons();
    root->installEventFilter(this);
    layout();
}

void PhotoEditViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (m_runsHook && g_editorHook)
        g_editorHook(this);
}

bool PhotoEditViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::Resize)
        layout();
    return ViewController::eventFilter(watched, event);
}

void PhotoEditViewController::rebuildPresetButtons() {
    if (!m_toolbarLayout)
        return;
    qDeleteAll(m_presetButtons);
    m_presetButtons.clear();
    for (int i = 0; i < m_presets.size(); ++i) {
        auto* button = new QToolButton(m_toolbar);
        button->setObjectName(QStringLiteral("photoEditor.preset"));
        button->setText(m_presets.at(i).title);
        button->setCheckable(true);
        button->setChecked(i == m_activePreset);
        button->setAutoRaise(true);
        // The chosen ratio is underlined in the toolbar's text colour.
        const QString text = m_theme.toolbarTextColor.name();
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; background: transparent; border: none; "
                           "padding: 4px 8px; }"
                           "QToolButton:checked { border-bottom: 2px solid %1; }")
                .arg(text));
        connect(button, &QToolButton::clicked, this, [this, i]() { selectPreset(i); });
        // Index 1 + i puts the buttons after the first stretch in preset order, ahead of the tool
        // widgets; each click handler captures its own index i.
        m_toolbarLayout->insertWidget(1 + i, button);
        m_presetButtons << button;
    }
}

void PhotoEditViewController::layout() {
    QWidget* root = view();
    if (!root || !m_cropView)
        return;
    int top = 0;
    // The editor's own bar takes the top and the toolbar the bottom 49 points. In a view shorter
    // than both, the toolbar starts at the bar's bottom and shrinks, and the crop view gets zero
    // height.
    if (m_ownBar) {
        top = m_ownBar->barHeight();
        m_ownBar->setGeometry(0, 0, root->width(), top);
    }
    const int toolbarTop = qMax(top, root->height() - kToolbarHeight);
    m_toolbar->setGeometry(0, toolbarTop, root->width(), root->height() - toolbarTop);
    m_cropView->setGeometry(0, top, root->width(), toolbarTop - top);
}

void PhotoEditViewController::setTools(const QList<Tool>& tools) {
    m_tools = tools;
    rebuildToolButtons();
}

void PhotoEditViewController::applyFilter() {
    // Converting through 8-bit grey and back to RGB32 leaves later tools and painting working on a
    // 32-bit picture of unchanged size.
    m_image = m_image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    if (m_cropView)
        m_cropView->update();
}

void PhotoEditViewController::applyBlur() {
    if (m_image.isNull())
        return;
    // A box blur the cheap way: down to an eighth and smoothly back up.
    const QSize size = m_image.size();
    // An 800 by 600 picture goes down to 100 by 75 and back up; sides under 8 pixels shrink to 1.
    const QImage small = m_image.scaled(qMax(1, size.width() / 8), qMax(1, size.height() / 8),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_image = small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
    if (m_cropView)
        m_cropView->update();
}

void PhotoEditViewController::applyEffect() {
    m_image = m_image.convertToFormat(QImage::Format_RGB32);
    m_image.invertPixels();
    if (m_cropView)
        m_cropView->update();
}

void PhotoEditViewController::addText(const QString& text) {
    if (text.trimmed().isEmpty() || m_image.isNull())
        return;
    m_image = m_image.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // For a 600-pixel-high picture: the font is 50 pixels, the band runs from y 500 to 600, and
    // the text is centred horizontally with its baseline at the band's centre plus half the
    // ascent. The outline pen is 6 wide.
    font.setPixelSize(qMax(12, m_image.height() / 12));
    painter.setFont(font);
    const QRect band(0, m_image.height() - font.pixelSize() * 2, m_image.width(), font.pixelSize() * 2);
    QPainterPath path;
    const QFontMetrics metrics(font);
    const int x = (m_image.width() - metrics.horizontalAdvance(text)) / 2;
    path.addText(x, band.center().y() + metrics.ascent() / 2, font, text);
    painter.strokePath(path, QPen(Qt::black, qMax(2, font.pixelSize() / 8)));
    painter.fillPath(path, Qt::white);
    painter.end();
    if (m_cropView)
        m_cropView->update();
}

void PhotoEditViewController::rebuildToolButtons() {
    if (!m_toolbarLayout)
        return;
    // Deleting the old widgets also removes the text field together with the button that shows it,
    // so no handler outlives the field it captures.
    qDeleteAll(m_toolWidgets);
    m_toolWidgets.clear();
    const QString text = m_theme.toolbarTextColor.name();
    const auto addButton = [&](const QString& name, const QString& title, std::function<void()> action) {
        auto* button = new QToolButton(m_toolbar);
        button->setObjectName(QStringLiteral("photoEditor.tool.") + name);
        button->setText(title);
        button->setAutoRaise(true);
        button->setStyleSheet(
            QStringLiteral(
                "QToolButton { color: %1; background: transparent; border: none; padding: 4px 6px; }")
                .arg(text));
        connect(button, &QToolButton::clicked, this, std::move(action));
        // count() - 1 is the position of the last stretch, so each widget lands after all earlier
        // ones and before that stretch.
        m_toolbarLayout->insertWidget(m_toolbarLayout->count() - 1, button);
        m_toolWidgets << button;
    };
    for (const Tool tool : std::as_const(m_tools)) {
        switch (tool) {
        case Tool::Crop:
            break; // the presets are the crop tool
        case Tool::Filter:
            addButton(QStringLiteral("filter"), tr("Filter"), [this] { applyFilter(); });
            break;
        case Tool::Blur:
            addButton(QStringLiteral("blur"), tr("Blur"), [this] { applyBlur(); });
            break;
        case Tool::Effect:
            addButton(QStringLiteral("effect"), tr("Effect"), [this] { applyEffect(); });
            break;
        case Tool::Text: {
            // The text field starts hidden. The Text button shows and focuses it, and Return draws
            // the text, clears the field and hides it again.
            auto* field = new QLineEdit(m_toolbar);
            field->setObjectName(QStringLiteral("photoEditor.textField"));
            field->setPlaceholderText(tr("Text"));
            field->setMaximumWidth(90);
            field->hide();
            connect(field, &QLineEdit::returnPressed, this, [this, field] {
                addText(field->text());
                field->clear();
                field->hide();
            });
            addButton(QStringLiteral("text"), tr("Text"), [field] {
                field->show();
                field->setFocus();
            });
            m_toolbarLayout->insertWidget(m_toolbarLayout->count() - 1, field);
            m_toolWidgets << field;
            break;
        }
        }
    }
}
