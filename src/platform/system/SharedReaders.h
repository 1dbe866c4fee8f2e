// A path that stands in shared data (the company file) is the word of whoever may
// change that file: the file it names goes to others (mailed, attached, put into a
// document) or is bound as a database only where each of them could reach it
// himself, as the kernel judges: search every folder on the way to the file and read
// (or change) the file. Those who may change the shared file are looked up once for
// all the files of one mail or document.
#pragma once

#include "platform/system/Permissions.h"

#include <QSet>
#include <QString>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace zarfin::system {

class AccessOf;

class SharedReaders {
public:
    // Those who may change the file at `sharedFile` now (or do `who` with it: ACL_READ
    // for those who may read it); the messages call it `named`.
    explicit SharedReaders(const QString& sharedFile, const QString& named = QStringLiteral("die Firmendatei"),
                           acl_perm_t who = ACL_WRITE);
    explicit SharedReaders(const AccessOf& shared, const QString& named = QStringLiteral("die Firmendatei"),
                           acl_perm_t who = ACL_WRITE);

    // Why not each of them may read the file open on `fd` (its name `path`, for the
    // message) and search each folder on the way the kernel opened it: German, naming
    // the user, the file or the folder and its access; empty where each may.
    QString whyNot(int fd, const QString& path);
    // The same for each of `permissions` (ACL_READ, ACL_WRITE), the way told first; a
    // descriptor of O_PATH will do. Where it is a folder a new file is to go into, each
    // must also search it.
    QString whyNot(int fd, const QString& path, acl_perm_t permissions);
    // The same for the file at `path`, opened as openTrusted() opens it.
    QString whyNot(const QString& path, acl_perm_t permissions);

private:
    // Who of them may not do what with a file of some access: `permission` 0 where each may.
    struct Refusal {
        acl_perm_t permission = 0;
        uid_t writer = 0;
        bool everybody = false; // everybody_ counts, and not everybody may
    };
    Refusal refusal(const Permissions& access, acl_perm_t permissions);
    QString judge(const QByteArray& at, const QString& object, const struct stat& info, acl_perm_t permissions,
                  const QString& path);
    QString judgeWay(const QString& resolved, const QString& path);
    // whyNot() for the file open on `fd`: the way to it judged before the file itself, or after.
    QString judgeOpened(int fd, const QString& path, acl_perm_t permissions, bool wayFirst);

    UserDatabase users_;
    QString named_;
    acl_perm_t who_;
    QString unknown_;  // why the writers are not known, where they are not
    QString everybody_; // the subject of a message where every user counts as a writer
    std::vector<uid_t> writers_; // those who may do `who_`
    // Each distinct access judged once: many files share a few; so do the folders on their way.
    std::unordered_map<std::string, Refusal> judged_;
    QSet<QString> searchable_; // folders each of them may search
};

} // namespace zarfin::system
