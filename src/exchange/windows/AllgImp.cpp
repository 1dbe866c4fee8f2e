/*
 * Builds a five-page import dialog in code and keeps the user's choices in its widgets: the
 * current rows of the lists and the assignment texts in List3 are what both saving and importing
 * read. Choosing a table fires a signal that refills the dependent field lists, so a source must
 * be stored before its table is selected. Pages and buttons are unlocked step by step, by an
 * opened source, then by a first assignment. Loading a saved definition replays these steps from
 * its stored values.
 */
#include "exchange/windows/AllgImp.h"

#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "database/Feldbeschriftungen.h"
#include "database/HauptDatenbank.h"
#include "exchange/Importdefinition.h"
#include "exchange/Importquelle.h"
#include "exchange/Tabellenimport.h"
#include "exchange/Textimport.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/windows/Statushilfen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace zarfin {

namespace {
// Indexed by importformat - 1, like the filters below, so both arrays keep the same order: format
// 3 takes entry 2, MS-Access.
const char* const kAllgImpFormate[] = {"DBase III", "DBase IV", "MS-Access", "Text"};
// Description as the file dialog shows it, then the patterns in either case.
const char* const kAllgImpFilter[] = {"dBaseIII-Datenbank(*.DBF) (*.DBF *.dbf)", "dBaseIV-Datenbank(*.DBF) (*.DBF *.dbf)",
                                    "Access-Datenbank(*.MDB) (*.MDB *.mdb)",
                                    "Text-Datei(*.TXT oder *.CSV) (*.TXT *.CSV *.txt *.csv)"};
// The position is the number commask_Click() switches on. Captions 2 and 5 are alike because each
// assignment page has a button of its own.
const char* const kAllgImpKnöpfe[] = {"Abbruch",   "Quelldatenbank wählen", "Kopieranweisung hinzufügen",
                               "Weiter >>", "<< Zurück",             "Kopieranweisung hinzufügen",
                               "Speichern", "Import durchführen",    "Löschen"};
const char* const kAllgImpSeiten[] = {"Datenbanken", "Zuweisung(1)", "Zuweisung(2)", "Indexprüfung", "Import"};
const char* const kZuweisungText = "Hiermit weisen Sie die Felder zu, die von der Quelldatenbank in die Zieldatenbank "
                                   "kopiert werden sollen. Die Zuweisungen gelten für %1 Datensätze.";

QStringList listenEinträge(const QListWidget* liste) {
    QStringList texte;
    for (int i = 0; i < liste->count(); ++i) texte.append(liste->item(i)->text());
    return texte;
}

QString gewählterEintrag(const QListWidget* liste) { return liste->currentItem() ? liste->currentItem()->text() : QString(); }

// A current item need not be selected: clearSelection() leaves it current. Both are asked here,
// whereas gewählterEintrag() goes by the current item alone.
bool mitAuswahl(const QListWidget* liste) { return liste->currentItem() && liste->currentItem()->isSelected(); }

} // namespace

// Widgets are created as children of the dialog, moved to their pages and then given labels. The
// signals are connected before the tables are listed. A failure to read the tables or the
// definitions is logged, and the dialog still opens with what it has.
AllgImp::AllgImp(int format, QWidget* parent) : QDialog(parent), importformat(format) {
    setObjectName("AllgImp");
    const QString formatName = QString::fromUtf8(kAllgImpFormate[qBound(1, importformat, 4) - 1]);
    setWindowTitle(QStringLiteral("Allgemeiner Datenimport ") + formatName);
    setWindowIcon(QIcon(GrafikOrdner + "Import16.ico"));
    setSizeGripEnabled(true);
    Hilfethema = importformat == kDbaseIII ? 182 : importformat == kDbaseIV ? 183 : importformat == kTextdatei ? 184 : 181;

    const auto liste = [this](const char* name, const QString& beschriftung) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setAccessibleName(beschriftung);
        l->installEventFilter(this);
        return l;
    };
    List1[0] = liste("List1_0", "Zieltabelle");
    List1[0]->setToolTip("In diese Zieltabelle wird importiert");
    List1[1] = liste("List1_1", "Quelltabelle");
    List1[1]->setToolTip("Aus dieser Tabelle wird importiert");
    List1[1]->setEnabled(false);
    // In List2 order: 0 and 1 belong to page 1, 2 and 3 to page 2, 4 and 5 to page 3.
    const char* const felder[] = {"Zielfelder", "Quellfelder", "Zielfelder", "Quellfelder",
                                  "Index der Zieltabelle", "Suchfeld der Quelltabelle"};
    for (std::size_t i = 0; i < List2.size(); ++i)
        List2[i] = liste(QStringLiteral("List2_%1").arg(i).toUtf8().constData(), QString::fromUtf8(felder[i]));
    List2[4]->setEnabled(false);
    List2[5]->setEnabled(false);
    List3[0] = liste("List3_0", "Kopieranweisungen für neue Daten");
    List3[1] = liste("List3_1", "Kopieranweisungen für vorhandene Daten");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setAccessibleName("Gespeicherte Zuweisungen");
    Combo1->installEventFilter(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setAccessibleName("Name für die Speicherung der aktuellen Einstellungen");
    Text1->installEventFilter(this);
    for (std::size_t i = 0; i < commask.size(); ++i) {
        commask[i] = new QPushButton(QString::fromUtf8(kAllgImpKnöpfe[i]), this);
        commask[i]->setObjectName(QStringLiteral("commask_%1").arg(i));
        // Push buttons in a QDialog are autoDefault from the start, so Enter could press one; here
        // Enter moves the focus instead.
        commask[i]->setAutoDefault(false);
        connect(commask[i], &QPushButton::clicked, this, [this, i] { commask_Click(int(i)); });
    }
    commask[3]->setEnabled(false);
    commask[4]->setEnabled(false);
    commask[6]->setEnabled(false);
    commask[8]->setEnabled(false);

    // A control with its label above it.
    const auto mitLabel = [](QGridLayout* raster, int zeile, int spalte, QWidget* feld) {
        // The label takes the field's current parent, hence aufSeite() runs before this on each
        // page, so that both belong to the page whose grid takes them.
        auto* label = new QLabel(feld->accessibleName(), feld->parentWidget());
        label->setBuddy(feld);
        raster->addWidget(label, zeile, spalte);
        raster->addWidget(feld, zeile + 1, spalte);
    };

    VideoSoftIndexTab1 = new QTabWidget(this);
    VideoSoftIndexTab1->setObjectName("VideoSoftIndexTab1");
    VideoSoftIndexTab1->tabBar()->setCursor(Qt::PointingHandCursor);
    VideoSoftIndexTab1->tabBar()->installEventFilter(this);
    std::array<QWidget*, 5> seiten{};
    std::array<QGridLayout*, 5> raster{};
    for (std::size_t i = 0; i < seiten.size(); ++i) {
        seiten[i] = new QWidget(VideoSoftIndexTab1);
        raster[i] = new QGridLayout(seiten[i]);
        VideoSoftIndexTab1->addTab(seiten[i], QString::fromUtf8(kAllgImpSeiten[i]));
    }
    const auto aufSeite = [&seiten](std::size_t seite, std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) w->setParent(seiten[seite]);
    };

    // Pages 1 to 4 open with their explanation across the page.
    const QString texte[] = {
        {},
        QString::fromUtf8(kZuweisungText).arg("neue"),
        QString::fromUtf8(kZuweisungText).arg("vorhandene"),
        "Hiermit weisen Sie für die Prüfung auf vorhandene Datensätze einen Index der Zieldatenbank und ein Feld der "
        "Quelldatenbank zu. Beim Import kann damit festgestellt werden, ob der zu importierende Datensatz bereits "
        "vorhanden ist oder nicht. Der Index sollte dabei 'eindeutig' sein.",
        "Sie haben jetzt alle benötigten Angaben für den Import gemacht, so daß die Aktion jetzt durchgeführt werden "
        "kann. Wahlweise können die aktuellen Einstellungen auch gespeichert werden, um einen erneuten Import "
        "schneller durchführen zu können."};
    for (std::size_t i = 1; i < seiten.size(); ++i) {
        auto* label = new QLabel(texte[i], seiten[i]);
        label->setWordWrap(true);
        raster[i]->addWidget(label, 0, 0, 1, 3);
    }

    aufSeite(0, {List1[0], List1[1], Combo1, commask[1]});
    mitLabel(raster[0], 0, 0, List1[0]);
    mitLabel(raster[0], 0, 1, List1[1]);
    mitLabel(raster[0], 2, 0, Combo1);
    raster[0]->addWidget(commask[1], 3, 1);
    raster[0]->setRowStretch(1, 1);

    for (int seite : {1, 2}) {
        const std::size_t s = std::size_t(seite);
        // Page 1 gives lists 0 and 1, assignments 0 and button 2; page 2 gives lists 2 and 3,
        // assignments 1 and button 5.
        QListWidget* ziel = List2[2 * s - 2];
        QListWidget* quelle = List2[2 * s - 1];
        QListWidget* zuweisungen = List3[s - 1];
        QPushButton* knopf = commask[seite == 1 ? 2 : 5];
        aufSeite(s, {ziel, quelle, zuweisungen, knopf});
        mitLabel(raster[s], 1, 0, ziel);
        mitLabel(raster[s], 1, 1, quelle);
        mitLabel(raster[s], 1, 2, zuweisungen);
        raster[s]->addWidget(knopf, 3, 0, 1, 2);
        raster[s]->setRowStretch(2, 1);
        raster[s]->setColumnStretch(2, 1);
    }

    aufSeite(3, {List2[4], List2[5]});
    mitLabel(raster[3], 1, 0, List2[4]);
    mitLabel(raster[3], 1, 1, List2[5]);
    raster[3]->setRowStretch(2, 1);

    aufSeite(4, {Text1, commask[6], commask[8], commask[7]});
    mitLabel(raster[4], 1, 0, Text1);
    raster[4]->addWidget(commask[6], 2, 1);
    raster[4]->addWidget(commask[8], 2, 2);
    raster[4]->addWidget(commask[7], 4, 0, 1, 3, Qt::AlignRight);
    raster[4]->setRowStretch(3, 1);
    raster[4]->setColumnStretch(0, 1);

    auto* fenster = new QGridLayout(this);
    fenster->addWidget(VideoSoftIndexTab1, 0, 0, 1, 4);
    fenster->addWidget(commask[4], 1, 1);
    fenster->addWidget(commask[3], 1, 2);
    fenster->addWidget(commask[0], 1, 3);
    fenster->setColumnStretch(0, 1);
    // Page 0 stays open. A source with tables opens pages 1 and 2, an assignment pages 3 and 4.
    for (int i = 1; i <= 4; ++i) VideoSoftIndexTab1->setTabEnabled(i, false);

    connect(List1[0], &QListWidget::currentRowChanged, this, [this] { zieltabelleGewählt(); });
    // A click on the row that is already current sends no currentRowChanged, so the click is
    // connected too. A click on another row can run the slot twice; it clears its lists first, so
    // entries do not double.
    connect(List1[0], &QListWidget::itemClicked, this, [this] { zieltabelleGewählt(); });
    connect(List1[1], &QListWidget::currentRowChanged, this, [this] { quelltabelleGewählt(); });
    connect(List1[1], &QListWidget::itemClicked, this, [this] { quelltabelleGewählt(); });
    // This signal comes from the user's choice, not from setCurrentIndex(). Entry 0, the "keine"
    // row, loads nothing.
    connect(Combo1, &QComboBox::activated, this, [this](int eintrag) {
        if (eintrag > 0 && !GespeicherteDefinitionen.value(eintrag).isEmpty())
            ImportdefinitionSpeichernLaden(Combo1->itemText(eintrag), false);
    });
    // Also fires when loading a definition sets the name, which makes that definition deletable at
    // once. A name of blanks counts as none.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        commask[6]->setEnabled(!text.trimmed().isEmpty());
        commask[8]->setEnabled(!text.trimmed().isEmpty());
    });
    connect(VideoSoftIndexTab1, &QTabWidget::currentChanged, this, [this](int seite) { seiteGewechselt(seite); });

    QList<QPair<QWidget*, QString>> hilfen;
    for (QWidget* w : std::initializer_list<QWidget*>{List1[0], List1[1], Combo1, List2[0], List2[1], List2[2], List2[3],
                                                      List2[4], List2[5], List3[0], List3[1], Text1})
        hilfen.append({w, w->accessibleName()});
    StatushilfenAnmelden(this, hilfen);

    // The target tables and the saved definitions.
    try {
        ziel_ = Datenbankquelle(HauptDatenbank);
        List1[0]->addItems(ziel_->Tabellen());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("AllgImp.Zieltabellen"), fehler);
    }
    // Runs parallel to Combo1: the empty string at 0 pairs with "keine", and the first definition
    // has index 1 in both. Loading finds a text by Combo1's index, so both must grow together.
    GespeicherteDefinitionen = {QString()};
    Combo1->addItem("keine");
    try {
        for (const GespeicherteImportdefinition& d : ImportdefinitionenLesen()) {
            GespeicherteDefinitionen.append(d.Text);
            Combo1->addItem(d.Name);
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("AllgImp.Definitionen"), fehler);
    }
    Combo1->setCurrentIndex(0);
    resize(886, 450); // 1.4 x 9490 and 1.35 x 5000 twips
    FensterPosition(this, false);
}

// Defined here because the header only declares Importquelle, while destroying the unique_ptr
// members needs the complete type.
AllgImp::~AllgImp() = default;

void AllgImp::commask_Click(int index) {
    switch (index) {
    case 0: reject(); break;
    case 1: quelleWählen(); break;
    case 2: zuweisungHinzufügen(1); break;
    case 5: zuweisungHinzufügen(2); break;
    case 3: {
        const int seite = VideoSoftIndexTab1->currentIndex();
        // A locked page stops the step: with pages 1 and 2 open and 3 still locked, Next stays on
        // page 2.
        if (seite < VideoSoftIndexTab1->count() - 1 && VideoSoftIndexTab1->isTabEnabled(seite + 1))
            VideoSoftIndexTab1->setCurrentIndex(seite + 1);
        break;
    }
    case 4: {
        const int seite = VideoSoftIndexTab1->currentIndex();
        if (seite > 0 && VideoSoftIndexTab1->isTabEnabled(seite - 1)) VideoSoftIndexTab1->setCurrentIndex(seite - 1);
        break;
    }
    case 6: ImportdefinitionSpeichernLaden(Text1->text(), true); break;
    case 7: importieren(); break;
    case 8: definitionLöschen(); break;
    default: break;
    }
}

// The state is worked out for the page just entered: Back is off on page 0, Next on the last page
// and before a locked one. Unlocking a page later does not call this, so zuweisungHinzufügen()
// switches Next itself.
void AllgImp::seiteGewechselt(int seite) {
    commask[4]->setEnabled(seite > 0);
    commask[3]->setEnabled(seite < VideoSoftIndexTab1->count() - 1 && VideoSoftIndexTab1->isTabEnabled(seite + 1));
}

void AllgImp::quelleWählen() {
    const QString formatName = QString::fromUtf8(kAllgImpFormate[qBound(1, importformat, 4) - 1]);
    const QString start = ImportDatei.isEmpty() ? OrdnerVonPfad(ImportDatei) : ImportDatei;
    const std::optional<QString> datei = dialogs::current().openFile(
        QStringLiteral("Importdatei ") + formatName + QStringLiteral(" wählen"), start,
        QString::fromUtf8(kAllgImpFilter[qBound(1, importformat, 4) - 1]));
    if (datei && !datei->isEmpty()) ImportquelleÖffnen(*datei);
}

void AllgImp::ImportquelleÖffnen(const QString& pfad, bool gespeichert) {
    // The old source is closed before the new one is tried, so after a failure none is open.
    QuellDatenbank.reset();
    List1[1]->clear();
    List2[1]->clear();
    // The qualifier is needed: inside the class the bare name means this method and hides the free
    // function.
    GeöffneteImportquelle quelle = zarfin::ImportquelleÖffnen(importformat, pfad, gespeichert);
    // A text file's path is kept by its format alone, without asking for a source object. Path and
    // source must both be in place before the source table is selected further down, because that
    // fires quelltabelleGewählt(), which reads them.
    if (quelle.Quelle || importformat == kTextdatei) ImportDatei = pfad;
    QuellDatenbank = std::move(quelle.Quelle);
    if (quelle.Tabellen.isEmpty()) return;
    List1[1]->addItems(quelle.Tabellen);
    List1[1]->setEnabled(true);
    if (!mitAuswahl(List1[0]) && List1[0]->count() > 0) List1[0]->setCurrentRow(0);
    List1[1]->setCurrentRow(0);
    commask[3]->setEnabled(true);
    VideoSoftIndexTab1->setTabEnabled(1, true);
    VideoSoftIndexTab1->setTabEnabled(2, true);
}

void AllgImp::zieltabelleGewählt() {
    List2[0]->clear();
    List2[2]->clear();
    List2[4]->clear();
    const QString tabelle = gewählterEintrag(List1[0]);
    if (tabelle.isEmpty() || !ziel_) return;
    try {
        // The user reads the field's caption; the assignment takes its name.
        for (const Quellfeld& feld : ziel_->Felder(tabelle)) {
            for (QListWidget* liste : {List2[0], List2[2]}) {
                auto* eintrag = new QListWidgetItem(Feldbeschriftung(tabelle, feld.Name), liste);
                eintrag->setData(Qt::UserRole, feld.Name);
                eintrag->setToolTip(feld.Name);
            }
        }
        List2[4]->addItems(ziel_->Indizes(tabelle));
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("AllgImp.Zielfelder"), fehler);
    }
    // Selecting the first rows lets the add button work at once. It also means that an index can
    // be selected while its list is still disabled.
    for (QListWidget* l : {List2[4], List2[0], List2[2]})
        if (l->count() > 0) l->setCurrentRow(0);
}

void AllgImp::quelltabelleGewählt() {
    List2[1]->clear();
    List2[3]->clear();
    List2[5]->clear();
    const QString tabelle = gewählterEintrag(List1[1]);
    if (tabelle.isEmpty()) return;
    QStringList namen;
    // For a text file the fields come from its first line; the table name only shows that
    // something is selected.
    if (importformat == kTextdatei) {
        QString fehler;
        namen = TextdateiFeldnamen(ImportDatei, &fehler);
        if (!fehler.isEmpty()) dialogs::message(fehler, dialogs::Icon::Warning);
    } else if (QuellDatenbank) {
        try {
            for (const Quellfeld& feld : QuellDatenbank->Felder(tabelle)) namen.append(feld.Name);
        } catch (const std::exception& fehler) {
            jet::logIgnored(QStringLiteral("AllgImp.Quellfelder"), fehler);
        }
    }
    // List 5 keeps the full set, while lists 1 and 3 shrink with each assignment. importieren()
    // relies on this when it takes the column order of a text file from list 5.
    for (QListWidget* l : {List2[1], List2[3], List2[5]}) l->addItems(namen);
    for (QListWidget* l : {List2[5], List2[1], List2[3]})
        if (l->count() > 0) l->setCurrentRow(0);
}

void AllgImp::zuweisungHinzufügen(int seite) {
    QListWidget* ziel = List2[seite == 1 ? 0 : 2];
    QListWidget* quelle = List2[seite == 1 ? 1 : 3];
    QPushButton* knopf = commask[seite == 1 ? 2 : 5];
    // Both sides are checked before either field is taken, otherwise a target field would vanish
    // from its list without an assignment.
    if (!mitAuswahl(ziel) || !mitAuswahl(quelle)) {
        dialogs::message("Bitte erst Ziel- und Quellfelder festlegen");
        (mitAuswahl(ziel) ? quelle : ziel)->setFocus();
        return;
    }
    // Each field leaves its list; an emptied list leaves the button disabled.
    const auto nehmen = [knopf](QListWidget* liste) {
        // takeItem() hands over ownership, so the unique_ptr frees the item after its name has
        // been read.
        const std::unique_ptr<QListWidgetItem> eintrag(liste->takeItem(liste->currentRow()));
        if (liste->count() > 0)
            liste->setCurrentRow(0);
        else
            knopf->setEnabled(false);
        // Target items carry the field name behind the caption; source items have no such data,
        // and their text is the name.
        const QVariant name = eintrag->data(Qt::UserRole);
        return name.isValid() ? name.toString() : eintrag->text();
    };
    const QString zielfeld = nehmen(ziel);
    const QString quellfeld = nehmen(quelle);
    List3[seite - 1]->addItem(ZuweisungText(zielfeld, quellfeld));
    // Next depends on assignments for new rows, even when the one just added is for existing rows.
    commask[3]->setEnabled(List3[0]->count() > 0);
    VideoSoftIndexTab1->setTabEnabled(3, true);
    VideoSoftIndexTab1->setTabEnabled(4, true);
    if (List3[1]->count() > 0) {
        List2[4]->setEnabled(true);
        List2[5]->setEnabled(true);
    }
}

void AllgImp::ImportdefinitionSpeichernLaden(const QString& name, bool speichern) {
    if (speichern) {
        Importdefinition d;
        d.ImportDatei = ImportDatei;
        // Tables, index and search field are stored as row numbers, -1 for none selected. Loading
        // therefore finds the same entry only while the lists keep their order.
        d.ZielTabelle = mitAuswahl(List1[0]) ? List1[0]->currentRow() : -1;
        d.QuellTabelle = mitAuswahl(List1[1]) ? List1[1]->currentRow() : -1;
        d.ZuweisungenNeueDaten = listenEinträge(List3[0]);
        d.ZuweisungenVorhandeneDaten = listenEinträge(List3[1]);
        d.IndexZielTabelle = mitAuswahl(List2[4]) ? List2[4]->currentRow() : -1;
        d.SuchfeldQuellTabelle = mitAuswahl(List2[5]) ? List2[5]->currentRow() : -1;
        ImportdefinitionSpeichern(name, d);
        return;
    }
    // The pages are locked again so that only a source opened by this definition unlocks them.
    for (int i = 1; i <= 4; ++i) VideoSoftIndexTab1->setTabEnabled(i, false);
    Text1->setText(name);
    List3[0]->clear();
    List3[1]->clear();
    const auto position = [](QListWidget* liste, const QString& wert) {
        // With three entries a stored 2 selects the third, 5 leaves the list as it is, and a
        // negative value clears the selection.
        const std::optional<int> p = ImportPosition(wert);
        if (!p || *p >= liste->count()) return;
        if (*p < 0) {
            liste->setCurrentRow(-1);
            liste->clearSelection();
        } else {
            liste->setCurrentRow(*p);
        }
    };
    // The text is found through Combo1's current entry; `name` only fills Text1. The values are
    // applied in the order they come, and a position needs its list filled: the source file before
    // its table, the tables before index and search field, because selecting a table refills those
    // lists and selects their first rows.
    for (const Importwert& w : ImportdefinitionWerte(GespeicherteDefinitionen.value(Combo1->currentIndex()))) {
        switch (w.Abschnitt) {
        case Importabschnitt::ImportDatei: ImportquelleÖffnen(w.Wert, true); break;
        case Importabschnitt::ZielTabelle: position(List1[0], w.Wert); break;
        case Importabschnitt::QuellTabelle: position(List1[1], w.Wert); break;
        case Importabschnitt::ZuweisungenNeueDaten: List3[0]->addItem(w.Wert); break;
        case Importabschnitt::ZuweisungenVorhandeneDaten: List3[1]->addItem(w.Wert); break;
        case Importabschnitt::IndexZielTabelle: position(List2[4], w.Wert); break;
        case Importabschnitt::SuchfeldQuellTabelle: position(List2[5], w.Wert); break;
        }
    }
    // Page 1 is open here only if the stored source yielded tables, so without them the import
    // page stays locked too.
    if (List3[0]->count() > 0 && VideoSoftIndexTab1->isTabEnabled(1)) {
        VideoSoftIndexTab1->setTabEnabled(3, true);
        VideoSoftIndexTab1->setTabEnabled(4, true);
    }
    // Choosing the tables has preselected the first rows, so these lists open unless the
    // definition stored -1 or they are empty.
    List2[4]->setEnabled(mitAuswahl(List2[4]));
    List2[5]->setEnabled(mitAuswahl(List2[5]));
}

void AllgImp::definitionLöschen() {
    const QString name = Text1->text();
    if (!dialogs::askYesNo(QStringLiteral("Möchten Sie die aktuellen Zuweisungen löschen?\r\rName: ") + name +
                               QStringLiteral("\r\rBeachten Sie bitte, dass der Dialog nach dem Löschen\r"
                                              "geschlossen wird und für einen Import erneut aufgerufen\r"
                                              "werden muss."),
                           false))
        return;
    // Combo1 is filled in the constructor alone, so closing keeps the deleted entry from being
    // offered further. Erledigt stays false, which tells this accept() from that of a finished
    // import.
    ImportdefinitionLöschen(name);
    accept();
}

void AllgImp::importieren() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HilfeZeigen("Bitte warten! Import wird durchgeführt...");
    ImportErgebnis ergebnis;
    // Both kinds of order share these values through their base. Index and search field are filled
    // in even without assignments for existing rows; the text import then passes no search value.
    const auto auftrag = [this](ImportAuftrag& a) {
        a.Zieltabelle = gewählterEintrag(List1[0]);
        a.ZuweisungenNeu = listenEinträge(List3[0]);
        a.ZuweisungenVorhanden = listenEinträge(List3[1]);
        a.Zielindex = gewählterEintrag(List2[4]);
        a.Suchfeld = gewählterEintrag(List2[5]);
    };
    if (importformat == kTextdatei) {
        TextImportAuftrag a;
        auftrag(a);
        a.Datei = ImportDatei;
        a.Quellfelder = listenEinträge(List2[5]);
        ergebnis = TextdateiImportieren(a);
    } else {
        TabellenImportAuftrag a;
        auftrag(a);
        a.Quelltabelle = gewählterEintrag(List1[1]);
        ergebnis = TabelleImportieren(a, QuellDatenbank.get());
    }
    // Status text and cursor are reset before the message, so it does not appear under a wait
    // cursor.
    HilfeZeigen(QString());
    QApplication::restoreOverrideCursor();
    dialogs::message(ergebnis.Meldung, ergebnis.Erledigt ? dialogs::Icon::None : dialogs::Icon::Critical);
    Erledigt = ergebnis.Erledigt;
    // After a failed run the window stays open with its settings, so the user can change them and
    // try again.
    if (Erledigt) accept();
}

bool AllgImp::eventFilter(QObject* objekt, QEvent* event) {
    // Enter moves on like Tab in the lists, the name and the tabs.
    if (IstEnter(event)) {
        focusNextChild();
        // Returning true ends the event here, so neither the widget nor the dialog acts on Enter
        // as well.
        return true;
    }
    return QDialog::eventFilter(objekt, event);
}

void AllgImp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, Hilfethema);
        return;
    }
    // Keys other than F1 go to QDialog, where Escape, for instance, rejects the dialog.
    QDialog::keyPressEvent(event);
}

// accept() and reject() both end here, so the window position is handled and the source closed
// whatever the outcome. The base call comes last because it hides the dialog; ziel_ stays until
// the object is destroyed.
void AllgImp::done(int result) {
    FensterPosition(this, true);
    QuellDatenbank.reset();
    HilfeZeigen(QString());
    QDialog::done(result);
}

} // namespace zarfin
