/*
 * Converts scene points to stored page units and back through the factor F, and scene radians to
 * stored whole degrees and back. Each function below is paired with its inverse.
 */
#include "document/KXPageUnits.h"

#include "document/KXDocumentValues.h"

namespace KXPageUnits {

// For W = 320, F = 320 ÷ 320 × 0.5 = 0.5, the same as W ÷ 640.
double unitFactor(double displayWidth) {
    return displayWidth / 320.0 * 0.5;
}

qint64 storedRotation(double radians) {
    const float asSingle = static_cast<float>(radians);
    // Example: 0.5 rad becomes −28.6478… degrees, stored as −28 after truncation toward zero.
    const float degrees = static_cast<float>(static_cast<double>(asSingle) * -57.29577951308232);
    return KXDocumentValues::truncated(degrees);
}

float rotationFromStored(qint64 degrees) {
    return static_cast<float>(static_cast<double>(degrees) * -0.017453292519943295);
}

// With F = 0.5, centre (100, −50) and size (40, 20): x = 200 − 20 = 180, y = 100 − 10 = 90.
QPointF anchorOfCentre(const QPointF& centre, const QSizeF& size, double factor) {
    return {centre.x() / factor - size.width() / 2, -(centre.y() / factor) - size.height() / 2};
}

QPointF centreOfAnchor(const QPointF& anchor, const QSizeF& size, double factor) {
    return {(anchor.x() + size.width() / 2) * factor, -(anchor.y() + size.height() / 2) * factor};
}

QPointF storedPoint(const QPointF& point, double factor) {
    return {point.x() / factor, -point.y() / factor};
}

QPointF scenePoint(const QPointF& stored, double factor) {
    return {stored.x() * factor, -stored.y() * factor};
}

QPointF characterOrigin(const QPointF& centre, double factor) {
    // half is 256 for the 512-unit box, whatever the element's scale.
    const double half = kCharacterBox / 2;
    return {centre.x() / factor - half, -half - centre.y() / factor};
}

QPointF characterCentre(const QPointF& origin, double factor) {
    const double half = kCharacterBox / 2;
    return {(origin.x() + half) * factor, -(origin.y() + half) * factor};
}

} // namespace KXPageUnits
