// A colleague in the group who plants names in a folder both share: another
// user's private file (the victim) that must stay as it is, links to it under
// names the program uses, and a racer that swaps every file made in the folder
// for such a link the moment it appears (inotify), keeping the file aside.
#pragma once

#include "support/Unixbenutzer.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace zarfin::test {

// A file of `eigner` with rights for its owner alone, in a folder only it may enter.
class Opferdatei {
public:
    explicit Opferdatei(const Unixbenutzer& eigner);
    QString pfad() const { return datei_; }
    // Owner, group, mode, ACL and bytes as they were made; else what changed.
    ::testing::AssertionResult unverändert() const;

private:
    QTemporaryDir ordner_;
    QString datei_;
    uid_t eigner_;
    gid_t gruppe_;
};

// `wer` puts a link to `ziel` under `name`.
void Verknüpfen(const Unixbenutzer& wer, const QString& name, const QString& ziel);

// Removes every link in `ordner`, as whoever looks after the folder would once
// the colleague is found out, so that the company file can be read again.
void VerknüpfungenEntfernen(const QString& ordner);

// When the racer swaps a file: the moment it is made, or a moment (2 ms) after a
// finished file is renamed to its name, once its writer has seen it there, or the
// moment it is made or takes its name by a rename (a work file made under a name of
// its own and then named as of its kind).
enum class Raubzeit { Angelegt, Eingesetzt, Benannt };

// While it lives, a process of `wer` swaps every file made in `ordner` for a link
// to `ziel`; the file keeps its content under its name with ".geraubt" behind.
// It runs ahead of every other process where the system allows real-time priority.
class Namensräuber {
public:
    Namensräuber(const Unixbenutzer& wer, const QString& ordner, const QString& ziel,
                 Raubzeit wann = Raubzeit::Angelegt);
    ~Namensräuber();
    Namensräuber(const Namensräuber&) = delete;
    Namensräuber& operator=(const Namensräuber&) = delete;
    // How many files it has swapped so far.
    int getauscht() const;

private:
    QString ordner_;
    pid_t prozess_ = -1;
};

// While it lives, a process of `wer` waits for the first file made in `beobachtet`,
// then moves the folder `ordner` aside (its name with ".weg" behind) and puts a link
// to `ziel` under its name: a folder exchanged while the program works in it.
class Ordnertausch {
public:
    Ordnertausch(const Unixbenutzer& wer, const QString& beobachtet, const QString& ordner, const QString& ziel);
    ~Ordnertausch();
    Ordnertausch(const Ordnertausch&) = delete;
    Ordnertausch& operator=(const Ordnertausch&) = delete;
    // Whether it has exchanged the folder by now.
    bool getauscht() const;

private:
    QString ordner_;
    pid_t prozess_ = -1;
};

// While it lives, a process of `wer` exchanges the names `eins` and `zwei` of one
// folder (renameat2 with RENAME_EXCHANGE) again and again: a folder on the way to
// a file is now itself, now a link to another user's folder.
class Wegtausch {
public:
    Wegtausch(const Unixbenutzer& wer, const QString& eins, const QString& zwei);
    ~Wegtausch();
    Wegtausch(const Wegtausch&) = delete;
    Wegtausch& operator=(const Wegtausch&) = delete;

private:
    pid_t prozess_ = -1;
};

} // namespace zarfin::test
