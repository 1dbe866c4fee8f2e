// A database transaction on the engine's default workspace, and the only way to
// open one outside the engine: it commits only when asked and rolls back when
// its scope ends otherwise. It is opened to write: the outermost guard takes
// the files' write locks first, waiting its turn while another workstation
// writes, so its reads and the writes after them can never be refused halfway. Guards nest: an inner commit merges into the outer
// transaction and only the outermost writes the files; a guard that ends
// uncommitted rolls back its own level and whatever was left open inside it.
#pragma once

#include "platform/jet/LogError.h"
#include "platform/jet/Workspace.h"

namespace zarfin::database {

class Transaktion {
public:
    Transaktion() : workspace_(jet::DBEngine::Workspaces(0))
    {
        workspace_.BeginTrans(true);
        level_ = workspace_.TransactionLevel();
    }
    ~Transaktion()
    {
        // Each Rollback closes a level even when it fails.
        while (!done_ && workspace_.TransactionLevel() >= level_) {
            try {
                workspace_.Rollback();
            } catch (const std::exception& error) {
                // A destructor cannot report it; the caller has seen the first failure.
                jet::logError("Transaktion zurücksetzen", error);
            }
        }
    }
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    // Throws when the commit fails; the transaction then rolls back with the guard.
    void commit()
    {
        workspace_.CommitTrans();
        done_ = true;
    }

private:
    jet::Workspace& workspace_;
    int level_ = 0;
    bool done_ = false;
};

} // namespace zarfin::database
