// Qt's file dialogs behind the seam, opened for real offscreen: what a German
// user reads in them on a machine whose locale is not German (CTest runs under C).
#include "platform/dialogs/windows/QtDialogs.h"

#include "support/Mehrfachklick.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// Runs `prüfen` on the file dialog once it is open and has listed `name`, then closes it.
void imDialog(const QString& name, std::function<void(QFileDialog&, QTreeView&, const QModelIndex&)> prüfen) {
    QTimer::singleShot(0, [name, prüfen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* liste = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(liste);
        QModelIndex zeile;
        // The file system model lists the folder in the background.
        const bool gelistet = QTest::qWaitFor([&] {
            const QAbstractItemModel* m = liste->model();
            for (int r = 0; r < m->rowCount(liste->rootIndex()); ++r)
                if (m->index(r, 0, liste->rootIndex()).data().toString() == name) zeile = m->index(r, 0, liste->rootIndex());
            return zeile.isValid();
        });
        if (gelistet) prüfen(*dialog, *liste, zeile);
        dialog->reject();
        EXPECT_TRUE(gelistet) << name.toStdString();
    });
}

} // namespace

TEST(QtDialogs, FileDialogsShowDatesSizesAndHeadingsInGerman) {
    test::TempDir dir;
    dir.write("Rechnung.pdf", QByteArray(2560, 'x'));
    QFile datei(dir.file("Rechnung.pdf"));
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    ASSERT_TRUE(datei.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), QFileDevice::FileModificationTime));
    datei.close();

    dialogs::QtDialogs seam;
    QStringList gesehen;
    imDialog("Rechnung.pdf", [&](QFileDialog&, QTreeView& liste, const QModelIndex& zeile) {
        gesehen << zeile.siblingAtColumn(3).data().toString() << zeile.siblingAtColumn(1).data().toString()
                << liste.model()->headerData(3, Qt::Horizontal).toString();
    });
    EXPECT_EQ(seam.openFile("Datei öffnen", dir.path(), "PDF-Dateien (*.pdf)"), std::nullopt) << "closed unchosen";
    EXPECT_EQ(gesehen, (QStringList{"15.12.2026 10:30", "2,50 KiB", "Änderungsdatum"}));

    gesehen.clear();
    imDialog("Rechnung.pdf", [&](QFileDialog&, QTreeView&, const QModelIndex& zeile) {
        gesehen << zeile.siblingAtColumn(3).data().toString();
    });
    EXPECT_EQ(seam.saveFile("Speichern unter", dir.file("Neu.pdf"), "PDF-Dateien (*.pdf)"), std::nullopt);
    EXPECT_EQ(gesehen, QStringList{"15.12.2026 10:30"});
}

// Date, size and type read whole at the size the dialog opens with: each
// column as wide as its texts, and all of them beside each other in the list.
TEST(QtDialogs, FileDialogsOpenWideEnoughToReadDateSizeAndType) {
    test::TempDir dir;
    // Qt's dialog restores the column widths it saved last time; this one starts without them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    dir.write("Umsätze Dezember 2026.csv", QByteArray(258048, 'x'));
    QDir(dir.path()).mkdir("Auswertungen");
    const auto lesbar = [](QFileDialog&, QTreeView& liste, const QModelIndex&) {
        // What a column's texts need (QTreeView keeps this measure protected).
        const auto nötig = [&](int c) { return static_cast<QAbstractItemView&>(liste).sizeHintForColumn(c); };
        const auto passt = [&] {
            for (int c = 1; c <= 3; ++c)
                if (liste.header()->sectionSize(c) < nötig(c)) return false;
            return liste.header()->length() <= liste.viewport()->width();
        };
        EXPECT_TRUE(QTest::qWaitFor(passt, 2000))
            << liste.header()->sectionSize(1) << "/" << nötig(1) << " " << liste.header()->sectionSize(2) << "/" << nötig(2)
            << " " << liste.header()->sectionSize(3) << "/" << nötig(3) << " " << liste.header()->length() << "/"
            << liste.viewport()->width();
    };
    dialogs::QtDialogs seam;
    imDialog("Umsätze Dezember 2026.csv", lesbar);
    seam.openFile("Datei öffnen", dir.path(), "*.*");
    imDialog("Umsätze Dezember 2026.csv", lesbar);
    seam.saveFile("Exportdatei auswählen", dir.file("EXPORT.TXT"), "*.*");
    imDialog("Auswertungen", lesbar);
    seam.folder("Ordner wählen", dir.path());
}

TEST(QtDialogs, FolderDialogSaysWhatTheFolderIsFor) {
    test::TempDir dir;
    QDir(dir.path()).mkdir("ERg");
    dialogs::QtDialogs seam;
    QString beschreibung;
    imDialog("ERg", [&](QFileDialog& dialog, QTreeView&, const QModelIndex&) {
        if (auto* text = dialog.findChild<QLabel*>(QStringLiteral("description"))) {
            beschreibung = text->text();
            EXPECT_TRUE(text->isVisible());
        }
    });
    EXPECT_EQ(seam.folder("Speicherordner E-Rg einstellen", dir.path(), "Ordner wählen\r\nAlte Einstellung: /alt/"),
              std::nullopt);
    EXPECT_EQ(beschreibung, "Ordner wählen\nAlte Einstellung: /alt/");
}

// A double click whose first click opens a question: its second click lands on
// "Ja" and does not answer it; the user's own click on "Nein" then does.
TEST(QtDialogs, TheSecondClickOfADoubleClickDoesNotAnswerTheQuestionTheFirstOpened) {
    QWidget fenster;
    auto* löschen = new QPushButton("Löschen", &fenster);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    const QPoint stelle = löschen->mapToGlobal(löschen->rect().center());
    zarfin::test::Klickfolge folge(stelle);
    std::optional<dialogs::Answer> antwort;
    QObject::connect(löschen, &QPushButton::clicked, [&antwort] {
        antwort = dialogs::QtDialogs().messageBox("Möchten Sie den Datensatz löschen?", "Zarfin", dialogs::Buttons::YesNo,
                                                  dialogs::Icon::Question, dialogs::Answer::Yes);
    });
    bool nochOffen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QAbstractButton* ja = box->buttons().at(0);
        ASSERT_EQ(ja->text(), "&Ja");
        box->move(box->pos() + stelle - ja->mapToGlobal(ja->rect().center()));
        folge.klick(ja);
        QCoreApplication::processEvents();
        nochOffen = box->isVisible();
        QAbstractButton* nein = box->buttons().at(1);
        zarfin::test::Klickfolge(nein->mapToGlobal(nein->rect().center())).klick(nein);
        if (box->isVisible()) box->reject();
    });
    folge.klick(löschen);
    EXPECT_TRUE(nochOffen);
    EXPECT_EQ(antwort, dialogs::Answer::No);
}
