/*
 * Lets the signed-in user pick system tags and type custom tags, then saves both. viewDidLoad
 * reads the user id and requests the tag list. The reply and the first viewDidAppear can come in
 * either order, and both lead to layOutLoaded, which runs once and brings in animated buttons for
 * system tags and coloured fields for stored custom tags. An input field turns into a new custom
 * tag when editing ends, and each tag field can be dragged or cleared. Finish sends the chosen ids
 * and custom texts only when they differ from what was loaded, first waiting for the list if tags
 * were typed before it came.
 */
#include "profile/KXMyLabelViewController.h"

#include "api/KXAPI.h"
#include "core/Clock.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/KXProfileRules.h"
#include "store/JSLabel.h"
#include "store/JSSystemTag.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/GestureRecognizers.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QSet>

namespace {

// %1 takes the tag's background colour; the 15-pixel radius on a 30-high field gives rounded ends.
const QString kFieldStyle = QStringLiteral("QLineEdit { border: 1px solid #e9e9e9; border-radius: 15px; "
                                           "background: %1; padding: 0 8px; }");

// Used both for colour indexes and for tag positions, so a page narrower than a tag puts it at x =
// 0.
int randomBelow(int bound) {
    // A divisor of 0 or less leaves the place at 0.
    return bound > 0 ? int(Random::bounded(quint32(bound))) : 0;
}

QString randomColor() {
    return KXMyLabelViewController::colors().at(randomBelow(int(KXMyLabelViewController::colors().size())));
}

} // namespace

const QStringList& KXMyLabelViewController::colors() {
    static const QStringList list{"#f0664b", "#3898e9", "#a95beb", "#eb5b9f",
                                  "#7e6ff3", "#00aeef", "#3dccb4"};
    return list;
}

KXMyLabelViewController::KXMyLabelViewController(QObject* parent) : BaseViewController(parent) {
    setObjectName(KXProfileEditScreens::kMyLabelViewController);
}

KXMyLabelViewController::~KXMyLabelViewController() {
    // Gone while Finish waited for the list: its reply will not take the spinner away.
    if (m_finishPending)
        KXProgressHUD::hide();
}

// m_buttonArray holds QPointers, so selected buttons already destroyed are dropped here instead of
// being returned.
QList<Button*> KXMyLabelViewController::buttonArray() const {
    QList<Button*> out;
    for (const QPointer<Button>& button : m_buttonArray)
        if (button)
            out << button;
    return out;
}

void KXMyLabelViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile())
        m_userId = profile->user_id.value_or(0);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    view()->setStyleSheet(QStringLiteral("background: #e9e9e9;"));
    setTitle(KXLocalizedString("MyLabels"));
    // Loading starts before the view has appeared; the reply lays tags out only once m_appeared is
    // set, otherwise viewDidAppear does.
    getLabelData();
    auto* back = new BarButtonItem(QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("BackButton")))),
                                   [this] { turnBack(); });
    back->setObjectName(QStringLiteral("turnBack"));
    navigationItem()->setLeftBarButtonItem(back);
    auto* finish = new BarButtonItem(KXLocalizedString("Finish"), [this] { finishClick(); });
    finish->setObjectName(QStringLiteral("finishClick"));
    navigationItem()->setRightBarButtonItem(finish);
    // A tap outside the fields ends editing.
    view()->installEventFilter(this);
}

void KXMyLabelViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("标签"));
}

void KXMyLabelViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("标签"));
}

void KXMyLabelViewController::getLabelData() {
    // m_loading also stops a second request while one is out, as when Finish asks during the first
    // load.
    if (m_userId <= 0 || m_loading)
        return; // nobody signed in: nothing to load, so nothing is ever saved
    m_loading = true;
    QPointer<KXMyLabelViewController> self(this);
    KXAPI::getUserLabels(
        [self](QList<std::shared_ptr<JSLabel>> labels, QJsonValue custom, std::optional<KXError> error) {
            if (!self)
                return;
            self->m_loading = false;
            // The pending flag is read and cleared before the error check, so a failed load leaves
            // Finish free to be pressed again and request the list anew.
            const bool finishing = self->m_finishPending;
            self->m_finishPending = false;
            if (finishing)
                KXProgressHUD::hide();
            if (error) {
                // A Finish that waited stays on the screen with what the user picked.
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // Only a successful reply reaches here, and getLabelData is called again only while
            // m_loaded is false, so these arrays are filled once.
            self->m_labelArray.append(labels);
            for (const QJsonValue& text : custom.toArray())
                self->m_defineArray << text.toString();
            self->m_loaded = true;
            // m_loadedIds and m_loadedCustom are the baseline hasChanged compares against: ids of
            // tags flagged "true" and the non-empty custom texts, in order.
            for (const auto& label : labels)
                if (label && label->t_flag.value_or(QString()) == QLatin1String("true"))
                    self->m_loadedIds << label->t_id.value_or(0);
            for (const QString& text : std::as_const(self->m_defineArray))
                if (!text.isEmpty())
                    self->m_loadedCustom << text;
            // A reply after the view appeared is laid out now.
            if (self->m_appeared)
                self->layOutLoaded();
            // A waiting Finish runs again now that m_loaded is true, so it saves and pops instead
            // of waiting.
            if (finishing)
                self->finishClick();
        },
        {{QStringLiteral("user_id"), m_userId}}, this);
}

void KXMyLabelViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // viewDidAppear can run again when the page shows once more; only the first appearance lays
    // out and adds the input field.
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_loaded)
        layOutLoaded();
    setUpTextField();
}

void KXMyLabelViewController::layOutLoaded() {
    // Both the reply and the first appearance can call here; the flag keeps tags from being
    // created twice.
    if (m_laidOut)
        return;
    m_laidOut = true;
    createLabels();
    setUpSeleLabels();
}

void KXMyLabelViewController::createLabels() {
    QWidget* page = view();
    for (int i = 0; i < m_labelArray.size(); ++i) {
        const std::shared_ptr<JSLabel>& tag = m_labelArray.at(i);
        auto* button = new Button(Button::Type::System, page);
        button->setObjectName(QStringLiteral("tag_%1").arg(tag->t_id.value_or(0)));
        // The tag stores kFirstTagButton + i so chosenIds can map a selected button back to index
        // i of m_labelArray.
        button->setTag(kFirstTagButton + i);
        button->setBackgroundColor(Qt::transparent);
        button->setCornerRadius(15);
        button->setBorderWidth(1);
        button->setBorderColor(QColor(0xe9, 0xe9, 0xe9));
        // Buttons and labels start above the page at y = −50 and are animated into place; the
        // button starts with no size, its frame coming from the animation.
        button->setGeometry(50 * i, -50, 0, 0);
        auto* label = new QLabel(tag->t_name.value_or(QString()), page);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::font("HelveticaNeue", 15));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(50 * i, -50, 80, 20);
        button->show();
        label->show();
        // Worked number: the third tag (i = 2) goes to y = 90 at a random x, 80 × 20, and its
        // button to the same rect grown by 5 on each side, 90 × 30 at y = 85.
        const QRect place(randomBelow(page->width() - 80), 30 * i + 30, 80, 20);
        // Recorded in m_places so freePlace keeps custom tags off these buttons.
        m_places.append({button, place.adjusted(-5, -5, 5, 5)});
        ViewAnimation::animate(500,
                               {ViewAnimation::frameTo(label, place),
                                ViewAnimation::frameTo(button, place.adjusted(-5, -5, 5, 5))},
                               {}, 500 + 1000 * i);
        connect(button, &Button::clicked, this, [this, button] { changeBackcolor(button); });
        // Tags the server flags as chosen start filled with a random colour and go into
        // m_buttonArray, the selection that chosenIds reads.
        if (tag->t_flag.value_or(QString()) == QLatin1String("true")) {
            button->setBackgroundColor(QColor(randomColor()));
            m_buttonArray.append(button);
        }
    }
}

// A tag field is typed into and dragged about the page by a finger.
void KXMyLabelViewController::wireTagField(QLineEdit* field) {
    connect(field, &QLineEdit::textEdited, this, [this, field] { textFieldDidChange(field); });
    connect(field, &QLineEdit::editingFinished, this, [this, field] { textFieldDidEndEditing(field); });
    auto* pan = new PanGestureRecognizer(field);
    // Centres the field on the touch point: a 100 × 30 field under a touch at (200, 300) moves to
    // (150, 285).
    pan->addTarget([field](GestureRecognizer* gesture) {
        if (gesture->state() != GestureRecognizer::State::Ended &&
            gesture->state() != GestureRecognizer::State::Failed)
            field->move((gesture->locationInView(field->parentWidget()) -
                         QPointF(field->width() / 2.0, field->height() / 2.0))
                            .toPoint());
    });
}

QLineEdit* KXMyLabelViewController::makeTagField(const QString& text) {
    auto* field = new QLineEdit(text, view());
    field->setFont(Fonts::font("HelveticaNeue-Light", 15));
    field->setStyleSheet(kFieldStyle.arg(randomColor()));
    addClearButton(field);
    wireTagField(field);
    return field;
}

void KXMyLabelViewController::addClearButton(QLineEdit* field) {
    // A child of the field, so it moves with the field and is deleted with it.
    auto* clear = new Button(Button::Type::Custom, field);
    clear->setObjectName(QStringLiteral("clearTag"));
    clear->setTitle(QStringLiteral("×"));
    clear->setTitleColor(Qt::white);
    // On the tag's colour, not the page's grey that the page's style sheet hands every child.
    clear->setStyleSheet(QStringLiteral("background: transparent;"));
    // The text stops short of the button.
    field->setTextMargins(0, 0, kClearSide, 0);
    // A QPointer, so a click that arrives after the field is gone does nothing.
    QPointer<QLineEdit> guard(field);
    connect(clear, &Button::clicked, this, [guard] {
        if (guard)
            guard->deleteLater(); // the field goes, and its tag with it
        if (guard)
            guard->hide();
    });
    // The field grows and moves in animations: the button follows its right end (eventFilter).
    field->installEventFilter(this);
    // Placed now for the field's present size; later resizes reach placeClearButton through
    // eventFilter.
    placeClearButton(field);
    clear->show();
}

void KXMyLabelViewController::placeClearButton(QLineEdit* field) {
    // Looked up by name among the field's direct children; a field that never went through
    // addClearButton has none and returns early.
    auto* clear = field->findChild<Button*>(QStringLiteral("clearTag"), Qt::FindDirectChildrenOnly);
    if (!clear)
        return;
    // At the right end inside the rounded border, centred on the height.
    const int side = qMin(kClearSide, field->height());
    clear->setGeometry(field->width() - side - 3, (field->height() - side) / 2, side, side);
}

void KXMyLabelViewController::setUpSeleLabels() {
    QWidget* page = view();
    const QFontMetrics metrics(Fonts::font("HelveticaNeue-Light", 15));
    for (int i = 0; i < m_defineArray.size(); ++i) {
        const QString text = m_defineArray.at(i);
        // Empty texts are skipped but keep their index i, so viewTag and the starting x still
        // follow the position in m_defineArray.
        if (text.isEmpty())
            continue;
        QLineEdit* field = makeTagField(text);
        field->setProperty("viewTag", kFirstCustomTag + i);
        field->setGeometry(50 * i, -50, 30, 20);
        field->show();
        // Worked number: a text 60 pixels wide gets a 90 × 30 place, with x below the page width −
        // 120 and y below half the height − 30.
        const int w = metrics.horizontalAdvance(text);
        const QRect place =
            freePlace(field, QSize(qMax(w + 30, 80), 30), page->width() - 2 * w, page->height() / 2 - 30);
        ViewAnimation::animate(500, {ViewAnimation::frameTo(field, place)}, {}, 500 * i);
    }
}

void KXMyLabelViewController::setUpTextField() {
    // Each new input takes the next m_flag as its viewTag.
    ++m_flag;
    QWidget* page = view();
    auto* field = new QLineEdit(page);
    field->setObjectName(QStringLiteral("inputField"));
    field->setProperty("viewTag", m_flag);
    field->setPlaceholderText(KXLocalizedString("+自定义"));
    field->setAlignment(Qt::AlignCenter);
    field->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid transparent; border-radius: 10px; background: white; }"));
    // Worked number: on a 375 × 667 page the input is 100 × 30 at (137, 328).
    field->setGeometry(page->width() / 2 - 50, page->height() / 2 + 10 - 15, 100, 30);
    wireTagField(field);
    field->show();
    // m_input marks the one field that becomes a tag when editing ends; each call replaces it,
    // leaving the old field as a custom tag.
    m_input = field;
}

void KXMyLabelViewController::textFieldDidChange(QLineEdit* field) {
    QString text = field->text();
    // A comma would split the tag when the tags are joined.
    text.remove(QLatin1Char(','));
    text.remove(QChar(0xFF0C));
    // Cuts to kMaxNameLength as KXProfileRules counts characters; the alert shows only when text
    // was actually cut.
    const QString cut = KXProfileRules::leftCharacters(text, KXProfileRules::kMaxNameLength);
    if (cut != text)
        AlertController::show(KXLocalizedString("Tips"),
                              KXLocalizedString("The custom tag is not greater than 15 words"),
                              KXLocalizedString("ok"), {KXLocalizedString("cancel")});
    // Text is written back only when it changed, so typing within the limit is left undisturbed.
    if (cut != field->text())
        field->setText(cut);
    // Measured in a 22-point font: the field takes that width only while it lies strictly between
    // 80 and the page width − 40, otherwise it keeps its width.
    const int w = QFontMetrics(Fonts::font("HelveticaNeue-Light", 22)).horizontalAdvance(cut);
    if (w > 80 && w < view()->width() - 40)
        field->resize(w, field->height());
}

void KXMyLabelViewController::textFieldDidEndEditing(QLineEdit* field) {
    const QString text = field->text().trimmed();
    // A blank field stays as it is; the input remains the input.
    if (text.isEmpty())
        return;
    if (field != m_input)
        return; // a custom tag edited again stays where it is
    // The input becomes a custom tag: it floats to a random place in a colour, and a new input comes.
    field->setObjectName(QString());
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setStyleSheet(kFieldStyle.arg(randomColor()));
    addClearButton(field);
    QWidget* page = view();
    // Worked number: a 100-wide field goes to a random free spot with x below the page width − 100
    // and y below half the height − 30.
    const int width = qMax(field->width(), 80);
    const QRect place = freePlace(field, QSize(width, 30), page->width() - width, page->height() / 2 - 30);
    ViewAnimation::animate(2000, {ViewAnimation::frameTo(field, place)});
    setUpTextField();
}

// A place for a tag that crosses no other tag (one laid at random over another hid it).
QRect KXMyLabelViewController::freePlace(QWidget* tag, const QSize& size, int xBound, int yBound) {
    QList<QRect> taken;
    // m_places grows with every placed tag; entries whose widget is gone or hidden are skipped,
    // and so is the tag itself, so a re-placed tag does not avoid its own old spot.
    for (const auto& [other, planned] : std::as_const(m_places)) {
        if (!other || other == tag || other->isHidden())
            continue;
        // A tag at rest may have been dragged; one on its way counts where it goes.
        taken << (ViewAnimation::isAnimating(other) ? planned : other->geometry());
    }
    // randomBelow is the random source, so any bound of 0 or less yields 0.
    const QRect place = KXProfileRules::freeTagPlace(taken, size, xBound, yBound, randomBelow);
    m_places.append({tag, place});
    return place;
}

bool KXMyLabelViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only fields that went through addClearButton are watched, so the input gets its button only
    // once it becomes a tag.
    if (event->type() == QEvent::Resize)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            placeClearButton(field);
    if (watched == view() && event->type() == QEvent::MouseButtonPress) {
        if (QWidget* focused = view()->focusWidget())
            focused->clearFocus();
    }
    // Nothing is consumed here: the field and page still handle their own resize and press.
    return BaseViewController::eventFilter(watched, event);
}

void KXMyLabelViewController::changeBackcolor(Button* button) {
    // Toggles: a selected button is cleared and removed, an unselected one gets a random colour
    // and joins the selection.
    for (int i = 0; i < m_buttonArray.size(); ++i) {
        if (m_buttonArray.at(i) == button) {
            button->setBackgroundColor(Qt::transparent);
            m_buttonArray.removeAt(i);
            return;
        }
    }
    button->setBackgroundColor(QColor(randomColor()));
    m_buttonArray.append(button);
}

QList<QLineEdit*> KXMyLabelViewController::tagFields() const {
    QList<QLineEdit*> out;
    // Hidden fields are left out, so a cleared tag (hidden at once, before deleteLater runs) is
    // not saved; the input is a child too, so text left in it counts as a custom tag.
    for (QObject* child : const_cast<KXMyLabelViewController*>(this)->view()->children())
        if (auto* field = qobject_cast<QLineEdit*>(child); field && !field->isHidden())
            out << field;
    return out;
}

QList<qint64> KXMyLabelViewController::chosenIds() const {
    QList<qint64> ids;
    for (Button* button : buttonArray()) {
        // createLabels set the tag to kFirstTagButton + i; the range check skips any other value.
        const int index = button->tag() - kFirstTagButton;
        if (index >= 0 && index < m_labelArray.size())
            ids << m_labelArray.at(index)->t_id.value_or(0);
    }
    return ids;
}

QStringList KXMyLabelViewController::customTags() const {
    QStringList texts;
    for (QLineEdit* field : tagFields())
        if (!field->text().trimmed().isEmpty())
            texts << field->text().trimmed();
    return texts;
}

bool KXMyLabelViewController::hasChanged() const {
    const QList<qint64> ids = chosenIds();
    // Ids compare as sets, so the order of picking is ignored, but custom texts compare as ordered
    // lists, so the same texts in another child order count as a change.
    return QSet<qint64>(ids.begin(), ids.end()) != QSet<qint64>(m_loadedIds.begin(), m_loadedIds.end()) ||
           customTags() != m_loadedCustom;
}

void KXMyLabelViewController::saveLabelData() {
    if (!m_loaded || !hasChanged())
        return; // only a loaded choice that changed is sent
    QStringList ids;
    QList<std::shared_ptr<JSSystemTag>> chosen;
    // For each chosen id, a JSSystemTag with t_flag 1 is built from the matching label, for the
    // profile's copy.
    for (qint64 id : chosenIds()) {
        ids << QString::number(id);
        for (const auto& label : std::as_const(m_labelArray)) {
            if (label->t_id.value_or(0) != id)
                continue;
            auto tag = std::make_shared<JSSystemTag>();
            tag->t_id = id;
            tag->t_name = label->t_name;
            tag->t_flag = 1;
            chosen << tag;
        }
    }
    const QStringList custom = customTags();
    // The baseline moves to the sent values before the reply, so another Finish with nothing new
    // sends nothing, even if this request fails.
    m_loadedIds = chosenIds();
    m_loadedCustom = custom;
    // Captured now; only a successful reply writes the tags into this profile.
    auto profile = Settings::getUserProfile();
    KXAPI::saveUserLabels(
        [profile, chosen, custom](QList<std::shared_ptr<JSLabel>>, QJsonValue, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (!profile)
                return;
            profile->sys_tags = chosen;
            profile->user_tags = QJsonValue(QJsonArray::fromStringList(custom));
        },
        {{QStringLiteral("user_id"), m_userId},
         {QStringLiteral("sys_tag"), ids.join(QLatin1Char(','))},
         {QStringLiteral("custom_tag"), custom.join(QLatin1Char(','))}});
}

void KXMyLabelViewController::finishClick() {
    if (!m_loaded && !customTags().isEmpty()) {
        // Tags typed before the list came: the save needs the list (it would drop the tags the user
        // has), so Finish waits for it, asking again after a failed load.
        if (m_finishPending)
            return;
        m_finishPending = true;
        KXProgressHUD::show();
        getLabelData();
        // m_loading is set only when a request is out; it stays false when no one is signed in.
        if (!m_loading) { // nobody signed in: nothing can be saved
            m_finishPending = false;
            KXProgressHUD::hide();
            pop();
        }
        return;
    }
    // saveLabelData itself sends nothing unless the list is loaded and changed, so a Finish before
    // the list with no custom tags just leaves.
    saveLabelData();
    pop();
}

void KXMyLabelViewController::turnBack() {
    // While Finish waits for the list, Back does nothing; the reply's finishClick leaves the page.
    if (m_finishPending)
        return;
    // Custom tags typed before the list came, which only a waiting Finish can save.
    const bool earlyPicks = !m_loaded && !customTags().isEmpty();
    if (!earlyPicks && (!m_loaded || !hasChanged())) {
        pop();
        return;
    }
    QPointer<KXMyLabelViewController> self(this);
    AlertController::show(KXLocalizedString("Labels have changed"), KXLocalizedString("Sure to exit?"),
                          KXLocalizedString("Cancel"), {KXLocalizedString("OK")}, [self](int index) {
                              // Index 1 is the "OK" button; confirming runs Finish, which saves
                              // before leaving.
                              if (index != 1 || !self)
                                  return;
                              self->finishClick();
                          });
}

void KXMyLabelViewController::pop() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
