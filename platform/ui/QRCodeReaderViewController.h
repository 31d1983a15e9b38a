#pragma once
// The QR-code reader: the image picker's photo library, where the user picks a picture of a code
// (the desktop has no camera to scan with). The picture is read (laid on white, services/QRCode)
// and the text goes to the reader's delegate, the empty text when the picture holds no code; Cancel
// reports the cancel. The delegate dismisses the reader; without one the reader dismisses itself.
// The completion, when set, hears every result too.
#include "ui/ImagePickerController.h"

#include <QPointer>
#include <QString>
#include <functional>

class QRCodeReaderViewController;

class QRCodeReaderDelegate {
  public:
    virtual ~QRCodeReaderDelegate() = default;
    virtual void readerDidScanResult(QRCodeReaderViewController* reader, const QString& result) = 0;
    virtual void readerDidCancel(QRCodeReaderViewController* reader) = 0;
};

class QRCodeReaderViewController : public ImagePickerController, public ImagePickerControllerDelegate {
    Q_OBJECT
  public:
    explicit QRCodeReaderViewController(QObject* parent = nullptr);

    // Whether this build can read QR codes at all.
    static bool supportsQRCode();

    // A QObject implementing QRCodeReaderDelegate, held weakly.
    void setReaderDelegate(QObject* delegate) { m_readerDelegate = delegate; }
    QRCodeReaderDelegate* readerDelegate() const;
    void setCompletion(std::function<void(const QString& result)> completion) {
        m_completion = std::move(completion);
    }

    void imagePickerController(ImagePickerController* picker, const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

  private:
    QPointer<QObject> m_readerDelegate;
    std::function<void(const QString&)> m_completion;
};
