/*
 * Shows the first of today's feed tasks that is not done yet, with its coin reward, in a pink bar
 * above the feed. The constructor lays out the bar, its two labels and the cancel button, and
 * copies the task types from kStripTasks into m_dataKeys. reloadSubView asks the server for
 * today's states and passes a usable reply to refreshTaskView, which checks the tasks in table
 * order. When all four are done the bar is hidden, and the host reads that hidden bar to give the
 * header no height.
 */
#include "feeds/KXBrowseSectionView.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXFoundationNotifications.h"
#include "ui/Button.h"

#include <QLabel>
#include <QPointer>

using namespace KXFeedViews;

namespace {

// One task of the strip: the key of its state in the reply, its localizable message, and its coin
// reward as text.
struct StripTask {
    const char* type;
    const char* text;
    const char* coins;
};

// Table order decides which undone task is shown first.
const StripTask kStripTasks[] = {
    {"comic_publish", KX_TEXT("Today have not published comic yet"), "15"},
    {"comment_by", KX_TEXT("Today have not commented comic yet"), "10"},
    {"comic_share", KX_TEXT("Today have not shared comic yet"), "20"},
    {"like_comic_by", KX_TEXT("Today have not liked comic yet"), "5"},
};

// A state is done unless its whole-number value is 0 ("0" and 0 alike).
bool stripTaskDone(const QJsonValue& state) {
    // Strings are trimmed and then parsed, so " 1 " counts as done and "abc" reads as 0. Booleans,
    // null and missing values also give 0.
    if (state.isString())
        return state.toString().trimmed().toLongLong() != 0;
    return state.toInteger() != 0;
}

} // namespace

KXBrowseSectionView::KXBrowseSectionView(const QRect& frame, QWidget* parent)
    : QWidget(parent), m_taskView(new QWidget(this)),
      m_taskLabel(label(m_taskView, light(11), QColor("#dc55a4"))),
      m_rewardLabel(label(m_taskView, light(11), QColor("#dc55a4"))),
      m_cancel(new Button(Button::Type::Custom, this)) {
    setGeometry(frame);
    // The keys come from the same table, so refreshTaskView requires exactly these four types.
    for (const StripTask& task : kStripTasks)
        m_dataKeys << QLatin1String(task.type);
    const int W = frame.width();
    m_taskView->setGeometry(0, 0, W, kHeight);
    m_taskView->setAutoFillBackground(true);
    QPalette palette = m_taskView->palette();
    palette.setColor(QPalette::Window, QColor("#fbe1f0"));
    m_taskView->setPalette(palette);
    // The task label leaves 150 points on the right for the reward and the cancel button and never
    // goes below zero width; e.g. W = 375 gives 225.
    m_taskLabel->setGeometry(10, 1, qMax(0, W - 150), 30);
    m_rewardLabel->setGeometry(W - 135, 1, 80, 30);
    m_cancel->setObjectName(QStringLiteral("cancelTaskBtn"));
    m_cancel->setImage(KXAppImage::named(QStringLiteral("S_cancelTask")), Button::Normal);
    // The 20-point button at y 6 sits centred in the 32-point bar.
    m_cancel->setGeometry(W - 30, 6, 20, 20);
    m_cancel->raise();
}

void KXBrowseSectionView::reloadSubView() {
    const QPointer<KXBrowseSectionView> self(this);
    KXAPI::getMyTaskInfoWithCompletion(
        [self](QJsonValue data, std::optional<KXError> error) {
            // A failed or non-object reply leaves the strip as it was.
            if (error || !data.isObject())
                return;
            // The profile-changed notice is posted even when the strip is already gone.
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            if (self)
                self->refreshTaskView(data.toObject());
        },
        this);
}

void KXBrowseSectionView::refreshTaskView(const QJsonObject& states) {
    if (states.isEmpty())
        return;
    // m_taskDict keeps only the four known keys.
    m_taskDict = QJsonObject();
    for (const QString& key : m_dataKeys)
        if (states.contains(key))
            m_taskDict.insert(key, states.value(key));
    // A reply missing any key leaves the labels unchanged; e.g. three of the four keys give a size
    // of 3 and an early return.
    if (m_taskDict.size() < m_dataKeys.size())
        return;
    // The first undone task in table order wins; e.g. publish "1" and comment "0" show the comment
    // task with "10" followed by the localized coins word.
    for (const StripTask& task : kStripTasks) {
        if (!stripTaskDone(m_taskDict.value(QLatin1String(task.type)))) {
            setTaskViewLabelTiltle(KXLocalizedString(task.text),
                                   QLatin1String(task.coins) + KXLocalizedString("coins"));
            return;
        }
    }
    m_taskLabel->setText(KXLocalizedString("Today dialy tasks have done"));
    m_rewardLabel->setText(QString());
    // Nothing in this class shows the bar again once it is hidden.
    m_taskView->hide();
}

void KXBrowseSectionView::setTaskViewLabelTiltle(const QString& task, const QString& reward) {
    m_taskLabel->setText(KXLocalizedString("Daily Task:") + task);
    m_rewardLabel->setText(KXLocalizedString("Reward:") + reward);
}
