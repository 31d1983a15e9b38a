/*
 * Drives the new-series form in two modes, create (m_fromCreated) or edit an existing series
 * (m_message). All texts, the cover key and the completeness count live in the shared
 * KXNewConmicHelper; the cell callbacks only read them and the sub-screens (text editor, tag
 * sheet, cover picker) write them. In edit mode the form's copies are filled once from the series
 * on first appearance. The completion button builds the request from those copies, guarded by
 * m_saving. A successful create replaces the form by the series editor; a successful edit writes
 * the sent values back into the series, tells the delegate and pops.
 */
#include "series/KXNewComicControllerController.h"

#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "publish_form/KXTagsPopupView.h"
#include "series/KXComicGroupEditViewController.h"
#include "series/KXNewComicFormCells.h"
#include "series/KXNewComicFormLayout.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComicGroup.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kFormTitleCell = QStringLiteral("KXNewComicTitleCell");
const QString kFormTagsCell = QStringLiteral("SelectedTagsCell");
const QString kFormContentCell = QStringLiteral("KXNewComicContentCell");

} // namespace

KXNewComicControllerController::KXNewComicControllerController(QObject* parent)
    : BaseViewController(parent) {}

KXNewComicControllerController::~KXNewComicControllerController() = default;

void KXNewComicControllerController::loadView() {
    BaseViewController::loadView();
    // Grouped table filling the whole view with no margins; every row is built in
    // cellForRowAtIndexPath.
    m_table = new TableView(TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("formTable"));
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void KXNewComicControllerController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table->registerCell(KXNewComicTopView::kReuseIdentifier, [] { return new KXNewComicTopView(); });
    m_table->registerCell(kFormTitleCell, [] {
        return new KXNewComicTextCell(kFormTitleCell, KXLocalizedString("Title"), false);
    });
    m_table->registerCell(kFormTagsCell, [] {
        return new KXNewComicTextCell(kFormTagsCell, KXLocalizedString("Tags"), false);
    });
    m_table->registerCell(kFormContentCell, [] {
        // Only the summary row is boxed, so its caption sits above a multi-line text area.
        return new KXNewComicTextCell(kFormContentCell, KXLocalizedString("内容简介"), true);
    });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // Only the edit mode keeps 50 points free at the table's bottom; the create mode leaves no
    // inset.
    m_table->setContentInset(m_fromCreated ? QMarginsF() : QMarginsF(0, 0, 0, 50));
    m_helper = new KXNewConmicHelper(this);
    // True means the cover has not yet been counted towards completeness, and cannotClickStatu
    // keeps the completion button off until a name shows up in row 1.
    m_helper->remmberAlum = true;
    m_helper->cannotClickStatu();
    if (m_helper->completionTool())
        m_helper->completionTool()->setTitle(m_fromCreated ? KXLocalizedString("完成创建")
                                                           : KXLocalizedString("保存"));
    // Every change of the completeness value reloads the table so the header tip shows the new
    // value.
    connect(m_helper, &KXNewConmicHelper::tipProgressChanged, this,
            [this](const QString&) { m_table->reloadData(); });
    connect(m_helper, &KXNewConmicHelper::completionTapped, this,
            &KXNewComicControllerController::tapCompletionBtn);
    navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(QIcon(QPixmap::fromImage(KXSeriesLook::appImage(QStringLiteral("BackButton")))),
                          [this] { onBack(); }));
    // 2 marks a form not yet filled from the series; pauseModel only runs while it is 2 and then
    // sets it to 0.
    m_helper->isReload = 2;
    m_picker = new KXSeriesCoverPicker(
        this,
        [this](const QImage& picture, const QByteArray& jpeg, const QString& name) {
            // A picked cover is shown and counted at once, and its upload starts at the same
            // moment.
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
    // The table reloads only while isReload is 1, e.g. in create mode after the first appearance,
    // so texts typed on the pushed editor show up on return.
    if (m_helper->isReload == 1)
        m_table->reloadData();
}

void KXNewComicControllerController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (!m_fromCreated) {
        // Edit mode fills the copies from the series; pauseModel's own guard makes later
        // appearances do nothing.
        pauseModel();
    } else if (m_helper->isReload != 1) {
        // First appearance in create mode: completeness starts at zero, and later appearances skip
        // this branch.
        m_helper->setTipProgress(QStringLiteral("0"));
        m_helper->isReload = 1;
    }
}

void KXNewComicControllerController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    m_helper->hiddenToolBar();
}

// Each non-empty part of the series adds 25; e.g. a series with a cover and a name but no summary
// and no tags starts at 50. Setting remmberAlum false and remmberTip to 1 stops showBkgImage and
// hiddenView from counting the cover and the tags a second time.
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
        // Empty pieces are dropped, so "a,,b" becomes two tags.
        m_selectedTags = m_message->tags->split(QLatin1Char(','), Qt::SkipEmptyParts);
        m_helper->remmberTip = 1;
        progress += 25;
    }
    m_helper->isReload = 0;
    m_helper->setTipProgress(QString::number(progress));
}

QString KXNewComicControllerController::headerTip() const {
    // Without a helper the tip is built from an empty progress string.
    return KXSeriesRules::tipText(m_helper ? m_helper->tipProgress() : QString());
}

int KXNewComicControllerController::numberOfRowsInSection(TableView*, int) {
    return 4;
}

TableViewCell* KXNewComicControllerController::cellForRowAtIndexPath(TableView* table,
                                                                     const IndexPath& indexPath) {
    switch (indexPath.row) {
    case 0: {
        auto* top = static_cast<KXNewComicTopView*>(
            table->dequeueReusableCellWithIdentifier(KXNewComicTopView::kReuseIdentifier));
        top->tip->setText(headerTip());
        // A cover picked on this form wins; otherwise only the edit mode loads the stored key from
        // the image server.
        if (!m_cover.isNull())
            top->cover->setImage(m_cover);
        else if (!m_fromCreated && !m_coverKey.isEmpty())
            top->cover->setImageWithURL(NSURLKXServer::urlWithQiniuImagePath(m_coverKey));
        return top;
    }
    case 1: {
        auto* name =
            static_cast<KXNewComicTextCell*>(table->dequeueReusableCellWithIdentifier(kFormTitleCell));
        name->text->setText(m_helper->titleLabel);
        // Any non-empty name enables the completion button; nothing here turns it off again.
        if (!m_helper->titleLabel.isEmpty())
            m_helper->canClickStatu();
        return name;
    }
    case 2: {
        auto* tags =
            static_cast<KXNewComicTextCell*>(table->dequeueReusableCellWithIdentifier(kFormTagsCell));
        tags->text->setText(KXNewComicFormText::tagsText(m_selectedTags));
        return tags;
    }
    // Row 3, the summary, and any other row index.
    default: {
        auto* summary =
            static_cast<KXNewComicTextCell*>(table->dequeueReusableCellWithIdentifier(kFormContentCell));
        summary->text->setText(m_helper->contents);
        return summary;
    }
    }
}

double KXNewComicControllerController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return KXNewComicFormLayout::rowHeight(indexPath.row, Screen::size().width());
}

void KXNewComicControllerController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    // Animated deselection, since every row opens a sheet or a screen rather than staying
    // selected.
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
    // The editor gets the shared helper, so its typed text lands in titleLabel or contents and
    // shows on the next reload.
    auto* editor = new KXNewComicEidtController(m_helper, forName);
    editor->setTitle(forName ? KXLocalizedString("编辑标题") : KXLocalizedString("编辑简介"));
    navigationController()->pushViewController(editor, true);
}

void KXNewComicControllerController::showTagChooser() {
    auto* sheet =
        new AlertController(KXLocalizedString("Tags"), QString(), AlertController::Style::ActionSheet);
    // Guarded pointer: the sheet's actions may run after this controller is gone.
    QPointer<KXNewComicControllerController> self(this);
    for (const QString& tag : KXTagsPopupView::defaultTags()) {
        // Chosen tags carry a check mark in front of their category name.
        const QString mark = m_selectedTags.contains(tag) ? QStringLiteral("✓ ") : QString();
        sheet->addAction({mark + KXUtil::getStringByCategoryTag(tag), AlertAction::Style::Default,
                          [self, tag](const AlertAction&) {
                              // hiddenView runs only when the toggle was accepted, so a refused
                              // toggle leaves the count alone.
                              if (self && self->toggleTag(tag))
                                  self->hiddenView();
                          }});
    }
    // Cancel still runs hiddenView, which counts tags chosen before if they have not been counted
    // yet.
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, [self](const AlertAction&) {
                          if (self)
                              self->hiddenView();
                      }});
    presentViewController(sheet, true);
}

bool KXNewComicControllerController::toggleTag(const QString& tag) {
    // Works on a copy so a refused change leaves m_selectedTags untouched.
    QStringList tags = m_selectedTags;
    if (tags.contains(tag)) {
        // The last tag cannot be removed; e.g. ["a"] toggling "a" only shows a toast.
        if (tags.size() == 1) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Enter a tag please."));
            return false;
        }
        tags.removeAll(tag);
    } else {
        // At kMaxCountOfTags tags a new one is refused; removing one first makes room.
        if (tags.size() >= KXTagsPopupView::kMaxCountOfTags) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("Already too many tags."));
            return false;
        }
        tags.append(tag);
    }
    // Joined with commas, e.g. ["a","b"] toggling "a" reports "b".
    tagsDidChange(tags.join(QLatin1Char(',')));
    return true;
}

void KXNewComicControllerController::tagsDidChange(const QString& joined) {
    m_selectedTags = joined.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Once set, this string replaces the series' own tags in callbackParams.
    m_seletsdString = joined;
    m_table->reloadData();
}

void KXNewComicControllerController::hiddenView() {
    // Counts the tags at most once, and only when at least one is chosen.
    if (m_selectedTags.isEmpty() || m_helper->remmberTip == 1)
        return;
    // isEidt records that the form changed, which onBack passes to the helper's leave prompt.
    m_helper->isEidt = true;
    m_helper->addProgress(25);
    m_helper->remmberTip = 1;
}

void KXNewComicControllerController::showBkgImage(const QImage& image) {
    m_cover = image;
    m_helper->isEidt = true;
    // The cover adds 25 at most once, because the flag is cleared with the first count.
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
    // Tags: the chooser's string once the user touched tags, else the series' own, else an empty
    // string.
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
    // The parameters are captured by value, so the success handlers apply exactly what was sent
    // even if the form changes meanwhile.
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
                // Written into the shared series record only now, after the server accepted the
                // values.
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
    // A field counts when its sent text has at least 2 characters.
    const auto longEnough = [&sent](const char* key) {
        return sent.value(QLatin1String(key)).toString().size() >= 2;
    };
    // Only the first field that counts is reported, in the order cover, tags, summary, name; e.g.
    // no cover and tags "a,b" report UM_CG_MODIFY_TAG only.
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
    // A group without an id opens the editor on id 0.
    editor->initWithGroupId(group->group_id.value_or(0));
    // Replaces this form in the stack by the editor, keeping every controller below it.
    QList<ViewController*> stack = navigation->viewControllers();
    stack.removeAll(this);
    stack.append(editor);
    navigation->setViewControllers(stack, true);
}

void KXNewComicControllerController::onBack() {
    // The helper gets whether anything was edited, the prompt's title and this controller.
    m_helper->showAlertOfNot(m_helper->isEidt, KXLocalizedString("信息"), this);
}
