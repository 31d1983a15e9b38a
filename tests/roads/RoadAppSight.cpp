// RoadApp's eyes: what a user sees on the screen (where a widget shows and whether a touch reaches it,
// the texts of the widgets and of web pages, how a title stands out, where a scene draws a node).
// The rest of RoadApp (launching, taps, time, the audit after each step) is RoadApp.cpp.
#include "RoadApp.h"

#include "reader/H5ViewController.h"
#include "scene/SceneNode.h"
#include "scene/SceneView.h"
#include "support/UrlRecorder.h"
#include "ui/Button.h"
#include "uikit/ProgressHUD.h"
#include "web/WebView.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPolygonF>
#include <cmath>

namespace {

// The text a user reads on a label or button. A Button with no text falls back to its current
// title. Every '&' is removed and a leading "‹ " is dropped, so a back button showing "‹ Back"
// matches "Back". Any other widget gives an empty string, which findText and textsOnScreen then
// pass over.
QString plainText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        QString text = button->text();
        if (const auto* titled = qobject_cast<const Button*>(widget); titled && text.isEmpty())
            text = titled->currentTitle();
        text.remove(QLatin1Char('&'));
        if (text.startsWith(QStringLiteral("‹ ")))
            text = text.mid(2);
        return text;
    }
    return {};
}

} // namespace

QPoint RoadApp::centreOf(const QWidget* widget) const {
    // A widget not in the window's tree gives a point that means nothing, so callers check
    // widget->window() first, as isOnScreen does.
    return widget->mapTo(window(), widget->rect().center());
}

QWidget* RoadApp::widgetAt(const QPoint& windowPoint) const {
    if (!window())
        return nullptr;
    // childAt gives the deepest child at the point and skips widgets marked
    // WA_TransparentForMouseEvents. Where no child lies, the window itself stands for the hit, so
    // callers walking up parents always start from a widget.
    QWidget* hit = window()->childAt(windowPoint);
    return hit ? hit : window();
}

bool RoadApp::isOnScreen(const QWidget* widget) const {
    if (!widget || !window() || !widget->isVisible() || widget->window() != window())
        return false;
    const QPoint centre = centreOf(widget);
    // A row scrolled below the 667-high window fails here, however visible Qt thinks it is.
    if (!window()->rect().contains(centre))
        return false;
    // What takes a touch at the centre must be the widget or one of its children; for a widget that
    // lets touches through (a cover picture, a card's label) what holds it, as the touch goes there.
    const QWidget* hit = widgetAt(centre);
    // A hit on one of the widget's own children, such as a button's icon label, still counts as
    // reaching the widget.
    for (const QWidget* w = hit; w; w = w->parentWidget()) {
        if (w == widget)
            return true;
    }
    // childAt never returns a touch-transparent widget, so for one of those the hit must be an
    // ancestor that holds it.
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        for (const QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
            if (holder == hit)
                return true;
        }
    }
    return false;
}

bool RoadApp::isWhollyOnScreen(const QWidget* widget) const {
    if (!isOnScreen(widget))
        return false;
    // Each edge is taken 3 pixels in, so the points fall inside the widget and not on a border it
    // shares with a neighbour. For example, a 100×40 widget at (10,20) is sampled from (13,23) to
    // (106,56).
    const QRect inside = QRect(widget->mapTo(window(), QPoint(0, 0)), widget->size()).adjusted(3, 3, -3, -3);
    const QList<QPoint> points{inside.topLeft(),
                               inside.topRight(),
                               inside.bottomLeft(),
                               inside.bottomRight(),
                               QPoint(inside.center().x(), inside.top()),
                               QPoint(inside.center().x(), inside.bottom()),
                               QPoint(inside.left(), inside.center().y()),
                               QPoint(inside.right(), inside.center().y())};
    for (const QPoint& point : points) {
        if (!window()->rect().contains(point))
            return false;
        bool reaches = false;
        // Unlike isOnScreen, there is no allowance for touch-transparent widgets here. Each of the
        // eight points must reach the widget itself or a child of it.
        for (const QWidget* w = widgetAt(point); w && !reaches; w = w->parentWidget())
            reaches = w == widget;
        if (!reaches)
            return false;
    }
    return true;
}

int RoadApp::inkContrast(const QWidget* widget) const {
    if (!widget || !window() || !widget->isVisible())
        return 0;
    // The middle of the widget, where its title or icon is drawn: its edges show what lies around it
    // (a bar around a raised button), which says nothing of whether the title can be read.
    const QRect whole = QRect(widget->mapTo(window(), QPoint(0, 0)), widget->size());
    // Only the middle half in each direction is taken, clipped to the window. An 80×40 button is
    // judged on its central 40×20.
    const QRect place =
        whole.adjusted(whole.width() / 4, whole.height() / 4, -whole.width() / 4, -whole.height() / 4) &
        window()->rect();
    if (place.isEmpty())
        return 0;
    // RGB32 makes each pixel a plain QRgb, so equal colours count together as one hash key.
    const QImage shown = window()->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ++counts[shown.pixel(x, y)];
    // When two colours tie for most common, the one the hash iterates first wins.
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            common = it.key(), most = it.value();
    // This is the Euclidean distance in RGB. Black against white gives √(3·255²) ≈ 441.7,
    // truncated to 441. A single-coloured middle gives 0.
    double farthest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const int dr = qRed(it.key()) - qRed(common);
        const int dg = qGreen(it.key()) - qGreen(common);
        const int db = qBlue(it.key()) - qBlue(common);
        farthest = std::max(farthest, std::sqrt(double(dr * dr + dg * dg + db * db)));
    }
    return int(farthest);
}

QWidget* RoadApp::findText(const QString& text) const {
    if (!window())
        return nullptr;
    // The search is depth-first over findChildren. The first on-screen match wins, so with two
    // equal texts the one earlier in the tree is taken.
    for (QWidget* w : window()->findChildren<QWidget*>()) {
        if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && plainText(w) == text &&
            isOnScreen(w))
            return w;
    }
    return nullptr;
}

QList<QUrl> RoadApp::openedInBrowser() const {
    return m_browser->urls;
}

QString RoadApp::toast() const {
    ProgressHUD* hud = ProgressHUD::shared();
    // The HUD is shared by the whole app, so this reads whichever toast or progress box is up,
    // from any screen.
    return hud && hud->isVisible() ? hud->status() : QString();
}

QStringList RoadApp::textsOnScreen() const {
    QStringList texts;
    for (QWidget* w : onScreen<QWidget>()) {
        const QString text = plainText(w);
        if (!text.trimmed().isEmpty())
            texts.append(text);
    }
    return texts;
}

QJsonValue RoadApp::evaluateInPage(WebView* view, const QString& script) {
    if (!view)
        return {};
    // The answer lives in a shared pointer, so a callback arriving after the 5-second wait has
    // given up writes into storage that still exists. Any error passed to the callback is ignored.
    auto answer = std::make_shared<std::optional<QJsonValue>>();
    view->evaluateJavaScript(
        script, [answer](const QJsonValue& result, std::optional<KXError>) { *answer = result; });
    waitUntil([answer] { return answer->has_value(); }, 5000);
    // On a timeout the null value gives an empty array, and so an empty list, to both callers.
    return answer->has_value() ? **answer : QJsonValue();
}

namespace {

// A selector as a script's string literal.
QString scriptString(const QString& text) {
    // A one-string JSON array with its brackets cut off gives a quoted, escaped JavaScript
    // literal. For example, .tag becomes [".tag"] and then ".tag", and a quote inside the selector
    // stays escaped.
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

} // namespace

QStringList RoadApp::readerTexts(H5ViewController* reader, const QString& selector) {
    return reader ? pageTexts(reader->webView(), selector) : QStringList();
}

QStringList RoadApp::pageTexts(WebView* view, const QString& selector) {
    const QString script =
        QStringLiteral("Array.prototype.map.call(document.querySelectorAll(%1), function (e) {"
                       " return e.textContent; })")
            .arg(scriptString(selector));
    QStringList texts;
    // A result that is not an array, or an element whose text is not a string, yields no text or
    // an empty one. The script never throws back here.
    for (const QJsonValue v : evaluateInPage(view, script).toArray())
        texts.append(v.toString());
    return texts;
}

QStringList RoadApp::readerCutTexts(H5ViewController* reader, const QString& selector) {
    // The text's own extent (a range over its characters) against the box that clips it.
    const QString script =
        QStringLiteral("Array.prototype.filter.call(document.querySelectorAll(%1), function (e) {"
                       " var range = document.createRange(); range.selectNodeContents(e);"
                       " var text = range.getBoundingClientRect(), box = e.getBoundingClientRect();"
                       " return text.width > box.width + 0.5 || text.height > box.height + 0.5;"
                       "}).map(function (e) { return e.textContent; })")
            .arg(scriptString(selector));
    QStringList texts;
    for (const QJsonValue v : evaluateInPage(reader ? reader->webView() : nullptr, script).toArray())
        texts.append(v.toString());
    return texts;
}

QRect RoadApp::nodeFrame(const SceneNode* node) const {
    if (!node || !node->scene() || !window())
        return {};
    // Only the first visible view showing the node's scene is used, even when several show it.
    for (SceneView* view : window()->findChildren<SceneView*>()) {
        if (view->scene().get() != node->scene() || !view->isVisible())
            continue;
        const QRectF frame = node->calculateAccumulatedFrame();
        QPolygonF corners;
        for (const QPointF& corner : {frame.topLeft(), frame.bottomRight()}) {
            // The accumulated frame lies in the parent's coordinates, so its corners are taken to
            // the scene root before the view maps them to the window. A root node's frame is
            // already in scene coordinates.
            const QPointF inScene = node->parent() ? node->parent()->convertPointToRoot(corner) : corner;
            corners << view->mapTo(window(), view->convertPointFromScene(inScene));
        }
        // Only the top-left and bottom-right corners are mapped. Their bounding rectangle is
        // widened to whole pixels.
        return corners.boundingRect().toAlignedRect();
    }
    return {};
}

SceneNode* RoadApp::findNode(const QString& name) const {
    if (!window())
        return nullptr;
    for (SceneView* view : window()->findChildren<SceneView*>()) {
        if (!view->isVisible() || !view->scene())
            continue;
        // Views are tried in findChildren order, and the first visible view whose scene finds the
        // name wins.
        if (const SceneNodePtr found = view->scene()->childNodeWithName(QStringLiteral("//") + name))
            return found.get();
    }
    return nullptr;
}
