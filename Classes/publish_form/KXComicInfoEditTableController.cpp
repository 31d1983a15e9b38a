/*
 * Builds and runs the editor's form as a column of rows: the title field, a tags row that opens a
 * KXTagsPopupView, and a preview row. Before each action, endEditing copies the field's text into
 * m_comicTitle. This gives the delegate, a weakly held QObject cast to KXComicInfoEditProtocol,
 * the current title for a preview and, once cleanTitle accepts it, for publishing. Chosen tags
 * come back through tagsDidChange, and refreshTags rebuilds their labels inside the tags row.
 * Unlike the publish form, this one never closes itself after publishing.
 */
#include "publish_form/KXComicInfoEditTableController.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "publish_form/KXComicInfoRules.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// A row of the form: tapping it runs the action.
class KXFormRow : public QWidget {
  public:
    // Each row is fixed at 57 pixels high with a white background.
    KXFormRow(std::function<void()> action, QWidget* parent) : QWidget(parent), m_action(std::move(action)) {
        setFixedHeight(57);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: white;"));
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Runs the action only when the button is released inside the row, so pressing and then
        // dragging off the row cancels the tap.
        if (rect().contains(event->position().toPoint()) && m_action)
            m_action();
    }

  private:
    std::function<void()> m_action;
};
} // namespace

KXComicInfoEditTableController::KXComicInfoEditTableController(const QString& title,
                                                               const QStringList& defaultTags,
                                                               const QString& selectedTags, QObject* parent)
    : ViewController(parent), m_comicTitle(title), m_defaultTags(defaultTags) {
    // The initial tags are parsed against the default list, but without the keepDefaultTags
    // narrowing that the publish form applies.
    m_selectedTags = KXComicInfoRules::selectedTags(selectedTags, defaultTags);
}

KXComicInfoEditProtocol* KXComicInfoEditTableController::delegate() const {
    return dynamic_cast<KXComicInfoEditProtocol*>(m_delegate.data());
}

void KXComicInfoEditTableController::viewDidLoad() {
    QWidget* root = view();
    root->setObjectName(QStringLiteral("comicInfoEdit"));
    root->setAttribute(Qt::WA_StyledBackground);
    root->setStyleSheet(QStringLiteral("#comicInfoEdit { background: #F2F2F2; }"));
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);

    // The title row has no action; taps go to the line edit.
    auto* titleRow = new KXFormRow({}, root);
    auto* titleLayout = new QHBoxLayout(titleRow);
    auto* titleLabel = new QLabel(KXLocalizedString("TITLE"), titleRow);
    m_titleField = new QLineEdit(titleRow);
    m_titleField->setObjectName(QStringLiteral("comicTitleField"));
    m_titleField->setPlaceholderText(KXLocalizedString("ENTER A TITLE"));
    m_titleField->setText(m_comicTitle);
    connect(m_titleField, &QLineEdit::editingFinished, this, [this] { m_comicTitle = m_titleField->text(); });
    titleLayout->addWidget(titleLabel);
    titleLayout->addWidget(m_titleField, 1);
    column->addWidget(titleRow);

    m_tagsRow = new KXFormRow([this] { openTagChooser(); }, root);
    m_tagsRow->setObjectName(QStringLiteral("tagsRow"));
    auto* tagsLayout = new QHBoxLayout(m_tagsRow);
    tagsLayout->setContentsMargins(10, 0, 15, 0);
    tagsLayout->setSpacing(8);
    auto* tagsLabel = new QLabel(KXLocalizedString("Tags"), m_tagsRow);
    tagsLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
    tagsLabel->setStyleSheet(QStringLiteral("color: #999999;"));
    tagsLayout->addWidget(tagsLabel);
    // The tags label and this spacing are layout items 0 and 1, which is why refreshTags inserts
    // tags from index 2.
    tagsLayout->addSpacing(7);
    // The stretch pushes the accessory image to the right edge, after the tags.
    tagsLayout->addStretch(1);
    auto* accessory = new ImageView(m_tagsRow);
    const QImage produce = KXAppImage::named(QStringLiteral("produce_white"));
    accessory->setImage(produce);
    // The accessory takes the image's size in device-independent pixels.
    accessory->setFixedSize(produce.deviceIndependentSize().toSize());
    tagsLayout->addWidget(accessory, 0, Qt::AlignVCenter);
    column->addWidget(m_tagsRow);
    column->addSpacing(10);

    auto* previewRow = new KXFormRow([this] { previewComic(); }, root);
    previewRow->setObjectName(QStringLiteral("previewRow"));
    auto* previewLayout = new QHBoxLayout(previewRow);
    previewLayout->setContentsMargins(10, 0, 15, 0);
    auto* previewLabel = new QLabel(KXLocalizedString("Comic Preview"), previewRow);
    previewLabel->setStyleSheet(QStringLiteral("color: #999999;"));
    previewLayout->addWidget(previewLabel);
    column->addWidget(previewRow);
    column->addStretch(1);
    // Shows the tags chosen at construction.
    refreshTags();
}

void KXComicInfoEditTableController::viewWillAppear(bool) {
    navigationItem()->setTitle(m_readyToPublish ? KXLocalizedString("Publish Comic")
                                                : KXLocalizedString("EDIT TITLE"));
    // New bar items are made on each appearance and are owned by this controller.
    auto* back = new BarButtonItem(
        KXLocalizedString("Back"), [this] { onBack(); }, this);
    back->setObjectName(QStringLiteral("comicInfoBack"));
    navigationItem()->setLeftBarButtonItem(back);
    auto* publish = new BarButtonItem(
        m_readyToPublish ? KXLocalizedString("PUBLISH") : KXLocalizedString("Finish"),
        [this] { onPublish(); }, this);
    publish->setObjectName(QStringLiteral("comicInfoPublish"));
    navigationItem()->setRightBarButtonItem(publish);
}

void KXComicInfoEditTableController::refreshTags() {
    if (!m_tagsRow)
        return;
    auto* layout = static_cast<QHBoxLayout*>(m_tagsRow->layout());
    // The old tag buttons are deleted before rebuilding, so each refresh shows only the current
    // selection.
    qDeleteAll(m_tagButtons);
    m_tagButtons.clear();
    // Inserting at index 2, 3 and so on keeps the tags between the spacing and the stretch. With
    // tags A and B the row reads: label, spacing, A, B, stretch, accessory.
    int at = 2;
    for (const QString& tag : m_selectedTags) {
        // Only shows the tag: the row takes the tap.
        auto* button = new Button(Button::Type::Custom, m_tagsRow);
        button->setObjectName(QStringLiteral("selectedTag"));
        button->setTitle(KXUtil::getStringByCategoryTag(tag));
        button->setTitleColor(QColor("#FC6970"), Button::Normal);
        // The disabled colour matches the normal one, so the disabled button does not look greyed
        // out.
        button->setTitleColor(QColor("#FC6970"), Button::Disabled);
        button->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 10));
        button->setBackgroundColor(Qt::white);
        button->setBorderWidth(0.5);
        button->setBorderColor(QColor("#FC6970"));
        button->setCornerRadius(2);
        button->setContentEdgeInsets(QMarginsF(5, 2, 5, 2));
        button->setEnabled(false);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Fixed to its fitted size, so the layout does not stretch it.
        button->setFixedSize(button->sizeThatFits().toSize());
        layout->insertWidget(at++, button, 0, Qt::AlignVCenter);
        m_tagButtons.append(button);
    }
}

void KXComicInfoEditTableController::endEditing() {
    // An action can come before the field emits editingFinished, so the text is taken directly
    // from the field.
    if (m_titleField)
        m_comicTitle = m_titleField->text();
}

void KXComicInfoEditTableController::openTagChooser() {
    endEditing();
    // The popup is created on first use, starting from the tags chosen at that moment; later
    // openings reuse it.
    if (!m_tagsPopup) {
        m_tagsPopup =
            new KXTagsPopupView(KXTagsPopupView::defaultTags(), m_selectedTags.join(QLatin1Char(',')));
        m_tagsPopup->setDelegate(this);
        // The popup has no parent, so it is deleted along with this controller.
        connect(this, &QObject::destroyed, m_tagsPopup, &QObject::deleteLater);
    }
    m_tagsPopup->popup();
}

void KXComicInfoEditTableController::previewComic() {
    endEditing();
    if (auto* d = delegate())
        d->comicInfoEditWillPreviewComic(m_comicTitle, m_selectedTags.join(QLatin1Char(',')));
}

void KXComicInfoEditTableController::tagsDidChange(const QString& tags) {
    m_selectedTags = tags.split(QLatin1Char(','));
    refreshTags();
}

void KXComicInfoEditTableController::onPublish() {
    // The click is logged before the title check, so invalid attempts are counted too.
    KXUtil::clickEvent(QStringLiteral("UM_C_COMIC_PUBLIC"));
    endEditing();
    const std::optional<QString> title =
        KXComicInfoRules::cleanTitle(m_titleField ? m_titleField->text() : m_comicTitle);
    if (!title) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Please enter a valid title!"));
        return;
    }
    if (auto* d = delegate())
        d->comicInfoEditEndingWithTitle(*title, m_selectedTags.join(QLatin1Char(',')));
}

void KXComicInfoEditTableController::onBack() {
    endEditing();
    // Without a navigation controller, Back does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
