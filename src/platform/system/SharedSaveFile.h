// A file written whole as a NewFile beside its target and put in place on
// commit(), as QSaveFile writes one, whose new file first takes the access of the
// file it replaces (a new one that of its folder; FileAccess.h): the other users
// of a shared file can still read and write it, whatever the writer's umask and
// group. Unlike QSaveFile it never follows a link at the target's name: another
// member of a shared folder may have put one there; the link is replaced.
#pragma once

#include <QFile>
#include <memory>

namespace zarfin::system {

class NewFile;

class SharedSaveFile : public QFile {
public:
    explicit SharedSaveFile(const QString& name);
    // The new file takes the access of `like` instead of the file it replaces.
    SharedSaveFile(const QString& name, const QString& like);
    // Drops a file not committed.
    ~SharedSaveFile() override;

    // The target's name, as QSaveFile gives it.
    QString fileName() const override;
    // Makes the new file; false, with the reason in errorString(), where it cannot be.
    bool open(OpenMode mode) override;
    // Puts the file in the target's place when every write succeeded; false, with the
    // reason in errorString(), also where it cannot take the access: the target then
    // stays as it was.
    bool commit();
    // What was written is dropped: the new file goes at once, and commit() fails.
    void cancelWriting();

protected:
    // A write that fails cancels the writing.
    qint64 writeData(const char* data, qint64 length) override;

private:
    QString name_, like_;
    std::unique_ptr<NewFile> file_;
    bool cancelled_ = false;
};

} // namespace zarfin::system
