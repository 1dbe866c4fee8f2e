// Keeps every other session away from a database file while the program moves,
// deletes or replaces it: the exclusive open's lock on the file itself, whatever
// name or link leads to it, without opening it through the engine, so a damaged
// file can be claimed too. The engine's own exclusive opens of the file in this
// process (repair, compaction) run under the claim.
#pragma once

#include <QString>
#include <memory>

namespace zarfin::jet {

namespace detail {
class LockFile;
}

class FileClaim {
public:
    // Throws JetError 3356 while another session (this process's own included) has the
    // file open, naming who works, or where this user may not change the file. Where no
    // file stands under the name, nothing is held.
    explicit FileClaim(const QString& databasePath);
    ~FileClaim();
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

private:
    std::unique_ptr<detail::LockFile> lock_;
};

} // namespace zarfin::jet
