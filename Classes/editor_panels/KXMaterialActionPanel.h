#pragma once
// The element function bar: a bottom panel that slides up when something on the page is selected,
// with a tile per function and, for a speech bubble, a caption box. It decides nothing: taps,
// caption changes and its hiding go to its delegate (the draw wizard), held weakly.
//
//   panel->setDelegate(wizard);                       // a std::weak_ptr to the delegate
//   QList<KXMaterialActionItem> items;
//   for (const QVariantMap& f : KXFunctionGenerater::generateDialogAction())
//       items.append(KXMaterialActionItem::itemWithFuntionData(f));
//   panel->setItems(items, true);
//   panel->show();
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class Button;
class QPlainTextEdit;
class QLabel;
class KXMaterialActionPanel;

struct KXMaterialActionItem {
    QImage itemImage;
    QString itemTitle;
    QString itemInfo; // the function id

    static KXMaterialActionItem itemWithFuntionData(const QVariantMap& function);
    QString description() const;
};

class KXMaterialActionPanelDelegate {
  public:
    virtual ~KXMaterialActionPanelDelegate() = default;
    virtual void materialActionPanelDidTapItem(KXMaterialActionPanel* panel,
                                               const KXMaterialActionItem& item) = 0;
    virtual void materialActionPanelTextViewDidChange(KXMaterialActionPanel* panel, const QString& text) = 0;
    virtual void didHideMaterialActionPanel(KXMaterialActionPanel* panel) = 0;
};

class KXMaterialActionPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kTileSide = 80;

    explicit KXMaterialActionPanel(QWidget* parent = nullptr);
    ~KXMaterialActionPanel() override;

    void setDelegate(const std::weak_ptr<KXMaterialActionPanelDelegate>& delegate) { m_delegate = delegate; }
    void setItems(const QList<KXMaterialActionItem>& items, bool showTextView);
    // Fills the caption box without telling the delegate.
    void setTextViewContent(const QString& text);
    // Slides in (only when hidden); pinned to the bottom of its parent.
    void show();
    // Always hides and tells the delegate.
    void hide();
    bool isShown() const { return m_shown; }

    QList<KXMaterialActionItem> items() const { return m_items; }
    bool showsTextView() const { return m_showTextView; }
    QPlainTextEdit* textView() const { return m_textView; }
    QList<Button*> tiles() const { return m_tiles; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeInParent();
    void layoutTiles();
    void onKeyboard(bool shown, double keyboardHeight);

    std::weak_ptr<KXMaterialActionPanelDelegate> m_delegate;
    QList<KXMaterialActionItem> m_items;
    QList<Button*> m_tiles;
    bool m_showTextView = true;
    bool m_shown = false;
    bool m_settingText = false;
    double m_keyboardHeight = 0;
    QWidget* m_header = nullptr;
    QWidget* m_grid = nullptr;
    QPlainTextEdit* m_textView = nullptr;
};
