#pragma once
// Progress of a long job over the key window: a white panel on a dimmed screen with a grey
// title, a progress bar in the brand colour and an optional "Back" button that cancels the
// job. When the job ends the caller hands over a result message; the popup shows it in place
// of title and bar and closes itself 0.6 s later. Hiding resets it, so one instance can be
// shown again (keep it with setAutoDelete(false); otherwise it is deleted once removed).
#include <QPointer>
#include <QString>
#include <QWidget>

class KXPanelView;
class KXPlainButton;
class ProgressView;
class QLabel;

// Told when the user taps "Back" (the popup is already closing). Implemented by a QObject.
class KXPopupLoadingProtocol {
  public:
    virtual ~KXPopupLoadingProtocol() = default;
    virtual void popupLoadingViewCancel() = 0;
};

class KXPopupLoadingView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kMergin = 15;
    static constexpr double kPaddingX = 20;
    static constexpr double kMaxPanelWidth = 345;
    static constexpr double kPanelHeight = 150;
    static constexpr double kPanelHeightWithButton = 170;
    static constexpr double kButtonBelowMiddle = 55;
    static constexpr double kBarBelowMiddle = 10;
    static constexpr int kResultFadeMs = 300;
    static constexpr int kResultStayMs = 600;

    // An empty title means no title line.
    explicit KXPopupLoadingView(const QString& title = {});

    void popup(bool instantly);
    void setProgress(double progress);
    void setTitle(const QString& title);
    void setButtonTitle(const QString& title);
    void setButtonHidden(bool hidden);
    void hideWithResultMessage(const QString& message);
    void hide();
    void destroy();
    void resetPopupView();
    void onCancel();
    void onTimer();

    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* resultLabel() const { return m_resultLabel; }
    ProgressView* progressView() const { return m_progressView; }
    KXPanelView* popupView() const { return m_popupView; }
    KXPlainButton* cancelBtn() const { return m_cancelBtn; }
    double mergin() const { return kMergin; }
    double paddingX() const { return kPaddingX; }
    bool autoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

  private:
    void removeFromWindow();
    void placeBarAndButton();

    QPointer<QObject> m_delegate;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_resultLabel = nullptr;
    ProgressView* m_progressView = nullptr;
    KXPanelView* m_popupView = nullptr;
    KXPlainButton* m_cancelBtn = nullptr;
    int m_timer = 0;
    bool m_autoDelete = true;
};
