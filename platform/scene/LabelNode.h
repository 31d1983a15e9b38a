#pragma once
// One line of text. Font names are the app's (house names map to installed fonts through
// SceneFonts); the size is in scene points. Defaults: white, "Helvetica" 32, centred on the
// baseline.
#include "scene/SceneNode.h"

#include <QColor>
#include <QFont>

class LabelNode;
using LabelNodePtr = std::shared_ptr<LabelNode>;

class LabelNode : public SceneNode {
  public:
    enum class HorizontalAlignment { Center = 0, Left = 1, Right = 2 };
    enum class VerticalAlignment { Baseline = 0, Center = 1, Top = 2, Bottom = 3 };

    LabelNode();
    explicit LabelNode(const QString& fontName);
    static LabelNodePtr labelNodeWithFontNamed(const QString& fontName);
    static LabelNodePtr labelNodeWithText(const QString& text);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString fontName() const { return m_fontName; }
    void setFontName(const QString& name);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QColor fontColor() const { return m_color; }
    void setFontColor(const QColor& color);
    HorizontalAlignment horizontalAlignmentMode() const { return m_hAlign; }
    void setHorizontalAlignmentMode(HorizontalAlignment mode);
    VerticalAlignment verticalAlignmentMode() const { return m_vAlign; }
    void setVerticalAlignmentMode(VerticalAlignment mode);
    SceneBlendMode blendMode() const { return m_blendMode; }
    void setBlendMode(SceneBlendMode mode);

    // The text's box around the position per the alignment modes.
    QRectF contentRect() const override;
    // The box with room for glyphs that reach past their advance, ascent or descent.
    QRectF drawingBounds() const override;
    void drawContent(QPainter& painter) const override;

  private:
    void updateMetrics();

    QString m_text;
    QString m_fontName = QStringLiteral("Helvetica");
    double m_fontSize = 32;
    QColor m_color{Qt::white};
    HorizontalAlignment m_hAlign = HorizontalAlignment::Center;
    VerticalAlignment m_vAlign = VerticalAlignment::Baseline;
    SceneBlendMode m_blendMode = SceneBlendMode::Alpha;
    QFont m_font;         // at SceneFonts::kReferencePixelSize
    double m_advance = 0; // in reference units
    double m_ascent = 0;
    double m_descent = 0;
};
