#pragma once
// The screen gallery: every screen the storyboards register, shot as the user would see it. The app
// runs in-process as the road tests run it (tests/roads/RoadApp.h: the test server with the demo data,
// a 375×667 window, the manual animation clock), the demo user signs in through the sign-in screens,
// the built-in character packages are merged (as a first use of Create does), and each screen is opened with
// a typical hand-off (GalleryHandoffs.h) the way its routes open it: a tab is selected, the editor, the
// workshop, the sign-in screens, the game and the mall are presented (the mall's pages in its own stack),
// any other screen is pushed on the Home tab. The start screen, which would start the launch over, is shot as
// laid out. A screen is shot once the server answered what it asked, its pictures came and (the reader) its
// page drew the comic; what Qt warned of, hand-offs it missed, server calls that failed while it showed and
// the layout faults of its shot (texts cut or over one another, content under the status bar:
// ui/LayoutAudit.h) are kept with it.
//
//     ScreenGallery gallery(outDir);
//     gallery.run();                 // or run({"H5ViewController"})
//     GalleryIndex::write(outDir, gallery.shots());
//
// Ownership: the gallery owns the running app (RoadApp); the shots are plain values.
#include "GalleryHandoffs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DrawViewController;
class RoadApp;
class ViewController;

struct GalleryShot {
    QString storyboard;
    QString identifier;
    QString className; // of the screen shown (a navigation's root for a wrapped one)
    QString file;      // the PNG, relative to the output folder; empty when it was not shot
    QString opened;    // "launch", "tab", "pushed", "presented"
    QStringList handed;
    QStringList warnings;     // Qt warnings and missed hand-offs while it showed
    QStringList failedCalls;  // "KXAPI …() failure error: …" lines while it showed
    QStringList layoutFaults; // ui/LayoutAudit.h's findings on the shot
    QString problem;          // why it could not be shot or did not settle
};

class ScreenGallery {
  public:
    explicit ScreenGallery(const QString& outDir);
    ~ScreenGallery();
    ScreenGallery(const ScreenGallery&) = delete;
    ScreenGallery& operator=(const ScreenGallery&) = delete;

    // Shoots the screens whose identifiers are listed, or every one when `only` is empty. False
    // (failure() says why) when the app could not be started with the demo user signed in.
    bool run(const QStringList& only = {});
    QList<GalleryShot> shots() const { return m_shots; }
    QString failure() const { return m_failure; }

  private:
    void shootLaunch();
    GalleryShot shoot(const QString& storyboard, const QString& identifier);
    void open(ViewController* screen, GalleryShot& shot);
    int tabIndexOf(const QString& identifier) const;
    // Until the server answered everything, the pictures came and nothing new was asked for a while.
    bool waitUntilSettled(ViewController* screen);
    void save(GalleryShot& shot);
    // Leaves the editor through its own back button without saving.
    void leaveEditor(DrawViewController* editor, GalleryShot& shot);
    // Back to the Home tab with nothing pushed or presented.
    void closeAll();

    QString m_outDir;
    std::unique_ptr<RoadApp> m_app;
    GalleryValues m_values;
    QList<GalleryShot> m_shots;
    QString m_failure;
};
