#pragma once
// The header of a bottom panel: a title and a dismiss button on the right, 40 points high.
#include <QWidget>
#include <functional>

class Button;
class QLabel;

class KXMaterialPanelHeader : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 40;
    KXMaterialPanelHeader(const QString& title, std::function<void()> dismiss, QWidget* parent);
    Button* dismissButton() const { return m_dismiss; }
    void setTitle(const QString& title);
    QString title() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_title = nullptr;
    Button* m_dismiss = nullptr;
};
