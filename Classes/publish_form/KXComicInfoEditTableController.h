#pragma once
// The publish form: the comic's title and its category tags before publishing (readyToPublish) or
// only to edit them. It checks the title, joins the chosen tags with "," and hands both to its
// delegate; it never talks to the server and does not close itself on confirming.
#include "publish_form/KXTagsPopupView.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <QStringList>

class QLineEdit;
class QLabel;
class Button;

class KXComicInfoEditProtocol {
  public:
    virtual ~KXComicInfoEditProtocol() = default;
    virtual void comicInfoEditEndingWithTitle(const QString& title, const QString& tags) = 0;
    // The preview row: with the title as typed and the chosen tags joined by ",", not yet confirmed,
    // so the preview shows them and a form opened from the preview starts from them.
    virtual void comicInfoEditWillPreviewComic(const QString& title, const QString& tags) = 0;
};

class KXComicInfoEditTableController : public ViewController, public KXTagsPopupViewDelegate {
    Q_OBJECT
  public:
    KXComicInfoEditTableController(const QString& title, const QStringList& defaultTags,
                                   const QString& selectedTags, QObject* parent = nullptr);

    // The delegate is held weakly (a QObject implementing KXComicInfoEditProtocol).
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    bool readyToPublish() const { return m_readyToPublish; }
    void setReadyToPublish(bool ready) { m_readyToPublish = ready; }

    QString comicTitle() const { return m_comicTitle; }
    QStringList selectedTags() const { return m_selectedTags; }
    QLineEdit* textField() const { return m_titleField; }
    KXTagsPopupView* tagsPopupView() const { return m_tagsPopup; }

    void onPublish();
    void onBack();
    void openTagChooser();
    void previewComic();
    void tagsDidChange(const QString& tags) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void refreshTags();
    void endEditing();
    KXComicInfoEditProtocol* delegate() const;

    QString m_comicTitle;
    QStringList m_defaultTags;
    QStringList m_selectedTags;
    bool m_readyToPublish = false;
    QPointer<QObject> m_delegate;
    QLineEdit* m_titleField = nullptr;
    QWidget* m_tagsRow = nullptr;
    QList<Button*> m_tagButtons;
    KXTagsPopupView* m_tagsPopup = nullptr;
};
