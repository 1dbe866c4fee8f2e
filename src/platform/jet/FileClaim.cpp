/*
 * Claims the database for this process on construction, through a LockFile on its absolute path
 * that lives exactly as long as the claim.
 */
#include "platform/jet/FileClaim.h"

#include "platform/jet/LockFile.h"

#include <QFileInfo>

namespace zarfin::jet {

FileClaim::FileClaim(const QString& databasePath)
    : lock_(std::make_unique<detail::LockFile>(QFileInfo(databasePath).absoluteFilePath(), true, false, true)) {
    lock_->claimForProcess();
}

FileClaim::~FileClaim() = default;

} // namespace zarfin::jet
