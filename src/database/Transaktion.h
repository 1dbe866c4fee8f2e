// A database transaction on the engine's default workspace that commits only
// when asked and rolls back when its scope ends otherwise.
#pragma once

#include "platform/jet/Workspace.h"

namespace zarfin::database {

class Transaktion {
public:
    Transaktion() : workspace_(jet::DBEngine::Workspaces(0)) { workspace_.BeginTrans(); }
    ~Transaktion()
    {
        if (!done_) {
            try {
                workspace_.Rollback();
            } catch (const std::exception&) {
                // A destructor cannot report it; the caller has seen the first failure.
            }
        }
    }
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    void commit()
    {
        workspace_.CommitTrans();
        done_ = true;
    }

private:
    jet::Workspace& workspace_;
    bool done_ = false;
};

} // namespace zarfin::database
