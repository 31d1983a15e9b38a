#pragma once
// Storyboards without files: screens are registered in code under a storyboard name and an
// identifier, and instantiated from their factories; named segues lead from a screen to a
// registered destination, with the source's prepareForSegue hook before the transition.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class ViewController;

class StoryboardSegue {
  public:
    enum class Kind {
        Show,    // push onto the source's navigation controller, else present
        Present, // present modally
        Custom,  // the registered performer does the transition
    };
    StoryboardSegue(const QString& identifier, ViewController* source, ViewController* destination, Kind kind)
        : m_identifier(identifier), m_source(source), m_destination(destination), m_kind(kind) {}
    QString identifier() const { return m_identifier; }
    ViewController* sourceViewController() const { return m_source; }
    ViewController* destinationViewController() const { return m_destination; }
    Kind kind() const { return m_kind; }

  private:
    QString m_identifier;
    QPointer<ViewController> m_source;
    QPointer<ViewController> m_destination;
    Kind m_kind;
};

class Storyboard {
  public:
    using Factory = std::function<ViewController*()>;
    using Performer = std::function<void(StoryboardSegue& segue)>;

    // Registration (at start-up; tests may clear a storyboard).
    static void registerViewController(const QString& storyboard, const QString& identifier, Factory factory);
    static void setInitialViewController(const QString& storyboard, const QString& identifier);
    // A segue named `identifier` from screens of the storyboard (from one source identifier
    // only when given) to the destination identifier.
    static void registerSegue(const QString& storyboard, const QString& identifier,
                              const QString& destination,
                              StoryboardSegue::Kind kind = StoryboardSegue::Kind::Show,
                              const QString& sourceIdentifier = {}, Performer performer = {});
    static void clear(const QString& storyboard);

    // A storyboard handle; invalid when nothing is registered under the name.
    static Storyboard storyboardWithName(const QString& name);
    bool isValid() const;
    QString name() const { return m_name; }
    // What is registered, sorted (for tools that walk every screen): the storyboards' names, and
    // the screen identifiers of this one.
    static QStringList names();
    QStringList identifiers() const;
    // Every segue of this one as (segue identifier, destination identifier), sorted.
    QList<QPair<QString, QString>> segues() const;
    // A new controller (no parent; the caller or its container takes it); null, logged, when unknown.
    ViewController* instantiateViewController(const QString& identifier) const;
    ViewController* instantiateInitialViewController() const;

    // What ViewController::performSegue does.
    static bool performSegue(ViewController* source, const QString& identifier, QObject* sender);

  private:
    explicit Storyboard(const QString& name) : m_name(name) {}
    QString m_name;
};
