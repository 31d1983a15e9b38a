#pragma once
// The photo editor: one image under a crop frame of a fixed aspect ratio, which the user moves
// by dragging and scales with a pinch (Ctrl + wheel), with Cancel and Done. Done hands the
// delegate the pixels under the frame; the editor never dismisses itself while it has a
// delegate, so the delegate may keep it open (to ask for another crop).
// Inside a navigation controller Cancel and Done sit on that controller's bar; presented on its
// own, the editor shows a bar of its own.
#include "ui/ViewController.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

class NavigationBar;
class PhotoEditViewController;
class PhotoCropView;
class QHBoxLayout;
class QToolButton;

class PhotoEditViewControllerDelegate {
  public:
    virtual ~PhotoEditViewControllerDelegate() = default;
    virtual void photoEditorDidFinish(PhotoEditViewController* editor, const QImage& image) = 0;
    virtual void photoEditorDidCancel(PhotoEditViewController* editor) = 0;
};

class PhotoEditViewController : public ViewController {
    Q_OBJECT
  public:
    // Colours of every editor made after they are set.
    struct Theme {
        QColor backgroundColor = QColor(0x1e, 0x1e, 0x1e);
        QColor toolbarColor = QColor(0x2a, 0x2a, 0x2a);
        QColor toolbarTextColor = QColor(0xe6, 0xe6, 0xe6);
        QString iconStyle = QStringLiteral("white"); // "white" or "black" tool icons
    };
    static Theme& sharedTheme();

    // A ratio of the crop frame (width : height) and the title its button shows.
    struct CropPreset {
        QSizeF ratio;
        QString title;
    };
    static constexpr double kMinimumCropSide = 16; // image pixels

    // delegate: a QObject implementing PhotoEditViewControllerDelegate, held weakly.
    explicit PhotoEditViewController(const QImage& image, QObject* delegate = nullptr,
                                     QObject* parent = nullptr);
    ~PhotoEditViewController() override;

    QImage image() const { return m_image; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    PhotoEditViewControllerDelegate* delegate() const;

    // The ratios offered; the first is active. Empty: the image's own ratio.
    QList<CropPreset> cropPresets() const { return m_presets; }
    void setCropPresets(const QList<CropPreset>& presets);
    int activePreset() const { return m_activePreset; }
    void selectPreset(int index);
    QSizeF cropRatio() const;

    // The frame in image pixels; a new one keeps the ratio, the minimum side and the image.
    QRectF cropRect() const { return m_crop; }
    void setCropRect(const QRectF& rect);
    // The pixels under the frame (whole pixels, the ratio kept as closely as they allow).
    QImage croppedImage() const;

    // Tools docked in the toolbar after the crop presets, in order. Each changes the picture under the
    // crop frame (the frame stays): a grey filter, a blur, an inverting effect, and a text line drawn
    // along the picture's bottom.
    enum class Tool { Crop, Filter, Blur, Effect, Text };
    QList<Tool> tools() const { return m_tools; }
    void setTools(const QList<Tool>& tools);
    void applyFilter();
    void applyBlur();
    void applyEffect();
    void addText(const QString& text);

    // Done and Cancel, as the buttons do.
    void done();
    void cancel();

    // The bar Cancel and Done are on: the navigation controller's, else the editor's own.
    NavigationBar* navigationBar();
    bool prefersStatusBarHidden() const { return false; }

    // Runs on every editor once its view has loaded (the app's look).
    using ViewDidLoadHook = std::function<void(PhotoEditViewController*)>;
    static void setViewDidLoadHook(ViewDidLoadHook hook);

  protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class ImagePickerController;
    friend class PhotoCropView;
    QRectF constrained(const QRectF& rect) const;
    QRectF largestCrop() const;
    void rebuildPresetButtons();
    void layout();

    QImage m_image;
    QPointer<QObject> m_delegate;
    QList<CropPreset> m_presets;
    int m_activePreset = 0;
    QRectF m_crop;
    Theme m_theme;
    bool m_runsHook = true; // the picker's own crop step keeps the picker's look
    PhotoCropView* m_cropView = nullptr;
    NavigationBar* m_ownBar = nullptr;
    QWidget* m_toolbar = nullptr;
    QHBoxLayout* m_toolbarLayout = nullptr;
    QList<QToolButton*> m_presetButtons;
    QList<Tool> m_tools{Tool::Crop};
    QList<QWidget*> m_toolWidgets;
    void rebuildToolButtons();
};
