#pragma once
// The main queue and the background queues. Completion blocks always run on the main thread.
#include <QPointer>
#include <functional>

class QObject;

namespace Dispatch {

using Block = std::function<void()>;

// Runs the block on the main thread's event loop (queued, even when called on the main thread).
void main(Block block);
// Runs the block on the main thread and waits for it; runs it at once when already on the main thread.
void mainSync(Block block);
// Runs the block on the main thread after the given delay.
void after(int milliseconds, Block block);
// Runs the block on the global thread pool.
void global(Block block);
bool isMainThread();

// As main()/after(), but the block is dropped when the guard object is gone by then.
void main(const QObject* guard, Block block);
void after(int milliseconds, const QObject* guard, Block block);

} // namespace Dispatch
