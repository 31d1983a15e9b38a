/*
 * Builds an alert or action sheet as a view controller presented over the full screen. Actions and
 * text-field configurations are collected first; loadView turns them into a dimmed backdrop
 * holding a panel of labels, line edits and buttons, and keeps guarded pointers to the fields.
 * Each button calls tapAction, which accepts only the first tap, dismisses the alert and then runs
 * the action's handler. The static show functions present on the key window's topmost controller;
 * the convenience overload builds the actions and maps taps to button indexes.
 */
#include "ui/AlertController.h"

#include "core/KXLog.h"
#include "ui/ResizeWatch.h"
#include "ui/Screen.h"
#include "ui/UiEvents.h"
#include "ui/Window.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dimmed backdrop that takes every tap around the panel.
class AlertBackdrop : public QWidget {
  public:
    explicit AlertBackdrop(QWidget* parent = nullptr) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Translucent black (alpha 100 of 255) over the whole backdrop; the panel, a child, is
        // drawn on top.
        p.fillRect(rect(), QColor(0, 0, 0, 100));
    }
};

} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style, QObject* parent)
    : ViewController(parent), m_alertTitle(title), m_message(message), m_style(style) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(const AlertAction& action) {
    m_actions.append(action);
}

void AlertController::addTextField(const std::function<void(QLineEdit*)>& configure) {
    m_fieldConfigs.append(configure);
    // Fields are created only in loadView, so a configuration added once the view is loaded
    // produces no field; the call only logs.
    if (isViewLoaded())
        KXLog("Text fields must be added before the alert is shown");
}

QList<QLineEdit*> AlertController::textFields() const {
    QList<QLineEdit*> list;
    // A QPointer becomes null once its field is destroyed, so only live fields are returned.
    for (const QPointer<QLineEdit>& f : m_fields) {
        if (f)
            list.append(f);
    }
    return list;
}

void AlertController::loadView() {
    auto* backdrop = new AlertBackdrop;
    backdrop->resize(Screen::size());
    auto* panel = new QWidget(backdrop);
    panel->setObjectName(QStringLiteral("alert.panel"));
    panel->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(16, 16, 16, 12);
    box->setSpacing(8);
    if (!m_alertTitle.isEmpty()) {
        auto* title = new QLabel(m_alertTitle, panel);
        title->setObjectName(QStringLiteral("alert.title"));
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        box->addWidget(title);
    }
    if (!m_message.isEmpty()) {
        auto* message = new QLabel(m_message, panel);
        message->setObjectName(QStringLiteral("alert.message"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        box->addWidget(message);
    }
    for (int i = 0; i < m_fieldConfigs.size(); ++i) {
        auto* field = new QLineEdit(panel);
        field->setObjectName(QStringLiteral("alert.field.%1").arg(i));
        // An empty configuration function is skipped, leaving a plain field named by its index.
        if (m_fieldConfigs.at(i))
            m_fieldConfigs.at(i)(field);
        m_fields.append(field);
        box->addWidget(field);
    }
    // Cancel goes last in a sheet and first (left) in an alert with two actions, as on the phone.
    QList<int> order;
    for (int i = 0; i < m_actions.size(); ++i)
        order.append(i);
    // stable_sort keeps the added order among the other actions: [OK, Cancel, Delete] gives order
    // [1, 0, 2] in an alert and [0, 2, 1] in a sheet.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const bool ca = m_actions.at(a).style == AlertAction::Style::Cancel;
        const bool cb = m_actions.at(b).style == AlertAction::Style::Cancel;
        return m_style == Style::ActionSheet ? (!ca && cb) : (ca && !cb);
    });
    // Only an alert with exactly two actions puts its buttons side by side; a sheet, or an alert
    // with any other count, stacks them.
    QBoxLayout* buttons = (m_style == Style::Alert && m_actions.size() == 2)
                              ? static_cast<QBoxLayout*>(new QHBoxLayout)
                              : static_cast<QBoxLayout*>(new QVBoxLayout);
    for (int i : order) {
        const AlertAction& action = m_actions.at(i);
        auto* button = new QPushButton(action.title, panel);
        // Names and tapAction use the index into m_actions, not the displayed position, so a moved
        // Cancel still reports its own index.
        button->setObjectName(QStringLiteral("alert.action.%1").arg(i));
        button->setEnabled(action.enabled);
        button->setFlat(true);
        QFont f = button->font();
        f.setBold(action.style == AlertAction::Style::Cancel);
        button->setFont(f);
        if (action.style == AlertAction::Style::Destructive) {
            QPalette pal = button->palette();
            pal.setColor(QPalette::ButtonText, QColor(255, 59, 48));
            button->setPalette(pal);
        }
        connect(button, &QPushButton::clicked, this, [this, i]() { tapAction(i); });
        buttons->addWidget(button);
    }
    box->addLayout(buttons);
    // Alerts are 270 wide, narrower on screens under 310; sheets span the screen less 8 on each
    // side.
    const int width = qMin(270, Screen::size().width() - 40);
    panel->setFixedWidth(m_style == Style::ActionSheet ? Screen::size().width() - 16 : width);
    panel->adjustSize();
    auto place = [backdrop, panel, this]() {
        // expandedTo keeps the fixed width while taking the layout's height: on a 375×667 backdrop
        // with a panel 150 high, an alert lands at y = (667 − 150) / 2 = 258 and a sheet at 667 −
        // 150 − 8 = 509.
        const QSize s = panel->sizeHint().expandedTo(QSize(panel->width(), 0));
        const int x = (backdrop->width() - panel->width()) / 2;
        const int y = m_style == Style::ActionSheet ? backdrop->height() - s.height() - 8
                                                    : (backdrop->height() - s.height()) / 2;
        panel->setGeometry(x, y, panel->width(), s.height());
    };
    place();
    setView(backdrop);
    // Re-centre when the backdrop takes the window's size.
    ResizeWatch::install(backdrop, place);
}

void AlertController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // The first field takes the typing once the alert is in the window (a widget that is not shown
    // yet cannot hold the focus), as the keyboard comes up with a text alert on the phone.
    if (!m_fields.isEmpty() && m_fields.first())
        m_fields.first()->setFocus(Qt::OtherFocusReason);
    emit UiEvents::instance()->alertShown(this);
}

void AlertController::tapAction(int index) {
    // m_tapped lets only one tap through, so a second click while dismissing runs no second
    // handler; disabled actions and out-of-range indexes are ignored.
    if (m_tapped || index < 0 || index >= m_actions.size() || !m_actions.at(index).enabled)
        return;
    m_tapped = true;
    const AlertAction action = m_actions.at(index);
    // Dismiss first, so that the handler may show the next alert; the alert itself is released
    // at the next turn of the event loop, so its text fields can still be read here.
    if (presentingViewController())
        dismissViewController(true);
    if (action.handler)
        action.handler(action);
}

bool AlertController::show(AlertController* alert) {
    Window* window = Window::keyWindow();
    ViewController* top = window ? window->topmostViewController() : nullptr;
    if (!alert || !top) {
        KXLog("No window to show the alert %@", alert ? alert->alertTitle() : QString());
        // An alert that could not be shown and has no QObject parent is scheduled for deletion;
        // one with a parent is left to that parent.
        if (alert && !alert->parent())
            alert->deleteLater();
        return false;
    }
    top->presentViewController(alert, true);
    // Success is judged by whether presenting actually set a presenting controller.
    return alert->presentingViewController() != nullptr;
}

AlertController* AlertController::show(const QString& title, const QString& message,
                                       const QString& cancelTitle, const QStringList& otherTitles,
                                       std::function<void(int)> handler) {
    auto* alert = new AlertController(title, message);
    if (!cancelTitle.isEmpty()) {
        // The cancel action reports 0 and the others i + 1, so with otherTitles [A, B] a tap on B
        // reports 2 whether or not a cancel title was given.
        alert->addAction({cancelTitle, AlertAction::Style::Cancel, [handler](const AlertAction&) {
                              if (handler)
                                  handler(0);
                          }});
    }
    for (int i = 0; i < otherTitles.size(); ++i) {
        alert->addAction({otherTitles.at(i), AlertAction::Style::Default, [handler, i](const AlertAction&) {
                              if (handler)
                                  handler(i + 1);
                          }});
    }
    // The QPointer is null if the alert was deleted while being shown, so the caller gets a live
    // alert or nullptr.
    QPointer<AlertController> guard(alert);
    if (!show(alert))
        return nullptr;
    return guard;
}
