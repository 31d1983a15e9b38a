/*
 * A process-wide registry, keyed by storyboard name. Each Board holds screen factories, an initial
 * identifier and segues, and a segue identifier may have one entry per source screen. A Storyboard
 * value holds only the name, so a handle sees registrations made after it was created.
 * Instantiation stamps each controller with its storyboard and identifier. performSegue reads that
 * stamp to find the segue, builds the destination, calls the source's prepareForSegue, then
 * carries out the transition by kind.
 */
#include "ui/Storyboard.h"

#include "core/KXLog.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

#include <QHash>

#include <algorithm>

namespace {

// An empty source means any screen of the storyboard may use this segue.
struct SegueDef {
    QString destination;
    StoryboardSegue::Kind kind;
    QString source;
    Storyboard::Performer performer;
};

struct Board {
    QHash<QString, Storyboard::Factory> factories;
    QString initial;
    QMultiHash<QString, SegueDef> segues;
};

// A function-local static is built on its first call, so registering from any file's start-up code
// finds the registry ready.
QHash<QString, Board>& boards() {
    static QHash<QString, Board> b;
    return b;
}

} // namespace

void Storyboard::registerViewController(const QString& storyboard, const QString& identifier,
                                        Factory factory) {
    // operator[] creates the board on its first registration; registering an identifier again
    // replaces its factory.
    boards()[storyboard].factories.insert(identifier, std::move(factory));
}

void Storyboard::setInitialViewController(const QString& storyboard, const QString& identifier) {
    boards()[storyboard].initial = identifier;
}

void Storyboard::registerSegue(const QString& storyboard, const QString& identifier,
                               const QString& destination, StoryboardSegue::Kind kind,
                               const QString& sourceIdentifier, Performer performer) {
    // A segue registered again for the same source replaces the earlier one, as a screen's factory does.
    auto& segues = boards()[storyboard].segues;
    // Entries with one key lie together from find() onwards; erase returns the next entry, so the
    // loop stops at the first other key.
    for (auto it = segues.find(identifier); it != segues.end() && it.key() == identifier;) {
        if (it->source == sourceIdentifier)
            it = segues.erase(it);
        else
            ++it;
    }
    // insert rather than replace keeps the segues of other sources under the same identifier.
    segues.insert(identifier, SegueDef{destination, kind, sourceIdentifier, std::move(performer)});
}

void Storyboard::clear(const QString& storyboard) {
    boards().remove(storyboard);
}

Storyboard Storyboard::storyboardWithName(const QString& name) {
    return Storyboard(name);
}

bool Storyboard::isValid() const {
    // Any registration (a factory, an initial screen or a segue) creates the board, so any of them
    // makes the name valid.
    return boards().contains(m_name);
}

QStringList Storyboard::names() {
    QStringList names = boards().keys();
    names.sort();
    return names;
}

QStringList Storyboard::identifiers() const {
    // value() gives an empty Board for an unknown name, so the list is empty and nothing is
    // inserted.
    QStringList identifiers = boards().value(m_name).factories.keys();
    identifiers.sort();
    return identifiers;
}

QList<QPair<QString, QString>> Storyboard::segues() const {
    QList<QPair<QString, QString>> segues;
    const auto board = boards().constFind(m_name);
    if (board == boards().constEnd())
        return segues;
    for (auto it = board->segues.constBegin(); it != board->segues.constEnd(); ++it)
        segues.append({it.key(), it->destination});
    // Sorted by segue identifier, then destination; one identifier appears once per source it is
    // registered for.
    std::sort(segues.begin(), segues.end());
    return segues;
}

ViewController* Storyboard::instantiateViewController(const QString& identifier) const {
    const auto board = boards().constFind(m_name);
    if (board == boards().constEnd() || !board->factories.contains(identifier)) {
        KXLog("Storyboard (%@) doesn't contain a view controller with identifier '%@'", m_name, identifier);
        return nullptr;
    }
    // A factory may return null; then no origin is stamped and null is returned without logging.
    ViewController* controller = board->factories.value(identifier)();
    if (controller)
        controller->setStoryboardOrigin(m_name, identifier);
    return controller;
}

ViewController* Storyboard::instantiateInitialViewController() const {
    const auto board = boards().constFind(m_name);
    // A storyboard with no initial screen answers null without logging.
    if (board == boards().constEnd() || board->initial.isEmpty())
        return nullptr;
    return instantiateViewController(board->initial);
}

bool Storyboard::performSegue(ViewController* source, const QString& identifier, QObject* sender) {
    if (!source)
        return false;
    const QString name = source->storyboardName();
    const auto board = boards().constFind(name);
    std::optional<SegueDef> found;
    if (board != boards().constEnd()) {
        // A segue bound to this screen wins over one any screen of the storyboard may use.
        for (auto it = board->segues.constFind(identifier);
             it != board->segues.constEnd() && it.key() == identifier; ++it) {
            // An exact source match overwrites any general one found before it; a general one is
            // taken only while nothing is found. Example: entries for "" and "list" with source
            // "list" pick "list" in either order.
            if (it->source == source->storyboardIdentifier())
                found = *it;
            else if (it->source.isEmpty() && !found)
                found = *it;
        }
    }
    if (!found) {
        KXLog("Receiver (%@) has no segue with identifier '%@'",
              QString::fromLatin1(source->metaObject()->className()), identifier);
        return false;
    }
    // The destination comes from the source's own storyboard.
    ViewController* destination = Storyboard(name).instantiateViewController(found->destination);
    if (!destination)
        return false;
    // The guard shows whether the destination was deleted during the transition, as the Custom
    // branch may do.
    QPointer<ViewController> guard(destination);
    StoryboardSegue segue(identifier, source, destination, found->kind);
    source->prepareForSegue(segue, sender);
    switch (found->kind) {
    case StoryboardSegue::Kind::Show:
        // Show pushes when the source has a navigation controller, else presents like Present.
        if (NavigationController* nav = source->navigationController()) {
            nav->pushViewController(destination, true);
            break;
        }
        source->presentViewController(destination, true);
        break;
    case StoryboardSegue::Kind::Present:
        source->presentViewController(destination, true);
        break;
    case StoryboardSegue::Kind::Custom:
        // A Custom segue without a performer deletes the destination it built; the call still
        // answers true.
        if (found->performer)
            found->performer(segue);
        else
            delete destination;
        break;
    }
    // A destination nobody took (the presentation was refused) does not leak.
    if (guard && !guard->parent())
        guard->deleteLater();
    // True once a segue was found and its destination built, whether or not anything took the
    // destination.
    return true;
}
