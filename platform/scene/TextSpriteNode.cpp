/*
 * Lays the node's text out with QTextLayout in the font at its reference size, then scales to the
 * font size and paints the shown lines into a transparent image that becomes the sprite's texture.
 * Every setter stores its value and calls retexture, which rebuilds the shown lines (m_lines),
 * every wrapped line (m_allLines), the texture and the size together. The content scale is shared
 * by all nodes and sets how many pixels each point gets. When the paragraph width is 0 the scene's
 * width is used, so moving the node to a new parent lays it out again.
 */
#include "scene/TextSpriteNode.h"

#include "scene/Scene.h"
#include "scene/SceneFonts.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {
// Shared by every node and read only inside retexture, so a new scale affects textures built
// afterwards, not existing ones.
qreal g_contentScale = 2.0;
constexpr double kDetachedWidth = 375;
} // namespace

TextSpriteNode::TextSpriteNode() : SpriteNode(Kind::TextSprite) {
    setColorBlendFactor(0);
}

TextSpriteNode::TextSpriteNode(const QString& fontName)
    : SpriteNode(Kind::TextSprite), m_fontName(fontName) {}

TextSpriteNodePtr TextSpriteNode::textSpriteWithFontNamed(const QString& fontName) {
    return std::make_shared<TextSpriteNode>(fontName);
}

void TextSpriteNode::setContentScale(qreal scale) {
    // A zero or negative scale falls back to 1, so image dimensions stay positive.
    g_contentScale = scale > 0 ? scale : 1.0;
}
qreal TextSpriteNode::contentScale() {
    return g_contentScale;
}

void TextSpriteNode::setText(const QString& text) {
    m_text = text;
    retexture();
}
void TextSpriteNode::setFontName(const QString& name) {
    m_fontName = name;
    retexture();
}
void TextSpriteNode::setFontSize(double size) {
    m_fontSize = size;
    retexture();
}
void TextSpriteNode::setFontColor(const QColor& color) {
    m_fontColor = color;
    retexture();
}
void TextSpriteNode::setAlignment(Alignment alignment) {
    m_alignment = alignment;
    retexture();
}
void TextSpriteNode::setParagraphWidth(double width) {
    m_paragraphWidth = width;
    retexture();
}
void TextSpriteNode::setMaxHeight(double height) {
    m_maxHeight = height;
    retexture();
}
void TextSpriteNode::setLineSpacing(double spacing) {
    m_lineSpacing = spacing;
    retexture();
}

void TextSpriteNode::didChangeParent() {
    // Only a width taken from the scene can change with the parent; an explicit width needs no new
    // layout.
    if (m_paragraphWidth <= 0)
        retexture();
}

double TextSpriteNode::effectiveParagraphWidth() const {
    if (m_paragraphWidth > 0)
        return m_paragraphWidth;
    // A scene of width 0 (not yet sized) falls through to the fixed width, like a detached node.
    if (const Scene* s = scene(); s && s->size().width() > 0)
        return s->size().width();
    return kDetachedWidth;
}

QString TextSpriteNode::wrappedText() const {
    QString out;
    for (const QString& line : m_allLines) {
        // A line that came from an explicit break already ends in '\n', so none is added: "ab\ncd"
        // gives "ab\ncd", and "abcd" wrapped after "ab" gives the same string.
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
        out += line;
    }
    return out;
}

void TextSpriteNode::retexture() {
    m_lines.clear();
    m_allLines.clear();
    // Set before the early return, so even an empty node is anchored at its centre.
    setAnchorPoint(QPointF(0.5, 0.5));
    if (m_text.isEmpty() || m_fontSize <= 0) {
        setTexture(nullptr);
        setSize(QSizeF(0, 0));
        return;
    }
    const QFont font = SceneFonts::font(m_fontName);
    // Layout happens in reference units and s converts them to points; the wrap width is divided
    // by s, so a paragraph width of 375 with s = 2 wraps at 187.5 units.
    const double s = m_fontSize / SceneFonts::kReferencePixelSize; // points per reference unit
    const double wrapWidth = effectiveParagraphWidth() / s;
    QString layoutText = m_text;
    // The line separator forces a break without starting a new paragraph, and it is one character
    // like '\n', so layout indices still address m_text directly.
    layoutText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(layoutText, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Lines are laid out flush left and aligned later by hand within a box as wide as the widest
    // shown line, not the wrap width.
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    struct Line {
        int start, length;
        double y, width;
    };
    std::vector<Line> lines; // the lines shown
    double y = 0;
    double width = 0;
    // The height limit in reference units; 0 means no limit.
    const double limit = m_maxHeight > 0 ? m_maxHeight / s : 0;
    bool full = false;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(0, y));
        m_allLines.append(m_text.mid(line.textStart(), line.textLength()));
        // The first line is always shown, even if it is taller than the limit. Once full, later
        // lines are still laid out, but only so m_allLines holds every wrapped line.
        if (full || (limit > 0 && !lines.empty() && y + line.height() > limit)) {
            full = true; // laid out for wrappedText() only
            continue;
        }
        lines.push_back(Line{line.textStart(), line.textLength(), y, line.naturalTextWidth()});
        width = std::max(width, line.naturalTextWidth());
        // Spacing is applied after each shown line, so the final y (and the height) includes it
        // after the last line too.
        y += line.height() * m_lineSpacing;
        // With limit 100 and lines of height 40: y becomes 40, then 80; the third line fails 80 +
        // 40 > 100 at the check above and is hidden.
        if (limit > 0 && y >= limit)
            full = true;
    }
    layout.endLayout();
    for (const Line& l : lines)
        m_lines.append(m_text.mid(l.start, l.length));

    // Whole points, rounded up: a width of 100.2 units with s = 0.5 gives 50.1, so 51 points.
    const double wPts = std::ceil(width * s);
    const double hPts = std::ceil(y * s);
    // Text that lays out with no visible width, such as only spaces, gets no texture, as empty
    // text does.
    if (wPts <= 0 || hPts <= 0) {
        setTexture(nullptr);
        setSize(QSizeF(0, 0));
        return;
    }
    const qreal px = g_contentScale;
    // Pixel size is the point size times the content scale, rounded up again.
    QImage image(int(std::ceil(wPts * px)), int(std::ceil(hPts * px)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The painter works in reference units, so layout coordinates map straight to pixels
        // through s × px.
        painter.scale(s * px, s * px);
        painter.setPen(m_fontColor);
        // The box is the rounded point width back in reference units, so it is at least as wide as
        // the widest shown line.
        const double boxWidth = wPts / s;
        // The shown lines are the first lines.size() layout lines, so index i matches in both.
        for (int i = 0; i < layout.lineCount() && i < int(lines.size()); ++i) {
            QTextLine line = layout.lineAt(i);
            double x = 0;
            if (m_alignment == Alignment::Center)
                x = (boxWidth - lines[i].width) / 2;
            else if (m_alignment == Alignment::Right)
                x = boxWidth - lines[i].width;
            // Each line keeps the y set during layout; only x is offset. Centred, a 60-unit line
            // in a 100-unit box starts at x = 20.
            line.draw(&painter, QPointF(x, 0));
        }
    }
    // The image's pixel scale is passed along with it.
    setTexture(SceneTexture::textureWithImage(image, px));
    setSize(QSizeF(wPts, hPts));
}
