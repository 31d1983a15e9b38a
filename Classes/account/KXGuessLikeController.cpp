/*
 * Fetches follow suggestions (users and topics) from the server and shows them in a three-section
 * table: a grid of users, one row per topic, then a row of buttons. Each suggested id goes into a
 * chosen map when it arrives, so everything starts ticked. The grid cell is handed the same users
 * map, and topic taps edit the topics map. The submit button sends both maps as comma-joined ids
 * in two calls, and posts the notification once both have ended. The skip-tagged button posts at
 * once, and m_reported lets the notification go out a single time.
 */
#include "account/KXGuessLikeController.h"

#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <memory>

namespace {

// An id from the server as text: numbers in decimal, texts as they are.
QString guessLikeIdText(const QJsonValue& value) {
    // JSON numbers arrive as doubles. Going through toInteger keeps large ids in plain decimal:
    // 1234567 gives "1234567" rather than the "1.23457e+06" that QString::number(double) would
    // give.
    if (value.isDouble())
        return QString::number(value.toInteger());
    // Strings pass unchanged, and any other kind goes through QVariant's string conversion.
    return value.toVariant().toString();
}

QString joinedIds(const KXChosenIds& chosen) {
    // A QMap iterates its values, which here equal the keys, in key order as strings. {"12","7"}
    // joins to "12,7", and an empty map gives an empty string.
    return QStringList(chosen->begin(), chosen->end()).join(QLatin1Char(','));
}

} // namespace

KXGuessLikeController::KXGuessLikeController(QObject* parent) : BaseViewController(parent) {}

void KXGuessLikeController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("guessLikeTable"));
    m_table->setGeometry(view()->rect());
    // The negative top inset pulls the first section up by 8 points.
    m_table->setContentInset(QMarginsF(0, -8, 0, 0));
    // The factories are registered before the data source is set, so the first reload can dequeue
    // each identifier.
    m_table->registerCell(KXHotTouchTableViewCell::kIdentifier, [] { return new KXHotTouchTableViewCell(); });
    m_table->registerCell(KXDrawTableViewCell::kIdentifier, [] { return new KXDrawTableViewCell(); });
    m_table->registerCell(KXcompletecell::kIdentifier, [] { return new KXcompletecell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    // The headings and the buttons show at once; the suggestions fill in when they arrive.
    m_table->reloadData();
    loaddata();
}

void KXGuessLikeController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bar is hidden only while this page is on screen; viewWillDisappear shows it again.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Re-fits the table if the view was resized after viewDidLoad.
    if (m_table && m_table->geometry() != view()->rect())
        m_table->setGeometry(view()->rect());
}

void KXGuessLikeController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void KXGuessLikeController::loaddata() {
    KXAPI::getUserRecommend(
        [this](QJsonValue users, QJsonValue topics, std::optional<KXError> error) {
            // On error the lists stay as they were; only a toast is shown.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // A payload without both arrays is dropped silently, with no reload.
            if (!users.isArray() || !topics.isArray())
                return;
            const QString base = KXServerManager::sharedInstance().qiniuServer();
            // The four user lists grow together, so index i in each describes the same user.
            for (const QJsonValue& entry : users.toArray()) {
                const QJsonObject user = entry.toObject();
                const QString id = guessLikeIdText(user.value(QStringLiteral("id")));
                m_pictures.append(KXUtil::makeURL(user.value(QStringLiteral("avatar")).toString(), base));
                m_names.append(user.value(QStringLiteral("nickname")).toString());
                m_userIds.append(id);
                // Key and value are both the id. A duplicated id is one map entry, though the
                // lists hold it twice.
                m_chosenUsers->insert(id, id);
            }
            for (const QJsonValue& entry : topics.toArray()) {
                const QJsonObject topic = entry.toObject();
                const QString id = guessLikeIdText(topic.value(QStringLiteral("id")));
                m_topics.append(topic.value(QStringLiteral("topic_name")).toString());
                m_topicIds.append(id);
                m_chosenTopics->insert(id, id);
            }
            m_table->reloadData();
        },
        this);
}

int KXGuessLikeController::numberOfSectionsInTableView(TableView*) {
    // Section 0 is the user grid, section 1 the topics, section 2 the buttons.
    return 3;
}

int KXGuessLikeController::numberOfRowsInSection(TableView*, int section) {
    // Sections 0 and 2 always have one row, even with no users.
    return section == 1 ? int(m_topics.size()) : 1;
}

TableViewCell* KXGuessLikeController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* grid = static_cast<KXHotTouchTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXHotTouchTableViewCell::kIdentifier));
        // Kept so cell() can reach the last grid configured; the QPointer clears if it is
        // destroyed.
        m_cell = grid;
        grid->setUserIdData(m_userIds);
        grid->setUserNamedata(m_names);
        grid->setUserPictureData(m_pictures);
        // The grid gets the shared map itself, so its ticks change the very set that buttonTapped
        // sends.
        grid->setRemenberUserIdData(m_chosenUsers);
        return grid;
    }
    if (indexPath.section == 1) {
        auto* topic = static_cast<KXDrawTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXDrawTableViewCell::kIdentifier));
        const int row = indexPath.row;
        // value(row) yields an empty string for a row past the end instead of asserting.
        topic->drawNameLabel()->setText(QStringLiteral("#%1#").arg(m_topics.value(row)));
        // The check state is read from the map, so a reused cell shows the right mark for its row.
        topic->seletedView()->setChecked(m_chosenTopics->contains(m_topicIds.value(row)));
        QPointer<KXGuessLikeController> self(this);
        QPointer<KXDrawTableViewCell> guard(topic);
        // This differs from toggleTopic, which flips the map and then sets the mark; here the mark
        // has already changed and is read as it stands.
        topic->setMarkTapped([self, guard, row] {
            // The mark flipped itself: the choice follows it.
            if (!self || !guard || row >= self->m_topicIds.size())
                return;
            const QString id = self->m_topicIds.at(row);
            if (guard->seletedView()->isChecked())
                self->m_chosenTopics->insert(id, id);
            else
                self->m_chosenTopics->remove(id);
        });
        return topic;
    }
    auto* buttons = static_cast<KXcompletecell*>(
        tableView->dequeueReusableCellWithIdentifier(KXcompletecell::kIdentifier));
    QPointer<KXGuessLikeController> self(this);
    buttons->setOnCallBackBlock([self](KXPlainButton* button) {
        if (self)
            self->buttonTapped(button);
    });
    // Reapplied on each dequeue, so a reload during submission keeps the submit button disabled.
    buttons->completeBtn()->setEnabled(!m_submitting);
    return buttons;
}

double KXGuessLikeController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.section == 0)
        return KXHotTouchTableViewCell::hotTouchCellHeight();
    if (indexPath.section == 1)
        return KXDrawTableViewCell::drawCellheigh();
    return KXcompletecell::completecellHeight();
}

double KXGuessLikeController::heightForHeaderInSection(TableView*, int) {
    // Zero header and footer heights keep the sections flush.
    return 0;
}

double KXGuessLikeController::heightForFooterInSection(TableView*, int) {
    return 0;
}

void KXGuessLikeController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Only topic rows act on selection. Deselecting at once keeps no row highlighted.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section != 1)
        return;
    // An off-screen row may have no cell, so qobject_cast yields null and toggleTopic then changes
    // only the map.
    toggleTopic(indexPath.row,
                qobject_cast<KXDrawTableViewCell*>(tableView->cellForRowAtIndexPath(indexPath)));
}

void KXGuessLikeController::toggleTopic(int row, KXDrawTableViewCell* cell) {
    if (row < 0 || row >= m_topicIds.size())
        return;
    const QString id = m_topicIds.at(row);
    // The decision comes from the map, not the mark. If "5" is in the map, it is removed and the
    // mark unchecked.
    const bool chosen = !m_chosenTopics->contains(id);
    if (chosen)
        m_chosenTopics->insert(id, id);
    else
        m_chosenTopics->remove(id);
    if (cell)
        cell->seletedView()->setChecked(chosen);
}

void KXGuessLikeController::buttonTapped(KXPlainButton* button) {
    if (!button)
        return;
    if (button->tag() == KXcompletecell::kSkipTag) {
        // Skipping sends no follows and goes straight to the once-only post.
        postNitification();
        button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        return;
    }
    // While the calls run, or after the notification went out, submit taps do nothing.
    if (m_submitting || m_reported) {
        button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        return;
    }
    // "完成" stays disabled until both calls have ended, so the follows go out once.
    m_submitting = true;
    button->setEnabled(false);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Both callbacks share this count of 2. The first to end drops it to 1 and returns; the second
    // drops it to 0 and finishes. An error still counts, so a failed call still ends the flow
    // after its toast.
    auto remaining = std::make_shared<int>(2);
    QPointer<KXGuessLikeController> self(this);
    QPointer<KXPlainButton> guard(button);
    const auto ended = [self, guard, remaining](std::optional<KXError> error) {
        if (error)
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
        // A destroyed controller stops here. After posting, m_reported stays set, so the
        // re-enabled button is ignored at the check above.
        if (--*remaining > 0 || !self)
            return;
        self->m_submitting = false;
        if (guard)
            guard->setEnabled(true);
        self->postNitification();
    };
    // An empty chosen map still sends "ids" with an empty string.
    KXAPI::postUserRecommendDataWithParams({{QStringLiteral("ids"), joinedIds(m_chosenUsers)}}, ended, this);
    KXAPI::postTopicRecommendDataWithParams({{QStringLiteral("ids"), joinedIds(m_chosenTopics)}}, ended,
                                            this);
}

void KXGuessLikeController::postNitification() {
    // The first of skip or a completed submit wins; later calls return here.
    if (m_reported)
        return;
    m_reported = true;
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    // There is no call when the delegate is gone, since QPointer then yields null, or when it does
    // not implement KXGuessLikeDelegate.
    if (auto* delegate = dynamic_cast<KXGuessLikeDelegate*>(m_delegate.data()))
        delegate->didChoosedGuessLike();
}
