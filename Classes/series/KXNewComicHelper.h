#pragma once
// The new-series form's state and its text editor. KXNewConmicHelper holds the texts, the cover key, the
// completeness and the flags that count each part once, and the floating bottom bar with the completion
// button; KXNewComicEidtController is where a name or a summary is typed, within its limit.
#include "uikit/BaseViewController.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Button;
class QLabel;
class QTextEdit;

// The form's state and its bottom bar.
class KXNewConmicHelper : public QObject {
    Q_OBJECT
  public:
    explicit KXNewConmicHelper(QObject* parent = nullptr);
    ~KXNewConmicHelper() override; // the bar leaves the window with its form

    QString titleLabel;      // the name
    QString contents;        // the summary
    QString title_Image;     // the cover key uploaded on this form
    bool remmberAlum = true; // the cover is not counted yet
    int remmberTip = 0;
    int remmberTitle = 0;
    int remmberContent = 0;
    bool isEidt = false;
    bool isShow = false;
    int isReload = 2;

    QString tipProgress() const { return m_tipProgress; }
    void setTipProgress(const QString& progress);
    // Adds (or with a negative value takes) the 25 of one part.
    void addProgress(int delta);

    void canClickStatu() { isShow = true; }
    void cannotClickStatu() { isShow = false; }
    void showToolBar();
    void hiddenToolBar();
    QWidget* toolView() const { return m_toolView; }
    Button* completionTool() const { return m_completion; }
    void tapToolBtn();
    // Back from a screen of the form: at once without changes, else after "未保存退出" asks.
    void showAlertOfNot(bool changed, const QString& word, ViewController* asker);

  signals:
    void tipProgressChanged(const QString& progress);
    void completionTapped();

  private:
    QString m_tipProgress;
    QPointer<QWidget> m_toolView;
    Button* m_completion = nullptr;
};

class KXNewComicEidtController : public BaseViewController {
    Q_OBJECT
  public:
    KXNewComicEidtController(KXNewConmicHelper* helper, bool isFromTitle, QObject* parent = nullptr);
    QTextEdit* textField() const { return m_text; }
    QLabel* labelCount() const { return m_count; }
    int limit() const;
    void tapRightItem();
    void tapLeftItem();

  protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void textChanged();
    QString placeholder() const;
    QPointer<KXNewConmicHelper> m_helper;
    bool m_isFromTitle;
    QTextEdit* m_text = nullptr;
    QLabel* m_count = nullptr;
    bool m_cutting = false;
};
