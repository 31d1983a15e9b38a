#pragma once
// Block-based alerts and action sheets: a title, a message, actions with styles and handlers,
// and text fields. Presented over the current screen (the screen stays visible); a tap on an
// action dismisses the alert and then runs the action's handler. Nothing waits in a nested
// event loop.
#include "ui/ViewController.h"

#include <QList>

class QLineEdit;
class AlertController;

struct AlertAction {
    enum class Style { Default, Cancel, Destructive };
    QString title;
    Style style = Style::Default;
    std::function<void(const AlertAction&)> handler;
    bool enabled = true;
};

class AlertController : public ViewController {
    Q_OBJECT
  public:
    enum class Style { Alert, ActionSheet };

    AlertController(const QString& title, const QString& message, Style style = Style::Alert,
                    QObject* parent = nullptr);

    QString alertTitle() const { return m_alertTitle; }
    QString message() const { return m_message; }
    Style preferredStyle() const { return m_style; }
    void addAction(const AlertAction& action);
    QList<AlertAction> actions() const { return m_actions; }
    // Adds a text field; the configuration block sets placeholder, echo mode, text.
    void addTextField(const std::function<void(QLineEdit*)>& configure = {});
    QList<QLineEdit*> textFields() const;
    // What a tap on the action at `index` does (the buttons call it).
    void tapAction(int index);

    // Shows an alert on the key window's topmost screen; false (logged) when there is none.
    static bool show(AlertController* alert);
    // Convenience: a title, a message, a cancel button and other buttons; the handler gets the
    // index of the tapped button (0 for cancel, then 1, 2, … for the others).
    static AlertController* show(const QString& title, const QString& message, const QString& cancelTitle,
                                 const QStringList& otherTitles, std::function<void(int)> handler = {});

  protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

  private:
    QString m_alertTitle;
    QString m_message;
    Style m_style;
    QList<AlertAction> m_actions;
    QList<std::function<void(QLineEdit*)>> m_fieldConfigs;
    QList<QPointer<QLineEdit>> m_fields;
    bool m_tapped = false;
};
