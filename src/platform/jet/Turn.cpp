/*
 * Holds a place in the queue as a file descriptor: the destructor closes it, and a move leaves -1
 * behind so that it is closed once.
 */
#include "platform/jet/Turn.h"

#include "platform/jet/Database.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/LockFile.h"

#include <unistd.h>
#include <utility>

namespace zarfin::jet {

Turn::Turn(const Database& database, int milliseconds)
    : granted_(database.impl().locks()->awaitTurn(milliseconds, &ticket_)) {}

Turn::Turn(Turn&& other) noexcept
    : ticket_(std::exchange(other.ticket_, -1)), granted_(std::exchange(other.granted_, false)) {}

Turn& Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        // Takes the present ticket along and closes it when the block ends.
        Turn old(std::move(*this));
        ticket_ = std::exchange(other.ticket_, -1);
        granted_ = std::exchange(other.granted_, false);
    }
    return *this;
}

Turn::~Turn() {
    if (ticket_ >= 0) ::close(ticket_);
}

} // namespace zarfin::jet
