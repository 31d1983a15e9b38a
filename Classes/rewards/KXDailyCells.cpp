/*
 * Builds the Daily tab's table rows and the header of today's task list from plain labels and
 * image buttons, each laid out by hand for the width it is given. The top cell holds two image
 * doors and a red dot: door taps go through didLcickBtn to the cell's callback, and setTask
 * decides whether the dot shows. The money cell starts with dash placeholders and shows numbers
 * once setAsset is called. The header only positions its title and bottom rule when resized.
 */
#include "rewards/KXDailyCells.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "rewards/KXDailyTaskRules.h"
#include "store/KXAsset.h"
#include "store/KXTask.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"

namespace {

// Door spacing and height in pixels, shared by the layout of both doors and by the red dot's top
// edge.
constexpr int kDoorMargin = 10;
constexpr int kDoorHeight = 80;
constexpr int kRedDotSide = 10;

// The colour goes in the palette's WindowText role, which is the role a QLabel draws plain text
// with.
QLabel* dailyLabel(QWidget* parent, double size, const QColor& color, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setFont(Fonts::systemFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}

// The title is a child label named doorTitle so that layoutSubviews can find it again and size it
// with the door.
Button* door(QWidget* parent, const QString& picture, const QString& title, int tag) {
    auto* button = new Button(Button::Type::Custom, parent);
    button->setTag(tag);
    button->setImage(KXAppImage::named(picture));
    // The door's name over its picture; taps go to the door.
    QLabel* name = dailyLabel(button, 15, Qt::white, Qt::AlignRight | Qt::AlignBottom);
    name->setObjectName(QStringLiteral("doorTitle"));
    name->setText(title);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

// Builds a rich-text span. color.name() gives the colour as #rrggbb, so the number shows in that
// colour in a label set to rich text.
QString colouredNumber(qint64 number, const QColor& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name()).arg(number);
}

} // namespace

KXDailyTopCell::KXDailyTopCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_gameHouse(
          door(contentView(), QStringLiteral("D_GameHouse"), KXLocalizedString("Game house"), kGameHouseTag)),
      m_mall(door(contentView(), QStringLiteral("D_Mall"), KXLocalizedString("Coin mall"), kMallTag)),
      m_redDot(new QLabel(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_gameHouse->setObjectName(QStringLiteral("gameHouseDoor"));
    m_mall->setObjectName(QStringLiteral("mallDoor"));
    m_redDot->setObjectName(QStringLiteral("redBtn"));
    static_cast<QLabel*>(m_redDot)->setPixmap(
        QPixmap::fromImage(KXAppImage::named(QStringLiteral("D_RedDot"))));
    m_redDot->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_redDot->hide();
    // Both doors report through one handler that passes on the pressed button, so a receiver can
    // tell them apart by the button or its tag.
    for (Button* button : {m_gameHouse, m_mall})
        connect(button, &QAbstractButton::clicked, this, [this, button] { didLcickBtn(button); });
}

void KXDailyTopCell::setTask(const std::shared_ptr<KXTask>& task) {
    m_task = task;
    // A null task counts as status 0 and shows the dot. Status 1 hides it, and any other value
    // leaves the dot as it was.
    const qint64 status = task ? KXDailyTaskRules::statusOf(*task) : 0;
    if (status == 1)
        m_redDot->hide();
    else if (status == 0)
        m_redDot->show();
}

void KXDailyTopCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    // Two doors and three margins share the width. At 375 the door width is (375 − 30) / 2 = 172,
    // so the game house sits at x 10 and the mall at x 192.
    const int doorWidth = (width - 3 * kDoorMargin) / 2;
    m_gameHouse->setGeometry(kDoorMargin, kDoorMargin, doorWidth, kDoorHeight);
    m_mall->setGeometry(2 * kDoorMargin + doorWidth, kDoorMargin, doorWidth, kDoorHeight);
    for (Button* button : {m_gameHouse, m_mall}) {
        // The picture fits the door, whatever the screen's width.
        const QImage picture = KXAppImage::named(button == m_gameHouse ? QStringLiteral("D_GameHouse")
                                                                       : QStringLiteral("D_Mall"));
        if (!picture.isNull())
            button->setImage(
                picture.scaled(QSize(doorWidth, kDoorHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (auto* name = button->findChild<QLabel*>(QStringLiteral("doorTitle")))
            name->setGeometry(0, 0, doorWidth - 12, kDoorHeight - 8);
    }
    // The dot's left edge comes from the screen width rather than the cell width. raise keeps it
    // drawn above both doors.
    const double left = KXDailyTaskRules::redDotLeft(Screen::size().width());
    m_redDot->setGeometry(int(left), kDoorMargin + 6, kRedDotSide, kRedDotSide);
    m_redDot->raise();
}

void KXDailyTopCell::didLcickBtn(Button* button) {
    if (m_callBack)
        m_callBack(button);
}

KXDailyMoneyCell::KXDailyMoneyCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_moneyTitle(dailyLabel(contentView(), 12, QColor(0x7e, 0x7e, 0x7e), Qt::AlignLeft | Qt::AlignVCenter)),
      m_money(dailyLabel(contentView(), 20, QColor(1.0 * 255, 0.5412 * 255, 0),
                         Qt::AlignLeft | Qt::AlignVCenter)),
      m_countTitle(
          dailyLabel(contentView(), 12, QColor(0x7e, 0x7e, 0x7e), Qt::AlignRight | Qt::AlignVCenter)),
      m_count(dailyLabel(contentView(), 16, QColor::fromRgbF(0.3165f, 0.3165f, 0.3165f),
                         Qt::AlignRight | Qt::AlignVCenter)) {
    setSelectionStyle(SelectionStyle::None);
    m_money->setObjectName(QStringLiteral("moneyLabel"));
    m_count->setObjectName(QStringLiteral("conutLabel"));
    m_count->setTextFormat(Qt::RichText);
    m_moneyTitle->setText(KXLocalizedString("My coins"));
    m_countTitle->setText(KXLocalizedString("Coins left to claim today"));
    m_money->setText(QStringLiteral("--"));
    m_count->setText(QStringLiteral("-- / --"));
}

void KXDailyMoneyCell::setAsset(const std::shared_ptr<KXAsset>& asset) {
    const bool signedIn = Settings::isLogin();
    // When signed out or without an asset, all three figures are 0; a field missing from the asset
    // also counts as 0.
    const qint64 balance = signedIn && asset ? asset->my_coin.value_or(0) : 0;
    const qint64 surplus = signedIn && asset ? asset->surplus_coin.value_or(0) : 0;
    const qint64 total = signedIn && asset ? asset->total_coin.value_or(0) : 0;
    m_money->setText(QString::number(balance));
    const QColor grey = QColor::fromRgbF(0.3165f, 0.3165f, 0.3165f);
    // With 30 left of 100 the label reads "30 / 100", with the surplus in one colour and " / 100"
    // in grey, which is why the label uses rich text.
    m_count->setText(colouredNumber(surplus, QColor::fromRgbF(1.0f, 0.5412f, 0.0f)) +
                     QStringLiteral("<span style=\"color:%1\"> / %2</span>").arg(grey.name()).arg(total));
}

void KXDailyMoneyCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    // Two columns with a 15-pixel margin at each edge. At width 375, half is 172 and the right
    // column starts at 375 − 15 − 172 = 188.
    const int half = (width - 30) / 2;
    m_moneyTitle->setGeometry(15, 8, half, 18);
    m_money->setGeometry(15, 28, half, 28);
    m_countTitle->setGeometry(width - 15 - half, 8, half, 18);
    m_count->setGeometry(width - 15 - half, 28, half, 28);
}

KXTodayCollectionReusableView::KXTodayCollectionReusableView(QWidget* parent)
    : QWidget(parent), m_title(dailyLabel(this, 14, QColor::fromRgbF(0.1333f, 0.1333f, 0.1333f),
                                          Qt::AlignLeft | Qt::AlignVCenter)),
      m_line(new QWidget(this)) {
    // autoFillBackground makes the widget paint its palette's Window colour, here white, behind
    // the title.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_title->setText(KXLocalizedString("Today's task"));
    m_line->setAutoFillBackground(true);
    QPalette linePalette = m_line->palette();
    linePalette.setColor(QPalette::Window, QColor::fromRgbF(0.9387f, 0.9270f, 0.9252f));
    m_line->setPalette(linePalette);
}

void KXTodayCollectionReusableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The title is inset 10 on each side, and the one-pixel rule sits on the bottom edge at every
    // size.
    m_title->setGeometry(10, 0, width() - 20, height());
    m_line->setGeometry(0, height() - 1, width(), 1);
}
