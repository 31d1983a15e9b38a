#pragma once
// The PHOTO segment's panel: a camera button (only where a camera exists), an album button and the
// photos used before as a grid of thumbnails. Its data source lists the photos; its delegate hears
// which was chosen: 0 the camera, 1 the album, 2 a recent photo (with its index).
#include <QList>
#include <QWidget>
#include <memory>

class Button;
class KXMaterialCameraPanel;
class KXMaterialCollectionSectionEmptyCell;
class KXMaterialPanelHeader;

class KXMaterialCameraPanelDataSource {
  public:
    virtual ~KXMaterialCameraPanelDataSource() = default;
    virtual qint64 numberOfHistoryMaterialImageInCameraPanel(KXMaterialCameraPanel* panel) = 0;
    // The full path of the photo's thumbnail.
    virtual QString historyMaterialImageAtIndex(KXMaterialCameraPanel* panel, qint64 index) = 0;
};

class KXMaterialCameraPanelDelegate {
  public:
    enum Choice { Camera = 0, Album = 1, History = 2 };
    virtual ~KXMaterialCameraPanelDelegate() = default;
    virtual void didSelectedCameraType(KXMaterialCameraPanel* panel, int type, qint64 index) = 0;
    virtual void didHideCameraPanel(KXMaterialCameraPanel* panel) = 0;
};

class KXMaterialCameraPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kButtonSide = 57;

    explicit KXMaterialCameraPanel(const QString& title, QWidget* parent = nullptr);

    void setDataSource(const std::weak_ptr<KXMaterialCameraPanelDataSource>& source) {
        m_dataSource = source;
    }
    void setDelegate(const std::weak_ptr<KXMaterialCameraPanelDelegate>& delegate) { m_delegate = delegate; }
    void show();
    void hide();
    bool isShown() const { return isVisible(); }
    void reloadHistoryImages();

    Button* cameraButton() const { return m_camera; }
    Button* albumButton() const { return m_album; }
    QList<Button*> historyButtons() const { return m_history; }
    KXMaterialCollectionSectionEmptyCell* emptyCell() const { return m_empty; }
    // The height the panel needs at a width: header, buttons, then the grid (as the select panel's).
    static int panelHeightForWidth(int width);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void layoutParts();
    void choose(int type, qint64 index);

    std::weak_ptr<KXMaterialCameraPanelDataSource> m_dataSource;
    std::weak_ptr<KXMaterialCameraPanelDelegate> m_delegate;
    KXMaterialPanelHeader* m_header = nullptr;
    Button* m_camera = nullptr;
    Button* m_album = nullptr;
    QWidget* m_grid = nullptr;
    QList<Button*> m_history;
    KXMaterialCollectionSectionEmptyCell* m_empty = nullptr;
    QPoint m_pressAt;
};
