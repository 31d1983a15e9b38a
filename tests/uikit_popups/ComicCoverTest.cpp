// The comic form's cover comes from the network: an absolute address as it is, a cloud key on
// the users' file base. A small loopback server answers with a picture and records the paths.
#include "PopupTestSupport.h"

#include "foundation/KXLinks.h"
#include "store/JSComic.h"
#include "support/TestHome.h"
#include "uikit/KXPopupView.h"

#include <QBuffer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

class PictureServer : public QObject {
  public:
    PictureServer() {
        QImage image(16, 10, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 40));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    const QByteArray request = socket->readAll();
                    const QList<QByteArray> words = request.split(' ');
                    if (words.size() > 1)
                        paths.append(QString::fromLatin1(words[1]));
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: "
                                  "close\r\nContent-Length: " +
                                  QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    QStringList paths;

  private:
    QTcpServer m_server;
    QByteArray m_png;
};

class ComicCoverTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        openWindow(QSize(320, 568));
    }
    void TearDown() override {
        KXLinks::reset();
        PopupFixture::TearDown();
    }
};

TEST_F(ComicCoverTest, CoverLoadsFromAnAbsoluteAddressOrTheFileBase) {
    PictureServer server;
    KXLinks::server().qiniuServer = [&server]() { return server.base(); };
    struct Case {
        QString titleImage;
        QString requestedPath;
    };
    const QList<Case> cases{
        {server.base() + QStringLiteral("covers/a.png"), QStringLiteral("/covers/a.png")},
        {QStringLiteral("app/comics/titles/b.png"), QStringLiteral("/app/comics/titles/b.png")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleImage.toStdString());
        JSComic comic;
        comic.title = QStringLiteral("Cats");
        comic.title_image = c.titleImage;
        KXPopupView* popup = KXPopupView::initWithComicInfo(comic);
        popup->popup();
        AnimationClock::finishAll();
        auto* cover = popup->findChild<QLabel*>(QStringLiteral("comicCover"));
        ASSERT_NE(cover, nullptr);
        ASSERT_TRUE(TestSupport::waitUntil([cover]() { return cover->pixmap().width() == 16; }));
        EXPECT_TRUE(server.paths.contains(c.requestedPath))
            << server.paths.join(QLatin1Char(' ')).toStdString();
        // The picture fills the cover.
        const QImage shot = cover->grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(200, 30, 40));
        delete popup;
    }
}

} // namespace
