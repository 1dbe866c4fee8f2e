// First come, first served among all sessions of a database file, for a short
// write that workstations repeat in a tight loop (drawing the next number): each
// waits for its turn instead of racing, so a late one does not starve behind the
// others' next draws. The queue lives in the file's lock file (a session that
// works without it waits for no turn); the turn of a process that died ends with it.
#pragma once

namespace zarfin::jet {

class Database;

class Turn {
public:
    Turn() = default;
    // Waits until every session that asked earlier has ended its turn; an empty
    // Turn when `milliseconds` ran out first. JetError when the database is closed.
    Turn(const Database& database, int milliseconds);
    Turn(Turn&& other) noexcept;
    Turn& operator=(Turn&& other) noexcept;
    ~Turn();
    explicit operator bool() const { return granted_; }

private:
    int ticket_ = -1;
    bool granted_ = false;
};

} // namespace zarfin::jet
