#pragma once
// The element that carries text: a speech bubble (a picture with a text area), a pinned caption
// ("locked": fixed to a page edge, not draggable), or a free-size text box ("adjustable" with a
// background style) whose background the scene draws and which the spinner resizes. Bubbles keep
// their own user interaction and take their touches from the scene; they never scale or turn by
// touch or gesture.
#include "editor/KXDrawEntity.h"
#include "scene/TextSpriteNode.h"

#include <QRectF>

class KXDrawDialog;
using KXDrawDialogPtr = std::shared_ptr<KXDrawDialog>;

class KXDrawDialog : public KXDrawEntity {
  public:
    // Longer texts are cut to this many characters (the user is told).
    static constexpr int kMaxTextLength = 500;
    static inline const QString kFontName = QStringLiteral("NotoSansCJKsc-Medium");

    static KXDrawDialogPtr initWithData(const QJsonObject& record, const QSizeF& blockBounds);
    // A bubble from its document object, placed as stored (the canvas adds it to its layer first).
    static KXDrawDialogPtr fromDialogObject(const KXDialogObject& object, const QSizeF& blockBounds);

    // Sets the text; a text over kMaxTextLength characters is cut and a toast says so. Returns
    // false when it was cut.
    bool setText(const QString& text);
    QString getText() const;
    // The text with a line break wherever the label wraps.
    QString getH5ReadyText() const;
    void setFontColor(const QColor& colour);
    QColor fontColor() const;
    void setFlipped(int state);
    void flip() override;
    void setDialogRect(const QRectF& rect);
    void setSizeByBR(const QPointF& point);

    bool isFreeSize() const { return m_freeSize; }
    bool isLocked() const { return m_isLocked; }
    QString dir() const { return m_dir; }
    QString dialogType() const { return m_dialogType; }
    QString dialogDir() const { return m_dialogDir; }
    QRectF dialogRect() const { return m_dialogRect; }
    QRectF initialRect() const { return m_initialRect; }
    QRectF defaultRect() const { return m_defaultRect; }
    TextSpriteNodePtr dialogText() const { return m_dialogText; }
    ShapeNodePtr dialogBG() const { return m_dialogBG; }

    KXElementObject elementObject() const override;
    KXDialogObject dialogObject() const;

    void onBRScaleMove() override;
    void onBRScaleUp() override;

  protected:
    void setupEntity() override;
    bool spinnerTurns() const override { return false; }

  private:
    void setupDialog();
    void updateControls();
    void createDialogBG();
    // The picture's scaled half width and height.
    QSizeF pictureHalfSize() const;
    void placeLabelInTextArea();

    ShapeNodePtr m_dialogBG;
    bool m_isLocked = false;
    bool m_freeSize = false;
    QString m_dir;
    QString m_dialogType;
    QString m_dialogDir;
    TextSpriteNodePtr m_dialogText;
    QRectF m_dialogRect;
    QRectF m_initialRect;
    QRectF m_defaultRect;
    QColor m_fontColour = Qt::black;
};
