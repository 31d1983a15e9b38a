#pragma once
// The tiles of a resource browser page: a category tile (a package: picture, title over a dimming
// mask, a thin grey frame) and a resource tile (a picture with an optional "new" badge on a grey
// ground, a thin frame). A reused resource tile drops its badge and its pending picture download, so
// it never shows what its previous resource had. KXResEmptyCell is the page-sized tile of an empty
// page: a text and, after a failure, a retry button ("resEmptyRetry").
#include "ui/CollectionView.h"

#include <functional>

class Button;
class ImageView;
class QLabel;

class KXResCategoryCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXResCategoryCell");
    explicit KXResCategoryCell(QWidget* parent = nullptr);
    QWidget* bgView() const { return m_bg; }
    ImageView* thumbnailView() const { return m_thumbnail; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* maskView() const { return m_mask; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_bg;
    ImageView* m_thumbnail;
    QWidget* m_mask;
    QLabel* m_title;
};

class KXResCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("KXResCollectionViewCell");
    explicit KXResCollectionViewCell(QWidget* parent = nullptr);
    QWidget* bgView() const { return m_bg; }
    ImageView* thumbnailView() const { return m_thumbnail; }
    QLabel* freshImageView() const { return m_fresh; }
    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_bg;
    ImageView* m_thumbnail;
    QLabel* m_fresh;
};

class KXResEmptyCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kIdentifier = QStringLiteral("empty");
    explicit KXResEmptyCell(QWidget* parent = nullptr);
    void setState(const QString& text, std::function<void()> retry);
    QLabel* infoLabel() const { return m_info; }
    Button* retryButton() const { return m_retry; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_info;
    Button* m_retry;
    std::function<void()> m_retryBlock;
};

namespace KXResCellFill {
// Shows an app picture by name, a file, or an address through the image cache.
void showPicture(ImageView* view, const QString& imageName, const QString& thumb);
} // namespace KXResCellFill
