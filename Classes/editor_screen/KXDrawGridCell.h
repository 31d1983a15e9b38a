#pragma once
// Table rows that lay material items out as a grid of four KXUIButtons a row and report the tapped
// item: the base cell (material thumbnails and characters), the colour cell, the photo cell and the
// text-image cell with captions. An item is a dictionary with "thumb_path", "data", "type" and, for
// the text-image cell, "name"; special "data" values ("KXClearSelector" …) show fixed pictures. With
// requiresIndicator, background and photo items get a "heng" or "shu" mark for the page shape of
// their picture, classified on a background queue.
#include "ui/TableViewCell.h"

#include <QList>
#include <QSizeF>
#include <QVariantMap>
#include <memory>

class KXUIButton;
class QLabel;

class KXDrawGridCellDelegate {
  public:
    virtual ~KXDrawGridCellDelegate() = default;
    virtual void onGridItemSelected(const QVariantMap& data, const QString& identifier) = 0;
};

class KXDrawGridCell : public TableViewCell {
    Q_OBJECT
  public:
    KXDrawGridCell(const QList<QVariantMap>& data, const QString& reuseIdentifier, const QSizeF& size,
                   bool requiresIndicator, QWidget* parent = nullptr);

    void setDelegate(const std::weak_ptr<KXDrawGridCellDelegate>& delegate) { m_delegate = delegate; }
    bool requiresIndicator() const { return m_requiresIndicator; }
    double calculatedHeight() const { return m_calculatedHeight; }
    const QList<QVariantMap>& dataArray() const { return m_dataArray; }
    // The item buttons, in item order.
    const QList<KXUIButton*>& cells() const { return m_cells; }
    double borderWidth() const { return m_borderWidth; }
    QSizeF cellSize() const { return m_cellSize; }

    void updateWithData(const QList<QVariantMap>& data);
    void prepareForReuse() override;

    // The page shape's mark of a picture file: "shu" (640 × 800), "heng" (640 × 400), else none.
    static QString indicatorForImageFile(const QString& path);

  protected:
    // For subclasses: the grid is built by their own constructor, once their overrides exist.
    struct DeferGrid {};
    KXDrawGridCell(DeferGrid, const QString& reuseIdentifier, const QSizeF& size, bool requiresIndicator,
                   QWidget* parent);
    // Builds the buttons (and what a subclass adds) for the stored items.
    virtual void createGrid();
    // What one button shows for its item.
    virtual void configureButton(KXUIButton* button, const QVariantMap& item);
    // The part of the button's height left for a caption.
    virtual double captionRoom() const { return 0; }
    KXUIButton* addItemButton(qsizetype index, const QVariantMap& item);
    // Classifies the file on a background queue and marks the button on the main queue.
    void showIndicatorFor(KXUIButton* button, const QString& path);
    // The character picture of an item: the local title file, else the user file base.
    void showCharacterThumb(KXUIButton* button, const QString& thumbPath);
    // A picture file in a folder, else "guanbi".
    void showFolderThumb(KXUIButton* button, const QString& folder, const QString& thumbPath);
    void setBorderWidth(double width) { m_borderWidth = width; }

  private:
    void itemTapped(KXUIButton* button);

    bool m_requiresIndicator = false;
    std::weak_ptr<KXDrawGridCellDelegate> m_delegate;
    double m_calculatedHeight = 0;
    QList<QVariantMap> m_dataArray;
    QList<KXUIButton*> m_cells;
    double m_borderWidth = 0;
    QSizeF m_cellSize;
};

// Colours: "data" is a hex colour shown as the button colour (dims while pressed), 1-point borders.
class KXDrawGridColorCell : public KXDrawGridCell {
    Q_OBJECT
  public:
    KXDrawGridColorCell(const QList<QVariantMap>& data, const QString& reuseIdentifier, const QSizeF& size,
                        bool requiresIndicator, QWidget* parent = nullptr);

  protected:
    void configureButton(KXUIButton* button, const QVariantMap& item) override;
};

// The user's photos from the background folder.
class KXDrawGridPhotoCell : public KXDrawGridCell {
    Q_OBJECT
  public:
    KXDrawGridPhotoCell(const QList<QVariantMap>& data, const QString& reuseIdentifier, const QSizeF& size,
                        bool requiresIndicator, QWidget* parent = nullptr);

  protected:
    void configureButton(KXUIButton* button, const QVariantMap& item) override;
};

// Characters with their names under them.
class KXDrawTextImageGridCell : public KXDrawGridCell {
    Q_OBJECT
  public:
    KXDrawTextImageGridCell(const QList<QVariantMap>& data, const QString& reuseIdentifier,
                            const QSizeF& size, bool requiresIndicator, QWidget* parent = nullptr);
    const QList<QLabel*>& labels() const { return m_labels; }
    void prepareForReuse() override;

  protected:
    void createGrid() override;
    void configureButton(KXUIButton* button, const QVariantMap& item) override;
    double captionRoom() const override;

  private:
    QList<QLabel*> m_labels;
};
