// Keeps every other session away from a database file while the program moves,
// deletes or replaces it: the exclusive open's test on the engine's lock file,
// without opening the file, so a damaged file can be claimed too. The engine's
// own exclusive opens in this process (repair, compaction) run under the claim.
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
    // file open, or where the lock file cannot be written, with what to change.
    explicit FileClaim(const QString& databasePath);
    ~FileClaim();
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

private:
    std::unique_ptr<detail::LockFile> lock_;
};

} // namespace zarfin::jet
