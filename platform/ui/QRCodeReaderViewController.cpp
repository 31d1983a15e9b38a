/*
 * Turns the image picker into a QR reader: the controller is its own picker delegate, reads the
 * chosen image and reports the text. The completion runs first and may destroy the reader, so a
 * guard stops everything after it. Then the reader delegate gets the result or cancel, or, with
 * none, the reader dismisses itself.
 */
#include "ui/QRCodeReaderViewController.h"

#include "services/QRCode.h"

QRCodeReaderViewController::QRCodeReaderViewController(QObject* parent) : ImagePickerController(parent) {
    setObjectName(QStringLiteral("qrCodeReader"));
    setDelegate(this);
}

bool QRCodeReaderViewController::supportsQRCode() {
    return QRCode::canRead();
}

QRCodeReaderDelegate* QRCodeReaderViewController::readerDelegate() const {
    return dynamic_cast<QRCodeReaderDelegate*>(m_readerDelegate.data());
}

void QRCodeReaderViewController::imagePickerController(ImagePickerController*, const QVariantMap& info) {
    const QString result = QRCode::read(info.value(kOriginalImage).value<QImage>());
    // If the completion deletes the reader, the guard goes null and no member is touched
    // afterwards.
    QPointer<QRCodeReaderViewController> self(this);
    if (m_completion)
        m_completion(result);
    if (!self)
        return;
    if (QRCodeReaderDelegate* d = readerDelegate())
        d->readerDidScanResult(this, result);
    else
        dismissViewController(true);
}

void QRCodeReaderViewController::imagePickerControllerDidCancel(ImagePickerController*) {
    if (QRCodeReaderDelegate* d = readerDelegate())
        d->readerDidCancel(this);
    else
        dismissViewController(true);
}
