#pragma once
// A screen's comment bar: the input bar along the bottom of the navigation controller's view (the
// screen's own view outside one), kept above the keyboard, and a clear layer under it while the
// user comments, which hears a tap beside the bar. Both are made on first use and live on that
// view, which may outlive the screen: they go when the host object goes.
//
//   m_commentBar = std::make_unique<KXCommentBarHost>(this, this, [this] { cancelCommentInput(); });
//   m_commentBar->open();    // on a comment tap; bar() gets the text through the delegate
//   m_commentBar->close();   // once sent or cancelled
#include "comments/KXInputField.h"
#include "uikit/KXPanelView.h"

#include <QObject>
#include <QPointer>
#include <functional>
class ViewController;

class KXCommentBarHost : public QObject {
  public:
    // `delegate` is a QObject implementing KXInputFieldDelegate; `onMaskTapped` runs for a tap on
    // the layer beside the bar.
    KXCommentBarHost(ViewController* screen, QObject* delegate, std::function<void()> onMaskTapped);
    ~KXCommentBarHost() override;

    // Where a screen's bar goes: the navigation controller's view (over the tab bar), else its own.
    static QWidget* hostOf(ViewController* screen);
    // Lays `bar` along the bottom of `host` (moving it there when needed), above a keyboard of the
    // given height, shown and on top.
    static void placeAtBottom(KXInputField* bar, QWidget* host, int keyboardHeight);

    // Made hidden on first use.
    KXInputField* bar();
    // Null until the bar was asked for.
    KXInputField* existingBar() const { return m_bar; }
    KXPanelView* mask() const { return m_mask; }
    bool isOpen() const;
    // The layer over the host, the bar at its bottom and laid out, the keyboard in.
    void open();
    // Keyboard out, bar and layer hidden; the typed text stays.
    void close();

  private:
    ViewController* m_screen;
    QPointer<QObject> m_delegate;
    std::function<void()> m_onMaskTapped;
    QPointer<KXInputField> m_bar;
    QPointer<KXPanelView> m_mask;
};
