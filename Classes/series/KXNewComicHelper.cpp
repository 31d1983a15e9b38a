/*
 * Keeps the new-series form's shared state and its floating completion bar, and runs the screen
 * where the name or the summary is typed. KXNewConmicHelper puts a bar with one button on the key
 * window, and a tap on it emits completionTapped only while isShow is true. The edit controller
 * starts from the helper's saved text and cuts typing at its limit. On "完成" it writes the text
 * back, adds or removes the part's 25 points of completeness once through the remmber flags, and
 * for the name switches isShow. showAlertOfNot pops the asking screen at once, or after a confirm
 * alert.
 */
#include "series/KXNewComicHelper.h"

#include "core/Localization.h"
#include "series/KXNewComicFormLayout.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>

using KXSeriesLook::hex;

// ---- helper

KXNewConmicHelper::KXNewConmicHelper(QObject* parent) : QObject(parent) {
    // Without a key window no bar is built; m_toolView stays null, and showToolBar and
    // hiddenToolBar then do nothing.
    Window* window = Window::keyWindow();
    if (!window)
        return;
    // The bar is a child of the window, not of the helper, so it floats over whatever screen is
    // shown; the destructor removes it.
    m_toolView = new QWidget(window);
    m_toolView->setObjectName(QStringLiteral("formToolView"));
    m_toolView->setAutoFillBackground(true);
    QPalette palette = m_toolView->palette();
    palette.setColor(QPalette::Window, hex(QStringLiteral("fafafa")));
    m_toolView->setPalette(palette);
    m_toolView->setGeometry(KXNewComicFormLayout::bottomBar(window->size()));
    m_completion = KXSeriesLook::textButton(m_toolView, QStringLiteral("completionTool"), QString(),
                                            QStringLiteral("ffffff"), 15);
    m_completion->setBackgroundColor(hex(QStringLiteral("fc6970")));
    m_completion->setCornerRadius(6);
    m_completion->setGeometry(KXNewComicFormLayout::completionButton(window->width()));
    connect(m_completion, &Button::clicked, this, &KXNewConmicHelper::tapToolBtn);
    m_toolView->hide();
}

KXNewConmicHelper::~KXNewConmicHelper() {
    // The QPointer reads null if the window already deleted the bar, and deleting null does
    // nothing.
    delete m_toolView.data();
}

void KXNewConmicHelper::setTipProgress(const QString& progress) {
    m_tipProgress = progress;
    emit tipProgressChanged(progress);
}

void KXNewConmicHelper::addProgress(int delta) {
    // A non-numeric or empty progress reads as 0, and the sum is clamped to 0–100: "50" with 25
    // gives "75", "90" with 25 gives "100", "" with -25 gives "0".
    setTipProgress(QString::number(qBound(0, m_tipProgress.toInt() + delta, 100)));
}

void KXNewConmicHelper::showToolBar() {
    if (m_toolView) {
        if (QWidget* window = m_toolView->parentWidget())
            m_toolView->setGeometry(KXNewComicFormLayout::bottomBar(window->size()));
        m_toolView->show();
        // raise keeps the bar above any siblings added to the window after it.
        m_toolView->raise();
    }
}

void KXNewConmicHelper::hiddenToolBar() {
    if (m_toolView)
        m_toolView->hide();
}

void KXNewConmicHelper::tapToolBtn() {
    // isShow is set through canClickStatu when the name editor saves a non-empty name; until then
    // a tap only shows a message asking for the title.
    if (!isShow) {
        KXProgressHUD::showMessage(KXLocalizedString("请输入连载标题"));
        return;
    }
    emit completionTapped();
}

void KXNewConmicHelper::showAlertOfNot(bool changed, const QString& word, ViewController* asker) {
    if (!asker)
        return;
    // The screen may be gone when the alert's action runs; the guarded pointer makes leave do
    // nothing then.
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
    // word fills the %@ slot of the localized message; the summary editor passes "简介".
    message.replace(QStringLiteral("%@"), word);
    auto* alert = new AlertController(KXLocalizedString("未保存退出"), message);
    alert->addAction(
        {KXLocalizedString("确定"), AlertAction::Style::Default, [leave](const AlertAction&) { leave(); }});
    // Cancel has no handler: the alert closes and the screen stays.
    alert->addAction({KXLocalizedString("取消"), AlertAction::Style::Default, {}});
    asker->presentViewController(alert, true);
}

// ---- text editor

KXNewComicEidtController::KXNewComicEidtController(KXNewConmicHelper* helper, bool isFromTitle,
                                                   QObject* parent)
    : BaseViewController(parent), m_helper(helper), m_isFromTitle(isFromTitle) {}

int KXNewComicEidtController::limit() const {
    // Which limit applies is fixed at construction by isFromTitle; textChanged and the counter
    // both use it.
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
    // The editor starts from the helper's saved name or summary, or from empty text when the
    // helper is gone.
    const QString current =
        m_helper ? (m_isFromTitle ? m_helper->titleLabel : m_helper->contents) : QString();
    m_text->setPlainText(current);
    m_count->setText(QStringLiteral("%1/%2").arg(current.size()).arg(limit()));
    // An already saved part is marked as counted, so saving it again does not add its 25 points a
    // second time.
    if (m_helper) {
        if (!m_helper->titleLabel.isEmpty())
            m_helper->remmberTitle = 1;
        if (!m_helper->contents.isEmpty())
            m_helper->remmberContent = 1;
    }
    const KXNewComicFormLayout::TextEditor frames =
        KXNewComicFormLayout::textEditor(Screen::size(), m_isFromTitle);
    m_text->setGeometry(frames.field);
    m_count->setGeometry(frames.counter);
    if (!m_isFromTitle)
        m_count->raise();
    connect(m_text, &QTextEdit::textChanged, this, &KXNewComicEidtController::textChanged);
    // The filter on the view feeds eventFilter, which takes focus off the text on a background
    // press.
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
    // m_cutting stops the re-entry caused by the setPlainText below, which emits textChanged
    // again.
    if (m_cutting || !m_helper)
        return;
    // Any change, even one that is later cut back, marks the form edited; that makes "完成" save and
    // the summary's back button ask.
    m_helper->isEidt = true;
    const QString text = m_text->toPlainText();
    if (text.size() > limit()) {
        KXProgressHUD::showMessage(KXLocalizedString("您输入的字数超过限制数"));
        m_cutting = true;
        // limitText cuts the text to limit(); the cursor is then moved to the end, because
        // replacing the text resets it.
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
    // With no edit recorded on the helper, the screen leaves without writing back or touching
    // completeness.
    if (!m_helper || !m_helper->isEidt) {
        if (navigation)
            navigation->popViewController(true);
        return;
    }
    QString text = m_text->toPlainText();
    if (text == placeholder())
        text.clear();
    // counted aliases the helper's flag for this part, so the branches below update the helper
    // directly.
    int& counted = m_isFromTitle ? m_helper->remmberTitle : m_helper->remmberContent;
    (m_isFromTitle ? m_helper->titleLabel : m_helper->contents) = text;
    m_helper->isReload = 1;
    // Example: an empty name with flag 0, saved as "abc", adds 25 and sets the flag; saving it
    // empty later takes the 25 back and clears the flag. A change from one non-empty text to
    // another moves nothing.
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
    // Only the summary editor asks before leaving, and only after an edit; the name editor goes
    // back at once and drops its unsaved text.
    if (!m_isFromTitle && m_helper && m_helper->isEidt) {
        m_helper->showAlertOfNot(true, KXLocalizedString("简介"), this);
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
