#pragma once
// The personality quiz, presented by the own profile's "AbilityTestSegue" ("KXAbilityTestController"
// of "Main"): a ready picture with a start button, then six questions of four picture options
// (KXAbilityTestItem), one tap each, with one-second fades between them; the answers go to
// User/commit_test and the six trait scores the server sends come back as the hexagon chart
// (KXAbilityGraph, 250 points) under a heading, with a share button that shares a picture of it.
// The steps are KXAbilityTestSteps, the frames KXAbilityTestLayout; this class holds the widgets,
// the fades (animation clock), the upload and the share.
//
// A reply with fewer than six scores is not drawn: it is told as a failed upload. The back button
// dismisses the screen; a new visit starts at the ready step.
#include "games/KXAbilityTestItem.h"
#include "games/KXAbilityTestSteps.h"
#include "social/KXShareManager.h"
#include "ui/ViewController.h"
#include "uikit/KXAbilityGraph.h"
#include "uikit/KXPopupView.h"

#include <QList>
#include <QPointer>
#include <memory>

class Button;
class ImageView;
class JSUserProperty;
class QLabel;

class KXAbilityTestController : public ViewController,
                                public KXTestItemDelegate,
                                public KXAbilityGraphDataSource,
                                public KXShareManagerProtocol {
    Q_OBJECT
  public:
    static constexpr int kShareToastDelayMs = 500;

    explicit KXAbilityTestController(QObject* parent = nullptr);

    // The storyboard's outlets and actions.
    void onStartTest();
    void onBack();
    void onShare();

    void itemDidClick(KXAbilityTestItem* item) override;
    double graphSizeOfLengh() override;
    QList<double> graphOfAbilityValues() override;
    void managerWillShare(int shareType) override;

    qint64 itemType() const { return m_itemType; }
    int step() const { return m_steps.step(); }
    int currentQuestionIndex() const { return m_steps.currentQuestionIndex(); }
    int currentSelectedOptionIndex() const { return m_steps.currentSelectedOptionIndex(); }
    QList<int> answers() const { return m_steps.answers(); }
    QList<std::shared_ptr<JSUserProperty>> userProperties() const { return m_userProperties; }
    KXAbilityGraph* abilityGraph() const { return m_graph; }
    ImageView* readyBackgroundImageView() const { return m_readyPicture; }
    Button* startButton() const { return m_startButton; }
    Button* shareButton() const { return m_shareButton; }
    Button* backButton() const { return m_backButton; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* questionLabel() const { return m_questionLabel; }
    QList<KXAbilityTestItem*> testItems() const { return m_items; }
    KXShareManager* shareManager() const { return m_shareManager; }
    KXPopupView* popupView() const { return m_popupView; }
    // What the share picture shows: the chart's frame grown by 20 points, at the screen's scale.
    QImage getAbilityGraphImage();

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    void prepareData();
    void layoutSubviews();
    void goNextStep(int step);
    void goNextQuestion(bool finished);
    void showQuestion(int index);
    void setOptionTapsEnabled(bool enabled);
    void enableOptionsAfterFades();
    void uploadTestAnswers();
    void showResult();
    void shareTimer(bool success);
    QImage getOptionImageWithQuestionIndex(int question, int item) const;

    KXAbilityTestSteps m_steps;
    qint64 m_itemType = 1;
    QList<std::shared_ptr<JSUserProperty>> m_userProperties;
    QPointer<KXShareManager> m_shareManager;
    QPointer<KXPopupView> m_popupView;
    ImageView* m_readyPicture = nullptr;
    Button* m_startButton = nullptr;
    Button* m_shareButton = nullptr;
    Button* m_backButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_questionLabel = nullptr;
    KXAbilityGraph* m_graph = nullptr;
    QList<KXAbilityTestItem*> m_items;
};
