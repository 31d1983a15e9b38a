#include "BeautyParts.h"

#include "DrawnImages.h"
#include "core/FileUtil.h"
#include "document/KXDocumentValues.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace BeautyParts {

namespace {

enum class View { Front, RightFront, RightBack };

struct PartDraft {
    int id = 0;
    int category = 0; // 1 hair, 2 face, 3 expression, 4 clothes
};

const QColor kSkin(252, 224, 200);
const QColor kLine(90, 60, 50);

QColor seeded(int seed, int saturation, int value) {
    return QColor::fromHsv((seed * 67) % 360, saturation, value);
}

// The head in the layer's 126 × 200 units.
constexpr QPointF kHead(63, 46);
constexpr double kHeadRx = 27;
constexpr double kHeadRy = 31;

double faceShift(View view) {
    return view == View::RightFront ? 5 : 0;
}

void drawFace(QPainter& p, View view) {
    p.setPen(QPen(kLine, 1.5));
    p.setBrush(kSkin);
    if (view != View::RightBack) {
        // Ears first, the head over them.
        if (view == View::Front)
            p.drawEllipse(QPointF(kHead.x() + kHeadRx - 1, kHead.y() + 2), 5, 7);
        p.drawEllipse(QPointF(kHead.x() - kHeadRx + 1 + faceShift(view) / 2, kHead.y() + 2), 5, 7);
    }
    p.drawEllipse(kHead, kHeadRx - (view == View::RightFront ? 1.5 : 0), kHeadRy);
}

void drawExpression(QPainter& p, View view, int seed) {
    if (view == View::RightBack)
        return; // the back of the head shows no face
    const double dx = faceShift(view);
    const double y = kHead.y() + 4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 40));
    p.drawEllipse(QPointF(kHead.x() - 10 + dx, y), 3.6, 4.8);
    p.drawEllipse(QPointF(kHead.x() + 10 + dx, y), view == View::RightFront ? 3.0 : 3.6, 4.8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(kHead.x() - 11 + dx, y - 2), 1.2, 1.2);
    p.drawEllipse(QPointF(kHead.x() + 9 + dx, y - 2), 1.2, 1.2);
    p.setBrush(QColor(250, 150, 160, 150));
    p.drawEllipse(QPointF(kHead.x() - 16 + dx, y + 9), 4, 2.5);
    p.drawEllipse(QPointF(kHead.x() + 16 + dx, y + 9), 4, 2.5);
    p.setPen(QPen(QColor(60, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(kHead.x() - 14 + dx, y - 9), QPointF(kHead.x() - 6 + dx, y - 10));
    p.drawLine(QPointF(kHead.x() + 6 + dx, y - 10), QPointF(kHead.x() + 14 + dx, y - 9));
    QPainterPath mouth;
    const double open = seed % 2 ? 6 : 3;
    mouth.moveTo(kHead.x() - 6 + dx, y + 13);
    mouth.quadTo(kHead.x() + dx, y + 13 + open, kHead.x() + 6 + dx, y + 13);
    p.setPen(QPen(QColor(200, 70, 80), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(mouth);
}

void drawHair(QPainter& p, View view, int seed) {
    const QColor colour = seeded(seed, 140, 110 + (seed % 3) * 30);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.setBrush(colour);
    const bool tails = (seed / 10) % 10 == 1; // the twin tails (3011, 3012); 3001 is a short cut
    if (tails) {
        // Two tails at the sides, under the shoulders of the clothes layer.
        for (const double side : {-1.0, 1.0}) {
            QPainterPath tail;
            const double x = kHead.x() + side * (kHeadRx + 2);
            tail.moveTo(x, kHead.y() - 8);
            tail.cubicTo(x + side * 18, kHead.y() + 20, x + side * 4, kHead.y() + 50, x + side * 10, 112);
            tail.cubicTo(x - side * 4, kHead.y() + 48, x - side * 6, kHead.y() + 16, x - side * 2,
                         kHead.y() - 6);
            tail.closeSubpath();
            p.drawPath(tail);
        }
    }
    QPainterPath cap;
    if (view == View::RightBack) {
        // From behind the hair covers the whole head.
        cap.addEllipse(kHead, kHeadRx + 2, kHeadRy + 1);
    } else {
        const double dx = faceShift(view);
        cap.moveTo(kHead.x() - kHeadRx - 2, kHead.y() + 8);
        cap.cubicTo(kHead.x() - kHeadRx - 4, kHead.y() - 40, kHead.x() + kHeadRx + 4, kHead.y() - 40,
                    kHead.x() + kHeadRx + 2, kHead.y() + 8);
        // Bangs above the eyes, parted towards the facing side.
        cap.lineTo(kHead.x() + kHeadRx - 4, kHead.y() - 10);
        for (int i = 4; i >= 0; --i) {
            const double x = kHead.x() - 20 + dx + i * 9;
            cap.lineTo(x + 4.5, kHead.y() - 8 - (i % 2) * 3);
            cap.lineTo(x, kHead.y() - 16);
        }
        cap.lineTo(kHead.x() - kHeadRx + 4, kHead.y() - 10);
        cap.closeSubpath();
    }
    p.drawPath(cap);
}

// The body in its clothes: neck, arms and legs in skin, a shirt or coat, trousers and shoes. Some
// records are poses of the same clothes (waving, hands on the hips).
void drawClothes(QPainter& p, View view, int seed) {
    const bool coat = seed / 100 == 33;
    // The poses the fixtures name: waving (3101, 3302) and hands on the hips (3102).
    const int pose = seed == 3101 || seed == 3302 ? 1 : seed == 3102 ? 2 : 0;
    const QColor top = coat ? seeded(seed, 150, 200) : QColor(250, 250, 250);
    const QColor trousers = seeded(seed + 5, 120, 120);
    const double narrow = view == View::RightFront ? 3 : 0;
    p.setPen(QPen(kLine, 1.5));
    // Neck and legs.
    p.setBrush(kSkin);
    p.drawRect(QRectF(57, 74, 12, 12));
    // Arms: down, one raised, or bent to the hips.
    auto arm = [&](double side, int how) {
        const double shoulderX = 63 + side * (24 - narrow);
        QPainterPath path;
        path.moveTo(shoulderX, 90);
        if (how == 1)
            path.lineTo(shoulderX + side * 18, 52);
        else if (how == 2)
            path.lineTo(shoulderX + side * 14, 114);
        else
            path.lineTo(shoulderX + side * 6, 132);
        p.setPen(QPen(kSkin.darker(115), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(kLine, 1.5));
        p.drawEllipse(path.currentPosition() + (how == 2 ? QPointF(-side * 5, 0) : QPointF()), 5, 5);
    };
    arm(-1, pose == 2 ? 2 : 0);
    arm(1, pose == 0 ? 0 : pose);
    // Legs in trousers and shoes.
    p.setBrush(trousers);
    p.drawRect(QRectF(44 + narrow, 134, 17, 52));
    p.drawRect(QRectF(65, 134, 17 - narrow, 52));
    p.setBrush(QColor(70, 50, 45));
    p.drawRoundedRect(QRectF(41 + narrow, 184, 22, 10), 4, 4);
    p.drawRoundedRect(QRectF(63, 184, 22 - narrow, 10), 4, 4);
    // The shirt or coat over the top of the legs, with short sleeves.
    p.setBrush(top);
    QPainterPath shirt;
    const double hem = coat ? 158 : 140;
    shirt.moveTo(48, 84);
    shirt.lineTo(78, 84);
    shirt.lineTo(92 - narrow, 100);
    shirt.lineTo(86 - narrow, 106);
    shirt.lineTo(84 - narrow, 104);
    shirt.lineTo(86 - narrow, hem);
    shirt.lineTo(40 + narrow, hem);
    shirt.lineTo(42 + narrow, 104);
    shirt.lineTo(40 + narrow, 106);
    shirt.lineTo(34 + narrow, 100);
    shirt.closeSubpath();
    p.drawPath(shirt);
    if (view != View::RightBack) {
        // Collar and buttons in front.
        p.drawPolygon(QPolygonF({{56, 84}, {63, 94}, {70, 84}}));
        p.setBrush(top.darker(140));
        for (int i = 0; i < (coat ? 4 : 3); ++i)
            p.drawEllipse(QPointF(63 + narrow / 2, 102 + i * 12), 1.6, 1.6);
    }
}

QImage layer(const PartDraft& part, View view) {
    QImage image = DrawnImages::canvas(2 * kBoundX, 2 * kBoundY);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    switch (part.category) {
    case 1:
        drawHair(p, view, part.id);
        break;
    case 2:
        drawFace(p, view);
        break;
    case 3:
        drawExpression(p, view, part.id);
        break;
    case 4:
        drawClothes(p, view, part.id);
        break;
    default:
        break;
    }
    return image;
}

QImage thumbnail(const PartDraft& part) {
    QImage image = DrawnImages::canvas(160, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 240, 236));
    p.drawEllipse(QRectF(2, 2, 156, 156));
    const QImage front = layer(part, View::Front);
    // The head's parts show the head, clothes the whole figure.
    const QRectF source = part.category == 4 ? QRectF(0, 0, front.width(), front.height())
                                             : QRectF(0, 0, front.width(), front.height() * 0.6);
    const double scale = 140.0 / std::max(source.width(), source.height());
    const QSizeF size = source.size() * scale;
    p.drawImage(QRectF(QPointF(80 - size.width() / 2, 80 - size.height() / 2), size), front, source);
    return image;
}

bool save(const QImage& image, const QString& folder, const QString& path, QString* message) {
    if (!KXDocumentValues::isSafeRelativePath(path)) {
        *message = QStringLiteral("not a safe picture path: %1").arg(path);
        return false;
    }
    if (!DrawnImages::savePng(image, QDir(folder).filePath(path))) {
        *message = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// Every object of the replies that is a part record (it names a picture of some direction).
void collect(const QJsonValue& value, QList<QJsonObject>* records) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collect(item, records);
        return;
    }
    const QJsonObject object = value.toObject();
    if (object.contains(QLatin1String("turn_front")) || object.contains(QLatin1String("turn")))
        records->append(object);
    for (auto it = object.begin(); it != object.end(); ++it)
        collect(it.value(), records);
}

} // namespace

bool write(const QString& fixtures, const QString& publicFolder, QString* message) {
    QList<QJsonObject> records;
    QDirIterator it(QDir(fixtures).filePath(QStringLiteral("Spdiy")), {QStringLiteral("*.json")},
                    QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            collect(QJsonDocument::fromJson(file.readAll()).object(), &records);
    }
    QSet<QString> written;
    for (const QJsonObject& record : std::as_const(records)) {
        const PartDraft part{int(record.value("id").toInteger(record.value("res_id").toInteger())),
                             int(record.value("category").toInteger())};
        const QList<QPair<const char*, View>> views{{"turn", View::Front},
                                                    {"turn_front", View::Front},
                                                    {"turn_right_front", View::RightFront},
                                                    {"turn_right_back", View::RightBack}};
        for (const auto& [key, view] : views) {
            const QString path = record.value(QLatin1String(key)).toString();
            if (path.isEmpty() || written.contains(path))
                continue;
            if (!save(layer(part, view), publicFolder, path, message))
                return false;
            written.insert(path);
        }
        const QString thumb = record.value("title_thumb").toString();
        if (!thumb.isEmpty() && !written.contains(thumb)) {
            if (!save(thumbnail(part), publicFolder, thumb, message))
                return false;
            written.insert(thumb);
        }
    }
    return true;
}

} // namespace BeautyParts
