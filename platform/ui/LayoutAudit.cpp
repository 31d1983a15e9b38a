#include "ui/LayoutAudit.h"

#include "ui/Button.h"
#include "ui/ElidingLabel.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

namespace LayoutAudit {

namespace {

constexpr double kSlackX = 1;
// A line's box is taller than its glyphs: a few points of it may go without cutting a stroke.
constexpr double kSlackY = 3;
constexpr QChar kEllipsis(0x2026);

// A widget's rect in root coordinates, cut by the frames of what holds it up to the root (`lists`:
// what shows), or only up to the nearest list (what the layout cuts).
QRect clipped(const QWidget* w, const QWidget* root, bool lists) {
    QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const bool isList = qobject_cast<const ScrollView*>(p) ||
                            (p->parentWidget() && qobject_cast<const ScrollView*>(p->parentWidget()));
        // Inside a list only the row cuts: the list itself scrolls the rest out of sight.
        if (isList && !lists)
            break;
        r &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        if (p == root)
            break;
    }
    return r;
}

bool shown(const QWidget* w, const QWidget* root) {
    return w->isVisibleTo(root) && !w->size().isEmpty();
}

QString where(const QWidget* w, const QWidget* root) {
    QStringList path;
    for (const QWidget* p = w; p && p != root && path.size() < 4; p = p->parentWidget()) {
        QString cls = QString::fromLatin1(p->metaObject()->className());
        path << (p->objectName().isEmpty() ? cls : p->objectName() + QLatin1Char(':') + cls);
    }
    return path.join(QStringLiteral(" < "));
}

bool isRich(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Where a label's text (`text`: what it draws of it) lands, in the label's own coordinates.
QRect labelTextRect(const QLabel* label, const QString& text) {
    const QFontMetrics fm(label->font());
    QRect box = label->contentsRect();
    const int m = label->margin();
    box.adjust(m, m, -m, -m);
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            box.setLeft(box.left() + indent);
        if (align & Qt::AlignRight)
            box.setRight(box.right() - indent);
    }
    if (isRich(label)) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(box.width());
        const QSize s = doc.size().toSize();
        return QStyle::alignedRect(label->layoutDirection(), align, s, box);
    }
    const int flags = int(align) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    QRect ink = fm.boundingRect(box, flags, text);
    // Spaces around a one-line text ("  Manga  " padding a segment's title) draw nothing.
    if (!label->wordWrap() && !text.contains(QLatin1Char('\n'))) {
        qsizetype first = 0;
        while (first < text.size() && text.at(first).isSpace())
            ++first;
        qsizetype last = text.size();
        while (last > first && text.at(last - 1).isSpace())
            --last;
        ink.adjust(fm.horizontalAdvance(text.left(first)), 0, -fm.horizontalAdvance(text.mid(last)), 0);
        // The line's box is as tall as its tallest font (Chinese in a Latin font takes the taller
        // Chinese line); its strokes are as tall as their tight bounds, about the box's middle.
        const int strokes = fm.tightBoundingRect(text).height();
        if (strokes > 0 && strokes < ink.height())
            ink = QRect(ink.left(), ink.center().y() - strokes / 2, ink.width(), strokes);
    }
    return ink;
}

// The room a line edit gives its text, in its own coordinates.
QRect lineEditRoom(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    return room.adjusted(2, 0, -2, 0); // the line edit's own side margin
}

// Whether the widget paints a background that hides what lies under it (half opaque or more).
bool fillsBackground(const QWidget* w) {
    constexpr int kHides = 128;
    if (auto* button = qobject_cast<const Button*>(w); button && button->backgroundColor().alpha() >= kHides)
        return true;
    return w->autoFillBackground() && w->palette().color(w->backgroundRole()).alpha() >= kHides;
}

// Whether `upper` is painted after `lower` (neither holds the other): the later of their branches
// under the nearest widget holding both.
bool paintedAbove(const QWidget* upper, const QWidget* lower) {
    QList<const QWidget*> lowerPath;
    for (const QWidget* w = lower; w; w = w->parentWidget())
        lowerPath << w;
    const QWidget* upperBranch = upper;
    for (const QWidget* w = upper->parentWidget(); w; upperBranch = w, w = w->parentWidget()) {
        const qsizetype at = lowerPath.indexOf(w);
        if (at <= 0)
            continue;
        const QWidget* lowerBranch = lowerPath.at(at - 1);
        const QObjectList& order = w->children();
        return order.indexOf(upperBranch) > order.indexOf(lowerBranch);
    }
    return false;
}

// What the widget paints itself over the area (in root coordinates), without its children.
QImage ownPainting(const QWidget* w, const QRect& area, const QWidget* root) {
    const QRect local(w->mapFrom(root, area.topLeft()), area.size());
    QImage image(local.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const_cast<QWidget*>(w)->render(&image, QPoint(), QRegion(local), QWidget::RenderFlags());
    return image;
}

// Whether the widget's own painting (a style sheet's background, a veil or a card it paints itself; not
// its children) hides the area (in root coordinates): half opaque or more over nearly all of it.
bool paintsOver(const QWidget* cover, const QRect& area, const QWidget* root) {
    const QImage image = ownPainting(cover, area, root);
    qsizetype hidden = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            hidden += qAlpha(line[x]) >= 128;
    }
    return hidden * 10 >= qsizetype(image.width()) * image.height() * 9;
}

// Whether the widget paints anything of its own over the area (an untitled button: its background).
bool paintsIn(const QWidget* w, const QRect& area, const QWidget* root) {
    const QImage image = ownPainting(w, area, root);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) >= 32)
                return true;
    }
    return false;
}

// Whether the text widget lies under a widget painted above it that hides the whole area: one that
// fills its background, or one whose own painting is opaque there.
bool covered(const QWidget* text, const QRect& area, const QList<const QWidget*>& shownWidgets,
             const QWidget* root) {
    for (const QWidget* cover : shownWidgets) {
        if (cover == text || cover->isAncestorOf(text) || text->isAncestorOf(cover))
            continue;
        if (!clipped(cover, root, true).contains(area) || !paintedAbove(cover, text))
            continue;
        if (fillsBackground(cover) || paintsOver(cover, area, root))
            return true;
    }
    return false;
}

bool overlapsByDesign(const QWidget* w, const QWidget* root) {
    for (; w && w != root; w = w->parentWidget())
        if (w->property(kOverlapsByDesign).toBool())
            return true;
    return false;
}

struct Text {
    const QWidget* widget;
    QString text;
    QRect ink; // what shows of it, in root coordinates
};

} // namespace

bool fitsInside(const QRectF& inner, const QRectF& outer, double slackX, double slackY) {
    return inner.left() >= outer.left() - slackX && inner.right() <= outer.right() + slackX &&
           inner.top() >= outer.top() - slackY && inner.bottom() <= outer.bottom() + slackY;
}

const char* kindName(Finding::Kind kind) {
    switch (kind) {
    case Finding::Kind::CutText:
        return "cut text";
    case Finding::Kind::ElidedText:
        return "elided text";
    case Finding::Kind::Overlap:
        return "texts over one another";
    case Finding::Kind::UnderStatusBar:
        return "under the status bar";
    case Finding::Kind::CutPicture:
        return "cut picture";
    }
    return "";
}

QString describe(const Finding& f) {
    return QStringLiteral("%1: \"%2\" at (%3,%4 %5x%6) in %7")
        .arg(QLatin1String(kindName(f.kind)), f.text)
        .arg(f.rect.x())
        .arg(f.rect.y())
        .arg(f.rect.width())
        .arg(f.rect.height())
        .arg(f.where);
}

QString describe(const QList<Finding>& findings) {
    QStringList lines;
    for (const Finding& f : findings)
        lines << describe(f);
    return lines.join(QLatin1Char('\n'));
}

QList<Finding> audit(QWidget* root, const QRect& statusBar, const QList<QWidget*>& ignore) {
    QList<Finding> out;
    if (!root || !root->isVisible())
        return out;
    // A frame of a slide or a fade is no layout: what moves is judged where it comes to rest.
    QList<QWidget*> skipped = ignore;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (ViewAnimation::isAnimating(w))
            skipped << w;
    const auto ignored = [&](const QWidget* w) {
        for (const QWidget* i : skipped)
            if (i && (w == i || i->isAncestorOf(w)))
                return true;
        return false;
    };
    const auto under = [&](const QWidget* w, const QString& text, const QRect& rect) {
        if (!statusBar.isEmpty() && rect.intersects(statusBar))
            out.append({Finding::Kind::UnderStatusBar, text, where(w, root), rect});
    };

    QList<Text> texts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!shown(w, root) || ignored(w))
            continue;
        const QRect seen = clipped(w, root, true);
        if (seen.isEmpty())
            continue;
        const QRect laid = clipped(w, root, false);
        const QPoint origin = w->mapTo(root, QPoint(0, 0));
        QString text;
        QRect ink;
        bool elided = false;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (text.trimmed().isEmpty()) {
                if (!label->pixmap().isNull())
                    under(w, w->objectName(), seen);
                continue;
            }
            // A label that ends a long text in "…" itself is measured as it draws it.
            auto* eliding = qobject_cast<ElidingLabel*>(label);
            if (eliding)
                text = eliding->shownText();
            ink = labelTextRect(label, text).translated(origin);
            elided = text.contains(kEllipsis) && !eliding && !label->property(kElidesByDesign).toBool();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            text = edit->text().isEmpty() ? edit->placeholderText() : QString();
            if (text.isEmpty()) {
                under(w, edit->text(), seen);
                continue;
            }
            const QRect room = lineEditRoom(edit);
            const int need = QFontMetrics(edit->font()).horizontalAdvance(text);
            elided = need > room.width() + kSlackX;
            ink =
                QRect(room.topLeft(), QSize(std::min(need, room.width()), room.height())).translated(origin);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !qobject_cast<Button*>(w)) {
            text = button->text();
            if (text.isEmpty()) {
                // An untitled button is content only where it draws (a clear one over a whole row is not).
                const QRect shared = seen & statusBar;
                if (!shared.isEmpty() && paintsIn(w, shared, root))
                    under(w, w->objectName(), seen);
                continue;
            }
            // A button that shrinks its title to fit is measured as it draws it; it elides what still
            // does not fit.
            const bool shrinks = w->property(Fonts::kShrinksToFitProperty).toBool();
            const QRect room = shrinks ? w->rect() : w->rect().adjusted(4, 0, -4, 0);
            const QFontMetrics fm(shrinks ? Fonts::fitted(w->font(), text, room.width() - 1) : w->font());
            const int need = fm.horizontalAdvance(text);
            elided = shrinks && need > room.width() - 1;
            ink = QStyle::alignedRect(w->layoutDirection(), Qt::AlignCenter,
                                      QSize(shrinks ? std::min(need, room.width()) : need, fm.height()), room)
                      .translated(origin);
        } else if (auto* image = qobject_cast<ImageView*>(w)) {
            if (image->image().isNull())
                continue;
            const QRectF own(origin, QSizeF(w->size()));
            const QRectF drawn = image->imageRect().translated(origin) & own;
            if (drawn.isEmpty() || !seen.intersects(drawn.toAlignedRect()))
                continue;
            if (w->width() < root->width() - 1)
                under(w, w->objectName(), seen);
            // Filling crops by design; the other modes show the whole picture. A mask made for another
            // size (a circle laid before the view was) cuts it too.
            const QRect masked = w->mask().boundingRect();
            const bool staleMask = !w->mask().isEmpty() && !fitsInside(QRectF(w->rect()), QRectF(masked));
            const bool cropped =
                staleMask || (image->contentMode() != ImageView::ContentMode::ScaleAspectFill &&
                              !fitsInside(image->imageRect(), QRectF(w->rect())));
            if (cropped || !fitsInside(drawn, QRectF(laid)))
                out.append({Finding::Kind::CutPicture, w->objectName(), where(w, root), own.toAlignedRect()});
            continue;
        } else {
            continue;
        }
        const QRect visible = ink & seen;
        if (visible.isEmpty())
            continue; // scrolled out of sight
        under(w, text, visible);
        if (elided)
            out.append({Finding::Kind::ElidedText, text, where(w, root), ink});
        else if (!fitsInside(ink, laid, kSlackX, kSlackY))
            out.append({Finding::Kind::CutText, text, where(w, root), ink});
        texts.append({w, text, visible});
    }
    // What a list lays over its rows (a load-more footer, a refresh header) keeps off the rows.
    for (ScrollView* list : root->findChildren<ScrollView*>()) {
        if (!shown(list, root) || ignored(list))
            continue;
        QList<QRect> rows;
        for (QWidget* row : list->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (shown(row, root))
                rows << (clipped(row, root, true));
        for (const Text& t : texts) {
            const QWidget* overlay = t.widget;
            while (overlay && overlay->parentWidget() != list)
                overlay = overlay->parentWidget();
            if (!overlay || overlay == list->contentView())
                continue;
            for (const QRect& row : rows) {
                const QRect both = row & t.ink;
                if (both.width() >= 2 && both.height() >= 2) {
                    out.append({Finding::Kind::Overlap, t.text + QStringLiteral("\" / \"a row"),
                                where(t.widget, root), both});
                    break;
                }
            }
        }
    }
    QList<const QWidget*> shownWidgets;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (shown(w, root) && !ignored(w))
            shownWidgets << w;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const Text& a = texts[i];
            const Text& b = texts[j];
            if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget))
                continue;
            const QRect both = a.ink & b.ink;
            if (both.width() < 2 || both.height() < 2)
                continue;
            if (overlapsByDesign(a.widget, root) || overlapsByDesign(b.widget, root))
                continue;
            if (covered(a.widget, both, shownWidgets, root) || covered(b.widget, both, shownWidgets, root))
                continue; // one lies under a bar or a floating button, as a list's rows pass under them
            out.append({Finding::Kind::Overlap, a.text + QStringLiteral("\" / \"") + b.text,
                        where(a.widget, root) + QStringLiteral(" | ") + where(b.widget, root), both});
        }
    }
    return out;
}

QList<Finding> auditWindow(QWidget* window) {
    if (!window)
        return {};
    const QRect statusBar(0, 0, window->width(), Screen::statusBarHeight());
    return audit(window, statusBar,
                 {window->findChild<QWidget*>(QStringLiteral("statusBar"), Qt::FindDirectChildrenOnly)});
}

} // namespace LayoutAudit
