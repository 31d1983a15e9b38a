/*
 * Builds and runs the publish form for a draft. The controller keeps the title, the default tag
 * list and the chosen tags. It builds its widgets once in viewDidLoad and places them in
 * layoutViews, using frames computed by KXComicInfoRules. Chosen tags come back from a
 * KXTagsPopupView through tagsDidChange and are shown as one line. Share taps and a valid
 * confirmation go to the delegate, a weakly held QObject that is cast to the delegate interface.
 * readyToPublish must be set before the view loads, because the share panel is created only at
 * that point.
 */
#include "publish_form/KXComicInfoEditController.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Height of the form's own bar, used both when it is built and when it is laid out again.
constexpr int kInfoEditOwnBarHeight = 64;

// All labels share one light font; the colour is a CSS colour string such as "#767676".
QLabel* infoEditLabel(const QString& text, int size, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return label;
}

// A white band with a thin line along its top edge.
QWidget* infoEditBand(double lineOpacity, QWidget* parent) {
    auto* band = new QWidget(parent);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("background: white;"));
    auto* line = new QWidget(band);
    line->setObjectName(QStringLiteral("bandLine"));
    // The opacity (0 to 1) becomes an alpha of 0 to 255, so 0.5 gives 127. Only the line's height
    // is set here; its width is set in layoutViews.
    line->setStyleSheet(QStringLiteral("background: rgba(50, 50, 50, %1);").arg(int(lineOpacity * 255)));
    line->setFixedHeight(1);
    return band;
}

} // namespace

KXComicInfoEditController::KXComicInfoEditController(const QString& title, const QStringList& defaultTags,
                                                     const QString& selectedTags, QObject* parent)
    : ViewController(parent), m_comicTitle(title), m_defaultTags(defaultTags) {
    // The incoming comma string is parsed against the default list and then narrowed, so only tags
    // of the default list are kept on opening.
    m_selectedTags = KXComicInfoRules::keepDefaultTags(
        KXComicInfoRules::selectedTags(selectedTags, defaultTags), defaultTags);
}

KXComicInfoEditDelegate* KXComicInfoEditController::delegate() const {
    // Null when no delegate is set, when the object has been destroyed, or when it does not
    // implement KXComicInfoEditDelegate.
    return dynamic_cast<KXComicInfoEditDelegate*>(m_delegate.data());
}

void KXComicInfoEditController::viewDidLoad() {
    setTitle(KXLocalizedString("Publish Comic"));
    QWidget* root = view();
    root->setObjectName(QStringLiteral("comicInfoEditForm"));
    root->setAttribute(Qt::WA_StyledBackground);
    root->setStyleSheet(QStringLiteral("#comicInfoEditForm { background: #e9e9e9; }"));
    // The root's own events are filtered, so a resize re-runs the layout and a tap outside the
    // field ends editing.
    root->installEventFilter(this);
    buildViews();
}

void KXComicInfoEditController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear under the same page name.
    KXUtil::beginLogPageView(QStringLiteral("修改标题"));
    setUpNavigationBar();
    // The layout is redone on each appearance, because isLowered reads the current navigation
    // stack.
    layoutViews();
}

void KXComicInfoEditController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("修改标题"));
}

bool KXComicInfoEditController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()) {
        if (event->type() == QEvent::Resize)
            layoutViews();
        else if (event->type() == QEvent::MouseButtonRelease)
            onTap();
    }
    // Events are always passed on; the filter never swallows them.
    return ViewController::eventFilter(watched, event);
}

void KXComicInfoEditController::buildViews() {
    QWidget* root = view();
    m_hintLabel =
        infoEditLabel(KXLocalizedString("Add tags for your comic and share to friends"), 12, "#767676", root);
    m_hintLabel->setObjectName(QStringLiteral("comicInfoHint"));

    m_textBgView = infoEditBand(0.5, root);
    m_textBgView->setObjectName(QStringLiteral("comicInfoTitleBand"));
    m_titleLabel =
        infoEditLabel(QStringLiteral("%1:").arg(KXLocalizedString("TITLE")), 14, "#767676", m_textBgView);
    m_textField = new QLineEdit(m_textBgView);
    m_textField->setObjectName(QStringLiteral("comicInfoTitleField"));
    m_textField->setAlignment(Qt::AlignCenter);
    m_textField->setPlaceholderText(KXLocalizedString("ENTER A TITLE"));
    m_textField->setClearButtonEnabled(true);
    m_textField->setStyleSheet(QStringLiteral("border: 1px solid rgba(50, 50, 50, 77); background: white;"));
    if (!m_comicTitle.isEmpty())
        m_textField->setText(m_comicTitle);
    // Return ends editing; it does not confirm the form.
    connect(m_textField, &QLineEdit::returnPressed, this, [this] { onTap(); });
    // Keeps m_comicTitle in step once editing ends; onPublish still reads the field directly.
    connect(m_textField, &QLineEdit::editingFinished, this, [this] { m_comicTitle = m_textField->text(); });

    m_labelBgView = infoEditBand(0.3, root);
    m_labelBgView->setObjectName(QStringLiteral("comicInfoTagsBand"));
    m_tagsTitle =
        infoEditLabel(QStringLiteral("%1:").arg(KXLocalizedString("Tags")), 14, "#7e7e7e", m_labelBgView);
    m_tagsLabel = infoEditLabel(QString(), 14, "#767676", m_labelBgView);
    m_tagsLabel->setObjectName(QStringLiteral("comicInfoTagsLabel"));
    m_chooseTagsButton = new Button(Button::Type::Custom, m_labelBgView);
    m_chooseTagsButton->setObjectName(QStringLiteral("comicInfoChooseTags"));
    m_chooseTagsButton->setTitle(KXLocalizedString("Choose Tags"));
    m_chooseTagsButton->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
    m_chooseTagsButton->setTitleColor(QColor(QStringLiteral("#fc6970")), Button::Normal);
    m_chooseTagsButton->setTitleColor(QColor(QStringLiteral("#fc6970")), Button::Disabled);
    m_chooseTagsButton->setTitleColor(Qt::gray, Button::Highlighted);
    m_chooseTagsButton->setBorderWidth(1);
    m_chooseTagsButton->setBorderColor(QColor(QStringLiteral("#fc6970")));
    m_chooseTagsButton->setCornerRadius(3);
    connect(m_chooseTagsButton, &Button::clicked, this, [this] { onChooseTags(); });

    // The popup starts from the chosen tags joined by commas and reports back through
    // tagsDidChange.
    m_tagsPopup = new KXTagsPopupView(KXTagsPopupView::defaultTags(), m_selectedTags.join(QLatin1Char(',')));
    m_tagsPopup->setDelegate(this);
    // The popup has no parent, so it is deleted through this connection when this controller is
    // destroyed.
    connect(this, &QObject::destroyed, m_tagsPopup.data(), &QObject::deleteLater);

    // readyToPublish is read once here, so changing it later neither adds nor removes the share
    // panel.
    if (m_readyToPublish) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
        // The first frame uses the root's width at build time; layoutViews places the panel
        // afterwards.
        m_sharePanel = m_shareManager->generateNormalShareListWithFrame(QRectF(0, 0, root->width(), 200));
        m_sharePanel->setParent(root);
        m_sharePanel->show();
        m_sharePromptLabel =
            infoEditLabel(KXLocalizedString("What a good comic share to friends now:"), 12, "#767676", root);
        m_sharePromptLabel->setObjectName(QStringLiteral("comicInfoSharePrompt"));
        m_sharePromptLabel->setAutoFillBackground(true);
        m_sharePromptLabel->setStyleSheet(QStringLiteral("color: #767676; background: white;"));
        m_sharePromptLabel->setIndent(KXComicInfoRules::kInfoEditMargin);
    }
    // Fills the tags line from the tags chosen at construction.
    refreshTagsLabel();
}

bool KXComicInfoEditController::isLowered() const {
    NavigationController* navigation = navigationController();
    // Without a navigation controller the form counts as lowered.
    if (!navigation)
        return true;
    const QList<ViewController*> stack = navigation->viewControllers();
    // Also lowered when the bottom of the stack is described as KXScreenIds::kMyViewController.
    // The flag only changes the frames that infoEditFrames returns.
    return !stack.isEmpty() && KXScreenHandoff::describe(stack.first()) == KXScreenIds::kMyViewController;
}

void KXComicInfoEditController::layoutViews() {
    // A resize can arrive before buildViews has run, and then there are no widgets to place.
    if (!m_textBgView)
        return;
    const KXComicInfoRules::InfoEditFrames f = KXComicInfoRules::infoEditFrames(view()->size(), isLowered());
    m_hintLabel->setGeometry(f.hint);
    m_textBgView->setGeometry(f.titleBand);
    m_titleLabel->setGeometry(f.titleLabel);
    m_textField->setGeometry(f.titleField);
    m_labelBgView->setGeometry(f.tagsBand);
    m_tagsTitle->setGeometry(f.tagsTitle);
    m_tagsLabel->setGeometry(f.tagsLabel);
    m_chooseTagsButton->setGeometry(f.chooseTags);
    // Each band's top line is stretched to the band's new width and kept one pixel high.
    for (QWidget* band : {m_textBgView, m_labelBgView})
        if (auto* line = band->findChild<QWidget*>(QStringLiteral("bandLine"), Qt::FindDirectChildrenOnly))
            line->setGeometry(0, 0, band->width(), 1);
    // The share widgets exist only when the form was built with readyToPublish, so they are placed
    // only then.
    if (m_sharePanel) {
        m_sharePanel->setGeometry(f.sharePanel);
        m_sharePromptLabel->setGeometry(f.sharePrompt);
    }
    if (m_ownBar)
        m_ownBar->setGeometry(0, 0, view()->width(), kInfoEditOwnBarHeight);
}

void KXComicInfoEditController::setUpNavigationBar() {
    const QString title =
        m_readyToPublish ? KXLocalizedString("Publish Comic") : KXLocalizedString("EDIT TITLE");
    // Inside a navigation controller, the bar items are rebuilt on every appearance and replace
    // the earlier ones.
    if (navigationController()) {
        navigationItem()->setTitle(title);
        const QImage backImage = KXAppImage::named(QStringLiteral("BackButton"));
        // Falls back to a text button when the back image is missing.
        auto* back = backImage.isNull() ? new BarButtonItem(KXLocalizedString("Back"))
                                        : new BarButtonItem(QIcon(QPixmap::fromImage(backImage)));
        back->setObjectName(QStringLiteral("comicInfoEditBack"));
        back->setAction([this] { onBack(); });
        navigationItem()->setLeftBarButtonItem(back);
        auto* publish = new Button(Button::Type::Custom);
        publish->setObjectName(QStringLiteral("comicInfoEditPublish"));
        publish->setFixedSize(64, 30);
        publish->setBackgroundColor(QColor(QStringLiteral("#db55a4")));
        publish->setCornerRadius(3);
        publish->setImage(KXAppImage::named(QStringLiteral("pubulish_rightbar")));
        // Moves the image 8 to the left of its default place.
        publish->setImageEdgeInsets(QMarginsF(-8, 0, 8, 0));
        publish->setTitle(m_readyToPublish ? KXLocalizedString("PUBLISH") : KXLocalizedString("Finish"));
        publish->setTitleColor(Qt::white);
        publish->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
        connect(publish, &Button::clicked, this, [this] { onPublish(); });
        navigationItem()->setRightBarButtonItem(new BarButtonItem(publish));
        return;
    }
    // Shown on its own: a bar of its own with the title and the back button, nothing to confirm.
    if (m_ownBar)
        return;
    m_ownBar = new QWidget(view());
    m_ownBar->setObjectName(QStringLiteral("comicInfoOwnBar"));
    m_ownBar->setAttribute(Qt::WA_StyledBackground);
    m_ownBar->setStyleSheet(QStringLiteral("#comicInfoOwnBar { background: #fc6970; }"));
    auto* barTitle = new QLabel(KXLocalizedString("Publish Comic"), m_ownBar);
    barTitle->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 18));
    barTitle->setStyleSheet(QStringLiteral("color: white;"));
    barTitle->setAlignment(Qt::AlignCenter);
    barTitle->setGeometry(60, 20, view()->width() - 120, 44);
    auto* back = new Button(Button::Type::Custom, m_ownBar);
    back->setObjectName(QStringLiteral("comicInfoEditBack"));
    back->setImage(KXAppImage::named(QStringLiteral("BackButton")));
    // A text title stands in when no back image is found.
    if (back->currentImage().isNull())
        back->setTitle(KXLocalizedString("Back"));
    back->setTitleColor(Qt::white);
    back->setGeometry(0, 20, 60, 44);
    connect(back, &Button::clicked, this, [this] { onBack(); });
    m_ownBar->setGeometry(0, 0, view()->width(), kInfoEditOwnBarHeight);
    m_ownBar->show();
}

void KXComicInfoEditController::refreshTagsLabel() {
    if (m_tagsLabel)
        m_tagsLabel->setText(KXComicInfoRules::tagsLine(m_selectedTags));
}

void KXComicInfoEditController::onChooseTags() {
    if (m_tagsPopup)
        m_tagsPopup->popup();
}

void KXComicInfoEditController::onTap() {
    if (m_textField)
        m_textField->clearFocus();
}

void KXComicInfoEditController::tagsDidChange(const QString& tags) {
    // An empty string gives no tags rather than one empty tag.
    m_selectedTags = tags.isEmpty() ? QStringList{} : tags.split(QLatin1Char(','));
    refreshTagsLabel();
}

void KXComicInfoEditController::managerWillShare(int shareType) {
    // Share taps are only forwarded; this form does no sharing itself.
    if (auto* d = delegate())
        d->comicInfoEditNeedShareWithType(shareType);
}

void KXComicInfoEditController::onPublish() {
    const std::optional<QString> title =
        KXComicInfoRules::cleanTitle(m_textField ? m_textField->text() : m_comicTitle);
    // An invalid title leaves the form open, and the delegate is not told.
    if (!title) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Please enter a valid title!"));
        return;
    }
    if (auto* d = delegate())
        d->comicInfoEditEndingWithTitle(*title, m_selectedTags.join(QLatin1Char(',')));
    // The form closes only after the delegate has received the result.
    confirmAndQuit();
}

void KXComicInfoEditController::confirmAndQuit() {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // With fewer than three screens, for example the preview and this form, the whole navigation
    // is dismissed.
    if (navigation->viewControllers().size() < 3) {
        navigation->dismissViewController(true);
        return;
    }
    // Back to the screen that asked, past whatever lies above it (its preview, this form).
    if (auto* screen = qobject_cast<ViewController*>(m_delegate.data());
        screen && navigation->viewControllers().contains(screen))
        navigation->popToViewController(screen, true);
}

void KXComicInfoEditController::onBack() {
    NavigationController* navigation = navigationController();
    // When there is no screen below this one to pop back to, the controller dismisses itself.
    if (!navigation || navigation->viewControllers().size() < 2)
        dismissViewController(true);
    else
        navigation->popViewController(true);
}
