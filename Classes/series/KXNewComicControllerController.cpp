#include "series/KXNewComicControllerController.h"

#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "series/KXComicGroupEditViewController.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComicGroup.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

using KXSeriesLook::hex;

namespace {

const QString kFormTopCell = QStringLiteral("KXNewComicTopView");
const QString kFormTitleCell = QStringLiteral("KXNewComicTitleCell");
const QString kFormTagsCell = QStringLiteral("SelectedTagsCell");
const QString kFormContentCell = QStringLiteral("KXNewComicContentCell");

// The header row: the completeness tip over the cover's 8:5 space.
class FormTopCell : public TableViewCell {
  public:
    FormTopCell() : TableViewCell(Style::Default, kFormTopCell) {
        setSelectionStyle(SelectionStyle::None);
        tip = KXSeriesLook::label(contentView(), QStringLiteral("tipBtn"), QStringLiteral("FFFFFF"), 12,
                                  "System");
        tip->setAlignment(Qt::AlignCenter);
        tip->setAutoFillBackground(true);
        QPalette palette = tip->palette();
        palette.setColor(QPalette::Window, QColor(0x78, 0x15, 0x15, 204));
        tip->setPalette(palette);
        background = new QWidget(contentView());
        background->setAutoFillBackground(true);
        QPalette grey = background->palette();
        grey.setColor(QPalette::Window, hex(QStringLiteral("f2f2f2")));
        background->setPalette(grey);
        add = new ImageView(background);
        add->setImage(KXSeriesLook::appImage(QStringLiteral("NewComic_add")));
        icon = new ImageView(background);
        icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        icon->setImage(KXSeriesLook::appImage(QStringLiteral("NewComic_icon")));
        cover = new ImageView(background);
        cover->setObjectName(QStringLiteral("bkgIconView"));
        cover->setContentMode(ImageView::ContentMode::ScaleToFill);
    }
    QLabel* tip;
    QWidget* background;
    ImageView* add;
    ImageView* icon;
    ImageView* cover;

  protected:
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        tip->setGeometry(0, 0, w, 30);
        background->setGeometry(0, 30, w, int(w * 0.625));
        add->setGeometry((w - 87) / 2, 30, 87, 87);
        icon->setGeometry(0, background->height() - 5 - 80, w, 80);
        cover->setGeometry(background->rect());
    }
};

// A row with a caption and a text: the name, the tags, the summary.
class FormTextCell : public TableViewCell {
  public:
    FormTextCell(const QString& identifier, const QString& caption, bool boxed)
        : TableViewCell(Style::Default, identifier), m_boxed(boxed) {
        this->caption = KXSeriesLook::label(contentView(), QStringLiteral("caption"),
                                            QStringLiteral("999999"), 14, "System");
        this->caption->setText(caption);
        text = KXSeriesLook::label(contentView(), QStringLiteral("contentLabel"), QStringLiteral("222222"),
                                   13, "System");
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | (boxed ? Qt::AlignTop : Qt::AlignVCenter));
    }
    QLabel* caption;
    QLabel* text;

  protected:
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        const int h = contentView()->height();
        if (m_boxed) {
            caption->setGeometry(15, 25, w - 30, 20);
            text->setGeometry(25, 70, w - 50, h - 80);
        } else {
            caption->setGeometry(15, 0, 80, h);
            text->setGeometry(95, 0, w - 110, h);
        }
    }

  private:
    bool m_boxed;
};

QString formTagsText(const QStringList& tags) {
    QStringList names;
    for (const QString& tag : tags)
        names.append(KXUtil::getStringByCategoryTag(tag));
    return names.join(QStringLiteral("  "));
}

} // namespace

// ---- helper
// ------------------------------------------------------------------------------------------------

KXNewConmicHelper::KXNewConmicHelper(QObject* parent) : QObject(parent) {
    Window* window = Window::keyWindow();
    if (!window)
        return;
    m_toolView = new QWidget(window);
    m_toolView->setObjectName(QStringLiteral("formToolView"));
    m_toolView->setAutoFillBackground(true);
    QPalette palette = m_toolView->palette();
    palette.setColor(QPalette::Window, hex(QStringLiteral("fafafa")));
    m_toolView->setPalette(palette);
    m_toolView->setGeometry(0, window->height() - 50, window->width(), 50);
    m_completion = KXSeriesLook::textButton(m_toolView, QStringLiteral("completionTool"), QString(),
                                            QStringLiteral("ffffff"), 15);
    m_completion->setBackgroundColor(hex(QStringLiteral("fc6970")));
    m_completion->setCornerRadius(6);
    m_completion->setGeometry(15, 6, window->width() - 30, 38);
    connect(m_completion, &Button::clicked, this, &KXNewConmicHelper::tapToolBtn);
    m_toolView->hide();
}

KXNewConmicHelper::~KXNewConmicHelper() {
    delete m_toolView.data();
}

void KXNewConmicHelper::setTipProgress(const QString& progress) {
    m_tipProgress = progress;
    emit tipProgressChanged(progress);
}

void KXNewConmicHelper::addProgress(int delta) {
    setTipProgress(QString::number(qBound(0, m_tipProgress.toInt() + delta, 100)));
}

void KXNewConmicHelper::showToolBar() {
    if (m_toolView) {
        if (QWidget* window = m_toolView->parentWidget())
            m_toolView->setGeometry(0, window->height() - 50, window->width(), 50);
        m_toolView->show();
        m_toolView->raise();
    }
}

void KXNewConmicHelper::hiddenToolBar() {
    if (m_toolView)
        m_toolView->hide();
}

void KXNewConmicHelper::tapToolBtn() {
    if (!isShow) {
        KXProgressHUD::showMessage(KXLocalizedString("请输入连载标题"));
        return;
    }
    emit completionTapped();
}

void KXNewConmicHelper::showAlertOfNot(bool changed, const QString& word, ViewController* asker) {
    if (!asker)
        return;
    QPointer<ViewController> screen(asker);
    const auto leave = [screen] {
        if (screen && screen->navigationController())
            screen->navigationController()->popViewController(true);
    };
    if (!changed) {
        leave();
        return;
    }
    QString message = KXLocalizedString("连载的%@还没有保存哦，确定退出吗？");
    message.replace(QStringLiteral("%@"), word);
    auto* alert = new AlertController(KXLocalizedString("未保存退出"), message);
    alert->addAction(
        {KXLocalizedString("确定"), AlertAction::Style::Default, [leave](const AlertAction&) { leave(); }});
    alert->addAction({KXLocalizedString("取消"), AlertAction::Style::Default, {}});
    asker->presentViewController(alert, true);
}

// ---- text editor
// -------------------------------------------------------------------------------------------

KXNewComicEidtController::KXNewComicEidtController(KXNewConmicHelper* helper, bool isFromTitle,
                                                   QObject* parent)
    : BaseViewController(parent), m_helper(helper), m_isFromTitle(isFromTitle) {}

int KXNewComicEidtController::limit() const {
    return m_isFromTitle ? KXSeriesRules::kNameLimit : KXSeriesRules::kSummaryLimit;
}

QString KXNewComicEidtController::placeholder() const {
    return m_isFromTitle ? KXLocalizedString("  请在此输入连载系列标题")
                         : KXLocalizedString("  请在此输入连载系列简介");
}

void KXNewComicEidtController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, hex(QStringLiteral("f2f2f2")));
    view()->setPalette(palette);
    m_text = new QTextEdit(view());
    m_text->setObjectName(QStringLiteral("textField"));
    m_text->setAcceptRichText(false);
    m_text->setFont(Fonts::font(QStringLiteral("System"), 13));
    m_text->setTextColor(hex(QStringLiteral("999999")));
    m_text->setPlaceholderText(placeholder());
    m_count =
        KXSeriesLook::label(view(), QStringLiteral("labelCount"), QStringLiteral("999999"), 12, "System");
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString current =
        m_helper ? (m_isFromTitle ? m_helper->titleLabel : m_helper->contents) : QString();
    m_text->setPlainText(current);
    m_count->setText(QStringLiteral("%1/%2").arg(current.size()).arg(limit()));
    if (m_helper) {
        if (!m_helper->titleLabel.isEmpty())
            m_helper->remmberTitle = 1;
        if (!m_helper->contents.isEmpty())
            m_helper->remmberContent = 1;
    }
    const int w = Screen::size().width();
    const int h = Screen::size().height();
    if (m_isFromTitle) {
        m_text->setGeometry(0, 15, w, 50);
        m_count->setGeometry(w - 10 - 80, 15 + 50 + 10, 80, 16);
    } else {
        m_text->setGeometry(0, 15, w, qMax(50, h / 2 - 15));
        m_count->setGeometry(w - 10 - 80, 15 + m_text->height() - 10 - 16, 80, 16);
        m_count->raise();
    }
    connect(m_text, &QTextEdit::textChanged, this, &KXNewComicEidtController::textChanged);
    view()->installEventFilter(this);
    auto* done = new BarButtonItem(KXLocalizedString("完成"), [this] { tapRightItem(); });
    done->setObjectName(QStringLiteral("confirmText"));
    navigationItem()->setRightBarButtonItem(done);
    navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(QIcon(QPixmap::fromImage(KXSeriesLook::appImage(QStringLiteral("BackButton")))),
                          [this] { tapLeftItem(); }));
}

bool KXNewComicEidtController::eventFilter(QObject* watched, QEvent* event) {
    // A tap outside the text closes the keyboard.
    if (watched == view() && event->type() == QEvent::MouseButtonPress && m_text)
        m_text->clearFocus();
    return BaseViewController::eventFilter(watched, event);
}

void KXNewComicEidtController::textChanged() {
    if (m_cutting || !m_helper)
        return;
    m_helper->isEidt = true;
    const QString text = m_text->toPlainText();
    if (text.size() > limit()) {
        KXProgressHUD::showMessage(KXLocalizedString("您输入的字数超过限制数"));
        m_cutting = true;
        m_text->setPlainText(KXSeriesRules::limitText(text, limit()));
        QTextCursor cursor = m_text->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_text->setTextCursor(cursor);
        m_cutting = false;
    }
    m_count->setText(QStringLiteral("%1/%2").arg(m_text->toPlainText().size()).arg(limit()));
}

void KXNewComicEidtController::tapRightItem() {
    NavigationController* navigation = navigationController();
    if (!m_helper || !m_helper->isEidt) {
        if (navigation)
            navigation->popViewController(true);
        return;
    }
    QString text = m_text->toPlainText();
    if (text == placeholder())
        text.clear();
    int& counted = m_isFromTitle ? m_helper->remmberTitle : m_helper->remmberContent;
    (m_isFromTitle ? m_helper->titleLabel : m_helper->contents) = text;
    m_helper->isReload = 1;
    if (!text.isEmpty() && counted != 1) {
        m_helper->addProgress(25);
        counted = 1;
    } else if (text.isEmpty() && counted == 1) {
        m_helper->addProgress(-25);
        counted = 0;
    }
    if (m_isFromTitle)
        text.isEmpty() ? m_helper->cannotClickStatu() : m_helper->canClickStatu();
    if (navigation)
        navigation->popViewController(true);
}

void KXNewComicEidtController::tapLeftItem() {
    if (!m_isFromTitle && m_helper && m_helper->isEidt) {
        m_helper->showAlertOfNot(true, QStringLiteral("简介"), this);
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// ---- the form
// ----------------------------------------------------------------------------------------------

KXNewComicControllerController::KXNewComicControllerController(QObject* parent)
    : BaseViewController(parent) {}

KXNewComicControllerController::~KXNewComicControllerController() = default;

void KXNewComicControllerController::loadView() {
    BaseViewController::loadView();
    m_table = new TableView(TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("formTable"));
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void KXNewComicControllerController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table->registerCell(kFormTopCell, [] { return new FormTopCell(); });
    m_table->registerCell(kFormTitleCell,
                          [] { return new FormTextCell(kFormTitleCell, KXLocalizedString("Title"), false); });
    m_table->registerCell(kFormTagsCell,
                          [] { return new FormTextCell(kFormTagsCell, KXLocalizedString("Tags"), false); });
    m_table->registerCell(kFormContentCell, [] {
        return new FormTextCell(kFormContentCell, QStringLiteral("内容简介"), true);
    });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setContentInset(m_fromCreated ? QMarginsF() : QMarginsF(0, 0, 0, 50));
    m_helper = new KXNewConmicHelper(this);
    m_helper->remmberAlum = true;
    m_helper->cannotClickStatu();
    if (m_helper->completionTool())
        m_helper->completionTool()->setTitle(m_fromCreated ? QStringLiteral("完成创建")
                                                           : QStringLiteral("保存"));
    connect(m_helper, &KXNewConmicHelper::tipProgressChanged, this,
            [this](const QString&) { m_table->reloadData(); });
    connect(m_helper, &KXNewConmicHelper::completionTapped, this,
            &KXNewComicControllerController::tapCompletionBtn);
    navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(QIcon(QPixmap::fromImage(KXSeriesLook::appImage(QStringLiteral("BackButton")))),
                          [this] { onBack(); }));
    m_helper->isReload = 2;
    m_picker = new KXSeriesCoverPicker(
        this,
        [this](const QImage& picture, const QByteArray& jpeg, const QString& name) {
            showBkgImage(picture);
            updateImageWithImageData(jpeg, name);
        },
        this);
    if (m_message)
        m_coverKey = m_message->title_image.value_or(QString());
}

void KXNewComicControllerController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    m_helper->showToolBar();
    if (m_helper->isReload == 1)
        m_table->reloadData();
}

void KXNewComicControllerController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (!m_fromCreated) {
        pauseModel();
    } else if (m_helper->isReload != 1) {
        m_helper->setTipProgress(QStringLiteral("0"));
        m_helper->isReload = 1;
    }
}

void KXNewComicControllerController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    m_helper->hiddenToolBar();
}

void KXNewComicControllerController::pauseModel() {
    if (!m_message || m_helper->isReload != 2)
        return;
    int progress = 0;
    if (!m_message->title_image.value_or(QString()).isEmpty()) {
        m_helper->remmberAlum = false;
        progress += 25;
    }
    if (!m_message->name.value_or(QString()).isEmpty()) {
        m_helper->titleLabel = *m_message->name;
        progress += 25;
    }
    if (!m_message->summary.value_or(QString()).isEmpty()) {
        m_helper->contents = *m_message->summary;
        progress += 25;
    }
    if (!m_message->tags.value_or(QString()).isEmpty()) {
        m_selectedTags = m_message->tags->split(QLatin1Char(','), Qt::SkipEmptyParts);
        m_helper->remmberTip = 1;
        progress += 25;
    }
    m_helper->isReload = 0;
    m_helper->setTipProgress(QString::number(progress));
}

QString KXNewComicControllerController::headerTip() const {
    return KXSeriesRules::tipText(m_helper ? m_helper->tipProgress() : QString());
}

int KXNewComicControllerController::numberOfRowsInSection(TableView*, int) {
    return 4;
}

TableViewCell* KXNewComicControllerController::cellForRowAtIndexPath(TableView* table,
                                                                     const IndexPath& indexPath) {
    switch (indexPath.row) {
    case 0: {
        auto* top = static_cast<FormTopCell*>(table->dequeueReusableCellWithIdentifier(kFormTopCell));
        top->tip->setText(headerTip());
        if (!m_cover.isNull())
            top->cover->setImage(m_cover);
        else if (!m_fromCreated && !m_coverKey.isEmpty())
            top->cover->setImageWithURL(NSURLKXServer::urlWithQiniuImagePath(m_coverKey));
        return top;
    }
    case 1: {
        auto* name = static_cast<FormTextCell*>(table->dequeueReusableCellWithIdentifier(kFormTitleCell));
        name->text->setText(m_helper->titleLabel);
        if (!m_helper->titleLabel.isEmpty())
            m_helper->canClickStatu();
        return name;
    }
    case 2: {
        auto* tags = static_cast<FormTextCell*>(table->dequeueReusableCellWithIdentifier(kFormTagsCell));
        tags->text->setText(formTagsText(m_selectedTags));
        return tags;
    }
    default: {
        auto* summary =
            static_cast<FormTextCell*>(table->dequeueReusableCellWithIdentifier(kFormContentCell));
        summary->text->setText(m_helper->contents);
        return summary;
    }
    }
}

double KXNewComicControllerController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    switch (indexPath.row) {
    case 0:
        return Screen::size().width() * 0.625 + 30;
    case 3:
        return 195;
    default:
        return 57;
    }
}

void KXNewComicControllerController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case 0:
        m_picker->showSourceSheet();
        break;
    case 1:
        openTextEditor(true);
        break;
    case 2:
        showTagChooser();
        break;
    case 3:
        openTextEditor(false);
        break;
    default:
        break;
    }
}

void KXNewComicControllerController::openTextEditor(bool forName) {
    if (!navigationController())
        return;
    auto* editor = new KXNewComicEidtController(m_helper, forName);
    editor->setTitle(forName ? QStringLiteral("编辑标题") : QStringLiteral("编辑简介"));
    navigationController()->pushViewController(editor, true);
}

void KXNewComicControllerController::showTagChooser() {
    auto* sheet =
        new AlertController(KXLocalizedString("Tags"), QString(), AlertController::Style::ActionSheet);
    QPointer<KXNewComicControllerController> self(this);
    for (const QString& tag : kCategoryTags.split(QLatin1Char(','))) {
        const QString mark = m_selectedTags.contains(tag) ? QStringLiteral("✓ ") : QString();
        sheet->addAction({mark + KXUtil::getStringByCategoryTag(tag), AlertAction::Style::Default,
                          [self, tag](const AlertAction&) {
                              if (self && self->toggleTag(tag))
                                  self->hiddenView();
                          }});
    }
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, [self](const AlertAction&) {
                          if (self)
                              self->hiddenView();
                      }});
    presentViewController(sheet, true);
}

bool KXNewComicControllerController::toggleTag(const QString& tag) {
    QStringList tags = m_selectedTags;
    if (tags.contains(tag)) {
        if (tags.size() == 1) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Enter a tag please."));
            return false;
        }
        tags.removeAll(tag);
    } else {
        if (tags.size() >= kMaxTags) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Already too many tags."));
            return false;
        }
        tags.append(tag);
    }
    tagsDidChange(tags.join(QLatin1Char(',')));
    return true;
}

void KXNewComicControllerController::tagsDidChange(const QString& joined) {
    m_selectedTags = joined.split(QLatin1Char(','), Qt::SkipEmptyParts);
    m_seletsdString = joined;
    m_table->reloadData();
}

void KXNewComicControllerController::hiddenView() {
    if (m_selectedTags.isEmpty() || m_helper->remmberTip == 1)
        return;
    m_helper->isEidt = true;
    m_helper->addProgress(25);
    m_helper->remmberTip = 1;
}

void KXNewComicControllerController::showBkgImage(const QImage& image) {
    m_cover = image;
    m_helper->isEidt = true;
    if (m_helper->remmberAlum) {
        m_helper->remmberAlum = false;
        m_helper->addProgress(25);
    }
    m_table->reloadData();
}

void KXNewComicControllerController::updateImageWithImageData(const QByteArray& jpeg,
                                                              const QString& fileName) {
    QPointer<KXNewComicControllerController> self(this);
    KXUpdateGroupHelper::uploadGroupTitleImageData(jpeg, fileName, this, [self](const QString& key) {
        if (!self)
            return;
        // Kept on the form: the series itself takes the key when the save succeeds.
        self->m_helper->title_Image = key;
        self->m_coverKey = key;
    });
}

QVariantMap KXNewComicControllerController::callbackParams() const {
    QVariantMap parameters;
    if (!m_fromCreated && m_message)
        parameters.insert(QStringLiteral("id"), QString::number(m_message->group_id.value_or(0)));
    parameters.insert(QStringLiteral("name"), KXSeriesRules::cleanUserText(m_helper->titleLabel));
    parameters.insert(QStringLiteral("summary"), KXSeriesRules::cleanUserText(m_helper->contents));
    QString tags;
    if (m_seletsdString)
        tags = *m_seletsdString;
    else if (m_message)
        tags = m_message->tags.value_or(QString());
    parameters.insert(QStringLiteral("tags"), tags);
    parameters.insert(QStringLiteral("title_image"), m_fromCreated ? m_helper->title_Image : m_coverKey);
    return parameters;
}

void KXNewComicControllerController::tapCompletionBtn() {
    if (m_saving)
        return; // one save at a time: a second tap does not make a second series
    const QVariantMap sent = callbackParams();
    m_saving = true;
    QPointer<KXNewComicControllerController> self(this);
    if (m_fromCreated) {
        // A failure leaves the form as it is; the user may tap again.
        KXUpdateGroupHelper::updateGroupWithparamas(
            sent, this,
            [self, sent](std::shared_ptr<JSComicGroup> group) {
                if (self)
                    self->created(group, sent);
            },
            [self] {
                if (self)
                    self->m_saving = false;
            });
    } else {
        KXUpdateGroupHelper::editGroup(
            sent, this,
            [self, sent] {
                if (!self)
                    return;
                self->m_saving = false;
                KXUtil::clickEvent(QStringLiteral("UM_CG_CREATE"));
                KXUtil::clickEvent(QStringLiteral("UM_CG_ADD_COVER"));
                if (self->m_message) {
                    self->m_message->name = sent.value(QStringLiteral("name")).toString();
                    self->m_message->summary = sent.value(QStringLiteral("summary")).toString();
                    self->m_message->tags = sent.value(QStringLiteral("tags")).toString();
                    self->m_message->title_image = sent.value(QStringLiteral("title_image")).toString();
                }
                if (auto* delegate =
                        dynamic_cast<KXComicGroupEditViewUpdateDelegate*>(self->m_delegate.data()))
                    delegate->updateGroup(self->m_message);
                if (NavigationController* navigation = self->navigationController())
                    navigation->popViewController(true);
            },
            [self] {
                if (self)
                    self->m_saving = false;
            });
    }
}

void KXNewComicControllerController::created(const std::shared_ptr<JSComicGroup>& group,
                                             const QVariantMap& sent) {
    m_saving = false;
    const auto longEnough = [&sent](const char* key) {
        return sent.value(QLatin1String(key)).toString().size() >= 2;
    };
    if (longEnough("title_image"))
        KXUtil::clickEvent(QStringLiteral("UM_CG_ADD_COVER"));
    else if (longEnough("tags"))
        KXUtil::clickEvent(QStringLiteral("UM_CG_MODIFY_TAG"));
    else if (longEnough("summary"))
        KXUtil::clickEvent(QStringLiteral("UM_CG_MODIFY_SUMMARY"));
    else if (longEnough("name"))
        KXUtil::clickEvent(QStringLiteral("UM_CG_MODIFY_TITLE"));
    NavigationController* navigation = navigationController();
    if (!navigation || !group)
        return;
    // The editor takes the form's place, so going back cannot create the series a second time.
    auto* editor = new KXComicGroupEditViewController();
    editor->initWithGroupId(group->group_id.value_or(0));
    QList<ViewController*> stack = navigation->viewControllers();
    stack.removeAll(this);
    stack.append(editor);
    navigation->setViewControllers(stack, true);
}

void KXNewComicControllerController::onBack() {
    m_helper->showAlertOfNot(m_helper->isEidt, QStringLiteral("信息"), this);
}
