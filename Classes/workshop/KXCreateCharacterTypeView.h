#pragma once
// The full-screen chooser between the two kinds of character: the upper half leads to the beauty
// characters, the lower half to the classic ones. Only the centre pictures react; each tap posts its
// notification (KXShellNotification::JumpToBeautyCharacters, JumpToCharacters) and the root tab bar
// opens the list, then removes the chooser.
#include <QWidget>

class ImageView;
class KXPlainButton;

class KXCreateCharacterTypeView : public QWidget {
    Q_OBJECT
  public:
    explicit KXCreateCharacterTypeView(QWidget* parent = nullptr);

    void jumpToBeauty();
    void jumpToCute();
    void dismissSpringView();
    void showSpringView() {}

    ImageView* topImageView() const { return m_top; }
    ImageView* bottomImageView() const { return m_bottom; }
    KXPlainButton* beautyCharacterImageView() const { return m_beauty; }
    KXPlainButton* cuteCharacterImageView() const { return m_cute; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void makeContraints();

    ImageView* m_top;
    ImageView* m_bottom;
    KXPlainButton* m_beauty;
    KXPlainButton* m_cute;
};
