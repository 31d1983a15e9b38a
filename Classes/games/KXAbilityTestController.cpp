/*
 * Runs the personality test screen. loadView and viewDidLoad build the ready picture, title, back,
 * start and share buttons, and prepareData adds the hidden option items, question label and graph.
 * Start moves m_steps into answering: the ready widgets fade out, question 0 fades in, and option
 * taps stay off until the fades end. Each tapped option passes its tag to m_steps, then the
 * options and question are faded out, refilled and faded back in, until m_steps reports the test
 * finished. The answers are then uploaded. A reply with six or more scores is stored in the
 * account profile and drawn by the graph, which reads its values back from this controller.
 * Sharing grabs a screenshot of the chart area and sends it through a share manager created on
 * first use.
 */
#include "games/KXAbilityTestController.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "foundation/KXConstants.h"
#include "games/KXAbilityTestLayout.h"
#include "store/JSUserProfile.h"
#include "store/JSUserProperty.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ResizeWatch.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "uikit/TransitionInOut.h"

#include <QLabel>

namespace {

// Fades that only change the alpha.
constexpr int kInPlace = -1;
// Directions passed to TransitionInOut when the result heading and the share button slide in.
constexpr int kFromAbove = 2;
constexpr int kFromBelow = 0;

const QColor kQuizBackground(QStringLiteral("#2b2346"));
const QColor kQuestionColor(QStringLiteral("#fff055"));

// The label's text colour goes through the palette, so it follows the given colour rather than the
// style default.
QLabel* quizLabel(QWidget* parent, const QString& name, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

Button* quizButton(QWidget* parent, const QString& name, const QString& title) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setObjectName(name);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(KXStyle::confirmColor());
    return button;
}

} // namespace

KXAbilityTestController::KXAbilityTestController(QObject* parent) : ViewController(parent) {}

void KXAbilityTestController::loadView() {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, kQuizBackground);
    page->setPalette(palette);
    // Resizes of the page re-run the layout, which may fire before viewDidLoad has built the
    // subviews.
    ResizeWatch::install(page, [this] { layoutSubviews(); });
    setView(page);
}

void KXAbilityTestController::viewDidLoad() {
    QWidget* page = view();
    m_readyPicture = new ImageView(page);
    m_readyPicture->setObjectName(QStringLiteral("readyBackgroundImageView"));
    m_readyPicture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_readyPicture->setImage(KXAppImage::named(QStringLiteral("abilityTestReady")));
    m_titleLabel = quizLabel(page, QStringLiteral("titleLabel"),
                             Fonts::font(QString::fromLatin1(KXStyle::kMediumFont), 18), Qt::white);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(KXLocalizedString("Personality test"));
    m_backButton = new Button(Button::Type::Custom, page);
    m_backButton->setObjectName(QStringLiteral("onBack"));
    m_backButton->setImage(KXAppImage::named(QStringLiteral("BackButton")));
    connect(m_backButton, &QAbstractButton::clicked, this, [this] { onBack(); });
    m_startButton = quizButton(page, QStringLiteral("startButton"), KXLocalizedString("Start test"));
    connect(m_startButton, &QAbstractButton::clicked, this, [this] { onStartTest(); });
    m_shareButton = quizButton(page, QStringLiteral("shareButton"), KXLocalizedString("Share"));
    // The share button stays hidden until showResult slides it in.
    m_shareButton->setVisible(false);
    connect(m_shareButton, &QAbstractButton::clicked, this, [this] { onShare(); });
    m_itemType = 1;
    prepareData();
    // The items are still hidden here; they get a placeholder picture and the question-0 option
    // texts until showQuestion(0) fills in the real pictures.
    for (KXAbilityTestItem* item : m_items)
        item->configureViewWithImage(KXAppImage::named(QStringLiteral("LoadingAvatar")),
                                     KXAbilityTestTexts::option(0, item->tag()), m_itemType);
    layoutSubviews();
}

void KXAbilityTestController::prepareData() {
    QWidget* page = view();
    // One item per option, tagged 0 to kOptionCount-1. The tag is the option index used for
    // pictures, texts, layout and the answer passed to m_steps.
    for (int tag = 0; tag < KXAbilityTestTexts::kOptionCount; ++tag) {
        auto* item = new KXAbilityTestItem(page);
        item->setObjectName(QStringLiteral("testItem%1").arg(tag + 1));
        item->setTag(tag);
        item->setOwner(this);
        item->setVisible(false);
        m_items.append(item);
    }
    m_questionLabel = quizLabel(page, QStringLiteral("questionLabel"),
                                Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13), kQuestionColor);
    m_questionLabel->setWordWrap(true);
    m_questionLabel->setVisible(false);
    m_startButton->setCornerRadius(5);
    m_shareButton->setCornerRadius(5);
    m_graph = new KXAbilityGraph(page);
    m_graph->setObjectName(QStringLiteral("abilityGraph"));
    // The graph pulls its size and values from this controller through graphSizeOfLengh and
    // graphOfAbilityValues.
    m_graph->setDataSource(this);
    m_graph->setVisible(false);
}

void KXAbilityTestController::layoutSubviews() {
    // m_graph is the last subview prepareData creates. While it is null the widgets are not all
    // built, so the resize callback does nothing.
    if (!m_graph)
        return;
    const QSizeF size = view()->size();
    m_readyPicture->setGeometry(KXAbilityTestLayout::readyPictureFrame(size).toRect());
    m_titleLabel->setGeometry(KXAbilityTestLayout::titleFrame(size).toRect());
    m_backButton->setGeometry(KXAbilityTestLayout::backButtonFrame(size).toRect());
    m_startButton->setGeometry(KXAbilityTestLayout::startButtonFrame(size).toRect());
    m_shareButton->setGeometry(KXAbilityTestLayout::shareButtonFrame(size).toRect());
    m_questionLabel->setGeometry(KXAbilityTestLayout::questionFrame(size).toRect());
    m_graph->setGeometry(KXAbilityTestLayout::chartViewFrame(size).toRect());
    for (KXAbilityTestItem* item : m_items)
        item->setGeometry(KXAbilityTestLayout::optionFrame(item->tag(), size).toRect());
}

void KXAbilityTestController::onStartTest() {
    // Nothing happens unless m_steps accepts the start.
    if (m_steps.start())
        goNextStep(KXAbilityTestSteps::Answering);
}

void KXAbilityTestController::onBack() {
    dismissViewController(true);
}

void KXAbilityTestController::goNextStep(int step) {
    if (step == KXAbilityTestSteps::Answering) {
        // The start button is disabled at once so that a second tap during its fade cannot start
        // the test again.
        m_startButton->setEnabled(false);
        setOptionTapsEnabled(false);
        TransitionInOut::transitionOut(m_readyPicture, kInPlace);
        QPointer<KXAbilityTestController> self(this);
        // The first question is only set up when the start button has finished fading out. The
        // guard drops the callback if the controller is gone by then.
        TransitionInOut::transitionOut(m_startButton, kInPlace, [self] {
            if (!self)
                return;
            self->showQuestion(0);
            TransitionInOut::transitionIn(self->m_questionLabel, kInPlace);
            for (KXAbilityTestItem* item : self->m_items)
                TransitionInOut::transitionIn(item, kInPlace);
        });
        // Scheduled now, alongside the fades, so the taps come back once both the fade-out and the
        // fade-in have had time to run.
        enableOptionsAfterFades();
        return;
    }
    if (step == KXAbilityTestSteps::Result) {
        // The step is marked finished before the upload, so late taps, which itemDidClick checks
        // against the answering step, are ignored from here on.
        m_steps.finish();
        uploadTestAnswers();
    }
}

void KXAbilityTestController::showQuestion(int index) {
    m_questionLabel->setText(KXAbilityTestTexts::question(index));
    for (KXAbilityTestItem* item : m_items)
        item->configureViewWithImage(getOptionImageWithQuestionIndex(index, item->tag()),
                                     KXAbilityTestTexts::option(index, item->tag()), m_itemType);
}

QImage KXAbilityTestController::getOptionImageWithQuestionIndex(int question, int item) const {
    return KXAppImage::named(KXAbilityTestTexts::pictureName(question, item));
}

void KXAbilityTestController::setOptionTapsEnabled(bool enabled) {
    for (KXAbilityTestItem* item : m_items)
        item->setTapsEnabled(enabled);
}

void KXAbilityTestController::itemDidClick(KXAbilityTestItem* item) {
    // Taps outside the answering step are ignored.
    if (!item || m_steps.step() != KXAbilityTestSteps::Answering)
        return;
    // One answer per question: the options take no taps until the next one has faded in.
    setOptionTapsEnabled(false);
    // The tag is handed to m_steps.answer, and its return value tells goNextQuestion whether the
    // test is finished.
    goNextQuestion(m_steps.answer(item->tag()));
}

void KXAbilityTestController::goNextQuestion(bool finished) {
    QPointer<KXAbilityTestController> self(this);
    if (finished) {
        for (KXAbilityTestItem* item : m_items)
            TransitionInOut::transitionOut(item, kInPlace);
        TransitionInOut::transitionOut(m_questionLabel, kInPlace, [self] {
            if (self)
                self->goNextStep(KXAbilityTestSteps::Result);
        });
        return;
    }
    // The index is read after m_steps.answer has taken the tap, so the options are refilled with
    // the question m_steps now points at.
    const int index = m_steps.currentQuestionIndex();
    for (KXAbilityTestItem* item : m_items) {
        // Each fade callback holds its own guard, so an item deleted during its fade is skipped
        // without touching the others.
        QPointer<KXAbilityTestItem> option(item);
        TransitionInOut::transitionOut(item, kInPlace, [self, option, index] {
            if (!self || !option)
                return;
            // The new picture and text are set while the item is invisible, between its fade-out
            // and fade-in.
            option->configureViewWithImage(self->getOptionImageWithQuestionIndex(index, option->tag()),
                                           KXAbilityTestTexts::option(index, option->tag()),
                                           self->m_itemType);
            TransitionInOut::transitionIn(option, kInPlace);
        });
    }
    TransitionInOut::transitionOut(m_questionLabel, kInPlace, [self, index] {
        if (!self)
            return;
        self->m_questionLabel->setText(KXAbilityTestTexts::question(index));
        TransitionInOut::transitionIn(self->m_questionLabel, kInPlace);
    });
    enableOptionsAfterFades();
}

void KXAbilityTestController::enableOptionsAfterFades() {
    // The options fade out and in again: one second each.
    QPointer<KXAbilityTestController> self(this);
    // The step is checked again when the timer fires. If the last answer finished the test in the
    // meantime, the options stay disabled.
    AnimationClock::after(this, 2 * TransitionInOut::kDurationMs, [self] {
        if (self && self->m_steps.step() == KXAbilityTestSteps::Answering)
            self->setOptionTapsEnabled(true);
    });
}

void KXAbilityTestController::uploadTestAnswers() {
    const std::shared_ptr<JSUserProfile> profile =
        KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
    const auto failed = [] {
        KXUtil::showTostWithMessage(
            KXLocalizedString("There seem to be an issue with your internet connection."));
    };
    // Without a signed-in profile or user id no request is sent, and the user sees the same toast
    // as for a network failure.
    if (!profile || !profile->user_id) {
        failed();
        return;
    }
    QPointer<KXAbilityTestController> self(this);
    KXAPI::commitTestWithParameters(
        {{QStringLiteral("user_id"), *profile->user_id},
         {QStringLiteral("test_answer"), m_steps.testAnswer()}},
        [self, failed](QList<std::shared_ptr<JSUserProperty>> properties, std::optional<KXError> error) {
            // The chart draws six scores: a shorter list is as good as no answer.
            if (error || properties.size() < 6) {
                failed();
                return;
            }
            const std::shared_ptr<JSUserProfile> current =
                KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
            // The profile is read again in the callback and updated before the controller check.
            // The scores therefore reach the account even if the screen was closed during the
            // request.
            current->user_property = properties;
            KXAccountManager::sharedManager().updateUserDetailedProfile(current);
            if (!self)
                return;
            // Stored for graphOfAbilityValues, which the graph reads while drawGraph runs.
            self->m_userProperties = properties;
            self->showResult();
        },
        this);
}

void KXAbilityTestController::showResult() {
    m_graph->setVisible(true);
    // The graph is made visible before drawing so that it has its frame. showGraph(true) then
    // presents the drawn chart.
    m_graph->drawGraph();
    m_graph->showGraph(true);
    // The heading replaces the question text in the same label, which was faded out when the last
    // answer came in.
    m_questionLabel->setText(KXAbilityTestTexts::resultHeading());
    TransitionInOut::transitionIn(m_questionLabel, kFromAbove);
    TransitionInOut::transitionIn(m_shareButton, kFromBelow);
}

double KXAbilityTestController::graphSizeOfLengh() {
    return KXAbilityTestLayout::kChartLength;
}

QList<double> KXAbilityTestController::graphOfAbilityValues() {
    QList<double> values;
    // At most the first six scores are used. A null entry or a missing score counts as 0.
    for (int i = 0; i < 6 && i < m_userProperties.size(); ++i)
        values.append(m_userProperties.at(i) ? double(m_userProperties.at(i)->p_score.value_or(0)) : 0.0);
    return values;
}

void KXAbilityTestController::onShare() {
    // The manager and its popup are created on the first tap and reused after that. A null popup
    // means the tap shows nothing.
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
        m_popupView = m_shareManager->generatePopupShareList();
    }
    if (m_popupView)
        m_popupView->popup();
}

QImage KXAbilityTestController::getAbilityGraphImage() {
    // Only the shareShotFrame part of the page goes into the shared picture, captured as it looks
    // at that moment.
    return view()->grab(KXAbilityTestLayout::shareShotFrame(view()->size()).toRect()).toImage();
}

void KXAbilityTestController::managerWillShare(int shareType) {
    if (!m_shareManager)
        return;
    QPointer<KXAbilityTestController> self(this);
    m_shareManager->shareContent(
        KXLocalizedString("Only one of my best friends to see the truth!Click to see!"),
        getAbilityGraphImage(), QUrl(),
        KXLocalizedString("After evaluation through Tessel, I turned out to be such a person..."),
        KXConstants::storePageURL(), 2, shareType, view(),
        [self](int platform, int state, const QVariantMap&, std::optional<KXError>, bool) {
            // Other share states are ignored. Only success or failure produce a toast, after
            // kShareToastDelayMs.
            if (!self || (state != KXShareManager::Success && state != KXShareManager::Failure))
                return;
            const bool success = state == KXShareManager::Success;
            AnimationClock::after(self, kShareToastDelayMs, [self, success, platform] {
                if (!self)
                    return;
                self->shareTimer(success);
                // Share statistics are sent only for a successful share, with the platform the
                // share manager reported.
                if (success)
                    KXShareManager::analyticsShareStatisticsWithType(platform);
            });
        });
}

void KXAbilityTestController::shareTimer(bool success) {
    KXUtil::showTostWithMessage(KXLocalizedString(success ? "Share success!" : "Share failed."));
}
