/*
 * Fills a recorder's lists from the UiEvents hub. The constructor connects each of the hub's six
 * signals to a lambda that appends a snapshot or counts a dismissal, and the accessors and clear()
 * read or reset what was gathered. Recording starts at construction and ends with the recorder,
 * because every connection uses `this` as its context object.
 */
#include "ui/UiRecorder.h"

#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/UiEvents.h"

UiRecorder::UiRecorder(QObject* parent) : QObject(parent) {
    UiEvents* hub = UiEvents::instance();
    connect(hub, &UiEvents::toastShown, this, [this](const QString& text) { m_toasts.append(text); });
    connect(hub, &UiEvents::alertShown, this, [this](AlertController* alert) {
        // Title, message and a guarded pointer are taken now; the pointer turns null if the alert
        // is later deleted, while the copied strings stay.
        Alert a{alert->alertTitle(), alert->message(), {}, alert};
        for (const AlertAction& action : alert->actions())
            a.actions.append(action.title);
        m_alerts.append(a);
    });
    connect(hub, &UiEvents::pushed, this,
            [this](NavigationController*, ViewController* c) { m_pushes.append(describe(c)); });
    connect(hub, &UiEvents::popped, this,
            [this](NavigationController*, ViewController* c) { m_pops.append(describe(c)); });
    connect(hub, &UiEvents::presented, this, [this](ViewController*, ViewController* c) {
        // Alerts are recorded as alerts, not as screens.
        if (!qobject_cast<AlertController*>(c))
            m_presents.append(describe(c));
    });
    // Only counted: neither the presenter nor the dismissed screen is kept.
    connect(hub, &UiEvents::dismissed, this, [this](ViewController*, ViewController*) { ++m_dismissals; });
}

// metaObject() reports the runtime class, so a subclass declared with Q_OBJECT is recorded under
// its own name rather than ViewController.
UiRecorder::Screen UiRecorder::describe(ViewController* controller) {
    return Screen{QString::fromLatin1(controller->metaObject()->className()), controller->title(),
                  controller};
}

QStringList UiRecorder::pushedClasses() const {
    QStringList names;
    for (const Screen& s : m_pushes)
        names.append(s.className);
    return names;
}

QStringList UiRecorder::presentedClasses() const {
    QStringList names;
    for (const Screen& s : m_presents)
        names.append(s.className);
    return names;
}

void UiRecorder::clear() {
    m_toasts.clear();
    m_alerts.clear();
    m_pushes.clear();
    m_presents.clear();
    m_pops.clear();
    m_dismissals = 0;
}
