#pragma once
// The launch's work with the server, without widgets; the start screen runs it and shows what it
// reports. It fetches the server configuration (a different environment signs out) and syncs;
// on a first run (no install token, or the first start) it imports the built-in category list,
// installs and loads the profile; once the built-in merge is done it imports the DIY patch
// package once; then it is ready and the screen leads on.
//
// Sync, install and profile follow one retry rule: a failed step shows its error and runs again
// 5 s later on the animation clock (tests move the delay by hand), unless the sequence is gone by
// then, so a closed start screen retries nothing.
#include <QObject>
#include <QString>
#include <functional>

class KXLaunchSequence : public QObject {
  public:
    static constexpr int kRetryMs = 5000;
    enum class Step { Sync, Install, Profile };

    // What the sequence reports; any of them may be empty.
    struct Display {
        // A server environment other than "production", to show on screen.
        std::function<void(const QString& environment)> environment;
        // A failed step's error, shown while its retry waits.
        std::function<void(const QString& message)> error;
        // Everything is in place: lead on (intro pages, tab bar or registration).
        std::function<void()> ready;
    };

    explicit KXLaunchSequence(QObject* parent = nullptr);
    void setDisplay(Display display) { m_display = std::move(display); }

    // Fetches the configuration and starts with the sync.
    void start();
    // Runs one step now.
    void run(Step step);

  private:
    void fetchConfiguration();
    void sync();
    void install();
    void loadProfile();
    void importPatch();
    // The one retry rule.
    void failed(Step step, const QString& message);
    void finish();

    Display m_display;
};
