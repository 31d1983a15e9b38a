#pragma once
// Word-wrapped text rendered into the sprite's texture: a sprite whose size is the laid-out
// text (whole points, rounded up) and whose anchor is its centre. The paragraph width bounds
// the lines (0: the scene's width, else 375); maxHeight bounds the text (0: unlimited; the last
// line that fits is the last shown). Every setter lays the text out again. Empty text (or
// nothing to show) clears the texture and the size.
#include "scene/SpriteNode.h"

#include <QStringList>

class TextSpriteNode;
using TextSpriteNodePtr = std::shared_ptr<TextSpriteNode>;

class TextSpriteNode : public SpriteNode {
  public:
    enum class Alignment { Center = 0, Left = 1, Right = 2 };

    TextSpriteNode();
    explicit TextSpriteNode(const QString& fontName);
    static TextSpriteNodePtr textSpriteWithFontNamed(const QString& fontName);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString fontName() const { return m_fontName; }
    void setFontName(const QString& name);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    double paragraphWidth() const { return m_paragraphWidth; }
    void setParagraphWidth(double width);
    double maxHeight() const { return m_maxHeight; }
    void setMaxHeight(double height);
    double lineSpacing() const { return m_lineSpacing; } // multiple of the natural line height
    void setLineSpacing(double spacing);
    // Pixels per point of the rendered texture (the screen scale; 2 by default).
    static void setContentScale(qreal scale);
    static qreal contentScale();

    // The laid-out lines in order (the characters of each, as in the text).
    QStringList lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    // The text with a "\n" before each line that does not already follow a line break: the
    // wrap points made explicit (every line of the paragraph, maxHeight not applied).
    QString wrappedText() const;
    // The paragraph width actually used (after the 0 rule).
    double effectiveParagraphWidth() const;
    // Lays out and renders now (setters do it; call after adding to a scene when width is 0).
    void retexture();

  private:
    void didChangeParent() override;

    QString m_text;
    QString m_fontName = QStringLiteral("Helvetica");
    double m_fontSize = 32;
    QColor m_fontColor{Qt::white};
    Alignment m_alignment = Alignment::Center;
    double m_paragraphWidth = 0;
    double m_maxHeight = 0;
    double m_lineSpacing = 1;
    QStringList m_lines;
    QStringList m_allLines;
};
