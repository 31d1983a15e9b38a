/*
 * Builds two kinds of button views sized to the screen width less the side margins and hands them
 * back unplaced. A grid lays icon-over-title buttons in equal cells, each cell a column width with
 * an equal gap on both sides. A tag cloud lays text buttons left to right and wraps to a new line
 * when the next one would overflow. Each button's tag is its index, and its click goes through
 * tapButtons or tapTags to the delegate, which is looked up at tap time.
 */
#include "uikit/KXButtonGenerator.h"

#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "uikit/KXButtonImageTitle.h"
#include "uikit/KXStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The grid's white rounded background.
class RoundedBackground : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Only the rounded path is filled, so the corners outside it stay unpainted.
        path.addRoundedRect(QRectF(rect()), KXButtonGenerator::kBackgroundCornerRadius,
                            KXButtonGenerator::kBackgroundCornerRadius);
        painter.fillPath(path, Qt::white);
    }
};

// Turns a centre and size into an integer rect: edges round to nearest and sizes round up, so
// centre x 45.625 with width 50 gives left 21 (from 20.625) and width 50.
QRect frameAround(double centerX, double centerY, double w, double h) {
    return QRect(int(std::lround(centerX - w / 2)), int(std::lround(centerY - h / 2)), int(std::ceil(w)),
                 int(std::ceil(h)));
}

} // namespace

KXButtonGenerator::KXButtonGenerator(QObject* parent) : QObject(parent) {}

KXButtonsViewDelegate* KXButtonGenerator::delegateObject() const {
    // Null when the delegate has been destroyed (the QPointer clears) or the object does not
    // implement KXButtonsViewDelegate; the tap handlers then do nothing.
    return dynamic_cast<KXButtonsViewDelegate*>(m_delegate.data());
}

QWidget* KXButtonGenerator::buttonsViewWith(const QList<QVariantMap>& entries, int columns,
                                            bool withBackground) {
    const double screenWidth = Screen::size().width();
    QWidget* view = withBackground ? new RoundedBackground : new QWidget;
    const double viewWidth = screenWidth - 2 * margin;
    // With no entries or no columns the view gets full width and zero height, and the gap formula
    // below is never reached with a zero divisor.
    if (entries.isEmpty() || columns < 1) {
        view->resize(int(std::ceil(viewWidth)), 0);
        return view;
    }
    // Each column is kColumnWidth plus a gap on both sides, so the gaps fill the view width;
    // screen 375, margin 5 and 4 columns give (375 - 200 - 10) / 8 = 20.625.
    const double gap = (screenWidth - kColumnWidth * columns - 2 * margin) / (2 * columns);
    const QFont font = Fonts::font(QString::fromLatin1(KXStyle::kLightFont), kTitleFontSize);
    double h = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QVariantMap& entry = entries.at(i);
        auto* button = new Button(Button::Type::Custom, view);
        KXButtonImageTitle::setImageUrl(button, entry.value(QStringLiteral("icon")).toString(),
                                        entry.value(QStringLiteral("name")).toString(), font, kTitleSpacing,
                                        Button::Normal);
        button->setTitleColor(gridTitleColor(), Button::Normal);
        button->setTag(i);
        const double w = button->width();
        h = button->height();
        // Centres step by one column pitch, 2 * gap + w, using this button's own width: gap 20.625
        // and w 50 put columns at x 45.625, 136.875 and so on. Rows step by h + paddingY.
        const double cx = gap + w / 2 + (2 * gap + w) * (i % columns);
        const double cy = paddingY + h / 2 + (h + paddingY) * (i / columns);
        button->setGeometry(frameAround(cx, cy, w, h));
        connect(button, &QAbstractButton::clicked, this, [this, button]() { tapButtons(button); });
    }
    // Every row is taken to be the last button's height: one padded row plus one pitch per extra
    // row, so 5 entries in 4 columns with h 80 give 80 + 30 + 95 = 205.
    const double height = h + 2 * paddingY + ((entries.size() - 1) / columns) * (h + paddingY);
    view->resize(int(std::ceil(viewWidth)), int(std::ceil(height)));
    return view;
}

QWidget* KXButtonGenerator::tagsViewWith(const QStringList& tags, const std::optional<QFont>& font,
                                         const QList<KXTagColors>& colors) {
    const double available = Screen::size().width() - 2 * margin;
    auto* view = new QWidget;
    double y = paddingY;
    double x = 0;
    double lineWidth = 0;
    double h = 0;
    for (int i = 0; i < tags.size(); ++i) {
        auto* button = new Button(Button::Type::System, view);
        if (font)
            button->titleLabel()->setFont(*font);
        button->setTitle(tags.at(i), Button::Normal);
        button->setContentEdgeInsets(tagEdgeInsets);
        button->setBorderWidth(kTagBorderWidth);
        button->setCornerRadius(kTagCornerRadius);
        button->setTag(i);
        const QSizeF fit = button->sizeThatFits();
        const double w = fit.width();
        h = fit.height();
        // lineWidth already includes the interval after each placed tag. With available 365,
        // lineWidth 340 and a 40-wide tag, 380 overflows, so y drops by paddingY + h and the tag
        // opens the new line with lineWidth 45. The tiny tolerance lets an exact fit stay.
        if (lineWidth + w <= available + 1e-9) {
            lineWidth += w + interval;
        } else {
            y += paddingY + h;
            x = 0;
            lineWidth = w + interval;
        }
        button->setGeometry(QRectF(x, y, w, h).toRect());
        if (!colors.isEmpty()) {
            // Colour sets repeat by index: with 3 sets, tag 4 uses set 1.
            const KXTagColors& c = colors.at(i % colors.size());
            button->setTintColor(c.title);
            button->setBorderColor(c.border);
            button->setBackgroundColor(c.bg);
        }
        x += w + interval;
        connect(button, &QAbstractButton::clicked, this, [this, button]() { tapTags(button); });
    }
    // The height runs from the top padding to the bottom of the last line plus padding, with h
    // being the last tag's height; no tags gives height 0.
    view->setGeometry(0, 0, int(std::ceil(available)), tags.isEmpty() ? 0 : int(std::ceil(y + h + paddingY)));
    return view;
}

void KXButtonGenerator::tapButtons(Button* sender) {
    if (KXButtonsViewDelegate* delegate = delegateObject())
        delegate->onButtons(sender);
}

void KXButtonGenerator::tapTags(Button* sender) {
    if (KXButtonsViewDelegate* delegate = delegateObject())
        delegate->onTags(sender);
}
