#pragma once
// The tag chooser: a dimmed layer with a card of the 15 category tags (five rows of three) and a
// close button under it. A tap selects or deselects a tag within two limits (at most three, never
// none once something is chosen); every accepted change is reported at once as one comma-joined
// string. Custom tags of the incoming selection stay in it (and count) without a button.
//
//   auto* chooser = new KXTagsPopupView(KXTagsPopupView::defaultTags(), "category:game");
//   chooser->setDelegate(this);   // a QObject implementing KXTagsPopupViewDelegate
//   chooser->popup();
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class Button;

class KXTagsPopupViewDelegate {
  public:
    virtual ~KXTagsPopupViewDelegate() = default;
    virtual void tagsDidChange(const QString& tags) { (void)tags; }
    virtual void tagsViewDidCancel() {}
    virtual void hiddenView() {}
};

class KXTagsPopupView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxCountOfTags = 3;
    // The category tag list every caller passes, in grid order.
    static QStringList defaultTags();
    static QString defaultTagsText();

    KXTagsPopupView(const QStringList& defaultTags, const QString& selectedTags, QWidget* parent = nullptr);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    // On top of the key window (or the given host).
    void popup(QWidget* host = nullptr);
    void hide();
    // A tap on the button of default tag i.
    void tapTag(int index);

    QStringList selectedTags() const { return m_selectedTags; }
    bool isTagSelected(int index) const;
    QList<Button*> tagButtons() const { return m_buttons; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setButtonSelected(int index, bool selected);
    KXTagsPopupViewDelegate* delegate() const;

    QStringList m_defaultTags;
    QStringList m_selectedTags;
    QList<Button*> m_buttons;
    QWidget* m_card = nullptr;
    Button* m_cancel = nullptr;
    QPointer<QObject> m_delegate;
};
