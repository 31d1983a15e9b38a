#pragma once
// The works list's publish form: the title and the category tags of a draft before it is published
// from its preview. Like the editor's form it checks the title and hands the title and the chosen
// tags on; unlike it, it keeps on opening only tags of its default list, shows the choice as one
// line with a "Choose Tags" button, offers share buttons when readyToPublish is set, and closes
// itself after a valid confirmation (back to its delegate's screen, or its navigation dismissed).
#include "publish_form/KXComicInfoRules.h"
#include "publish_form/KXTagsPopupView.h"
#include "social/KXShareManager.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <QStringList>

class Button;
class KXPopupView;
class QLabel;
class QLineEdit;

class KXComicInfoEditDelegate {
  public:
    virtual ~KXComicInfoEditDelegate() = default;
    // A valid confirmation: the cleaned title and the tags joined by "," (empty when none).
    virtual void comicInfoEditEndingWithTitle(const QString& title, const QString& tags) = 0;
    // A platform of the share area was tapped.
    virtual void comicInfoEditNeedShareWithType(int shareType) = 0;
};

class KXComicInfoEditController : public ViewController,
                                  public KXTagsPopupViewDelegate,
                                  public KXShareManagerProtocol {
    Q_OBJECT
  public:
    KXComicInfoEditController(const QString& title, const QStringList& defaultTags,
                              const QString& selectedTags, QObject* parent = nullptr);

    // Held weakly: a QObject implementing KXComicInfoEditDelegate (a screen, to be popped back to).
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegateObject() const { return m_delegate; }
    bool readyToPublish() const { return m_readyToPublish; }
    void setReadyToPublish(bool ready) { m_readyToPublish = ready; }

    QString comicTitle() const { return m_comicTitle; }
    QStringList defaultTags() const { return m_defaultTags; }
    QStringList selectedTags() const { return m_selectedTags; }
    QLineEdit* textField() const { return m_textField; }
    QLabel* tagsLabel() const { return m_tagsLabel; }
    Button* chooseTagsButton() const { return m_chooseTagsButton; }
    KXTagsPopupView* tagsPopupView() const { return m_tagsPopup; }
    KXPopupView* sharePanel() const { return m_sharePanel; }
    QWidget* titleBand() const { return m_textBgView; }

    void onPublish();
    void onBack();
    void onChooseTags();
    void onTap();
    void tagsDidChange(const QString& tags) override;
    void managerWillShare(int shareType) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KXComicInfoEditDelegate* delegate() const;
    void buildViews();
    void layoutViews();
    void setUpNavigationBar();
    void refreshTagsLabel();
    bool isLowered() const;
    void confirmAndQuit();

    QString m_comicTitle;
    QStringList m_defaultTags;
    QStringList m_selectedTags;
    bool m_readyToPublish = false;
    QPointer<QObject> m_delegate;
    QWidget* m_ownBar = nullptr; // only without a navigation controller
    QLabel* m_hintLabel = nullptr;
    QWidget* m_textBgView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLineEdit* m_textField = nullptr;
    QWidget* m_labelBgView = nullptr;
    QLabel* m_tagsTitle = nullptr;
    QLabel* m_tagsLabel = nullptr;
    Button* m_chooseTagsButton = nullptr;
    QLabel* m_sharePromptLabel = nullptr;
    KXShareManager* m_shareManager = nullptr;
    KXPopupView* m_sharePanel = nullptr;
    QPointer<KXTagsPopupView> m_tagsPopup;
};
