// While a WaitNotice lives on a thread, a wait of that thread's sessions for the
// write lock of a file that another session holds (a colleague's long save) is told
// once it lasts more than a moment: the notice gets a German text naming the file
// and who writes it, and an empty text once the wait is over. The engine only says
// it; whoever installs the notice shows it (the main window's status band). It is
// called inside the engine's wait, with the session's connection held: it paints
// what it shows at once and never runs the event loop, where a queued read of the
// same session would run inside the wait and hold it up for ever.
#pragma once

#include <QString>
#include <functional>

struct sqlite3;

namespace zarfin::jet {

class WaitNotice {
public:
    explicit WaitNotice(std::function<void(const QString& text)> notice);
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

private:
    std::function<void(const QString&)> notice_;
    const std::function<void(const QString&)>* before_;
};

namespace detail {

// While it lives, the thread takes the write lock of the session `db` (BEGIN
// IMMEDIATE); the wait's end, where it was told, is told at its end.
class WriteLockWait {
public:
    explicit WriteLockWait(sqlite3* db);
    ~WriteLockWait();
    WriteLockWait(const WriteLockWait&) = delete;
    WriteLockWait& operator=(const WriteLockWait&) = delete;

private:
    WriteLockWait* before_;
};

// From the busy handler: the session has waited `milliseconds` for a lock.
void stillWaiting(int milliseconds);

// Who holds a file of the session `db` by the engine's lock bytes, as far as the kernel
// tells (German, without a full stop: "Die Datenbank … wird gerade vom Benutzer „b“
// gelesen (Prozess 4711)"); empty where nobody is known.
QString fileHolder(sqlite3* db);

} // namespace detail
} // namespace zarfin::jet
