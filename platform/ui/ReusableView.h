#pragma once
// A view a list keeps for reuse: cells and section headers and footers carry a reuse
// identifier; when one scrolls out it goes to its list's pool, and prepareForReuse runs before
// it is handed out again.
#include <QWidget>

class ReusableView : public QWidget {
    Q_OBJECT
  public:
    explicit ReusableView(const QString& reuseIdentifier = {}, QWidget* parent = nullptr)
        : QWidget(parent), m_reuseIdentifier(reuseIdentifier) {}
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    // Resets what the last use left (texts, images, selection).
    virtual void prepareForReuse() {}

  private:
    QString m_reuseIdentifier;
};
