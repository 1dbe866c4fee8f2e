// 4,000 users in one group, for benchmarks of the rules that judge a file for each
// user who may read or change the company file. They live in copies of the user
// database mounted over /etc/passwd and /etc/group in a mount namespace of the
// benchmark's own (root only): the machine's users stay as they are.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace zarfin::bench {

constexpr int kGruppe = 4000;
constexpr gid_t kGruppenId = 59999;

// Why the 4,000 users are missing; empty where they are there.
inline QString& OhneGruppe() {
    static QString grund = QStringLiteral("not set up");
    return grund;
}

// Half of the group by primary group, half by its member list; before any thread starts,
// for the namespace is the calling thread's. The files go into `ordner`.
inline void GruppeEinrichten(const QString& ordner) {
    if (::geteuid() != 0) {
        OhneGruppe() = QStringLiteral("not root");
        return;
    }
    QFile altPw(QStringLiteral("/etc/passwd")), altGr(QStringLiteral("/etc/group"));
    if (!altPw.open(QIODevice::ReadOnly) || !altGr.open(QIODevice::ReadOnly)) return;
    QByteArray pw = altPw.readAll(), gr = altGr.readAll(), mitglieder;
    for (int i = 0; i < kGruppe; ++i) {
        const QByteArray name = "zbench" + QByteArray::number(i);
        const bool primär = i % 2 == 0;
        pw += name + ":x:" + QByteArray::number(60000 + i) + ":" + QByteArray::number(primär ? kGruppenId : 65534) +
              "::/nonexistent:/usr/sbin/nologin\n";
        if (!primär) mitglieder += (mitglieder.isEmpty() ? "" : ",") + name;
    }
    gr += "zbench:x:" + QByteArray::number(kGruppenId) + ":" + mitglieder + "\n";
    for (const auto& [datei, inhalt] : {std::pair{"/passwd", pw}, std::pair{"/group", gr}}) {
        QFile f(ordner + datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size()) return;
    }
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(QFile::encodeName(ordner + "/passwd").constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(QFile::encodeName(ordner + "/group").constData(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
        OhneGruppe() = QStringLiteral("no mount namespace");
        return;
    }
    OhneGruppe().clear();
}

} // namespace zarfin::bench
