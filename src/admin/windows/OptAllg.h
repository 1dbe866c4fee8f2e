// The general settings dialog "Allgemeine Einstellungen": ten pages of company
// settings and workstation options, modal, opened by the command
// "AllgemeineEinstellungen".
//
// How a page plugs in (OptAllgSeite, listed in OptAllgSeitenAnlegen):
// - aufbauen: lays its controls on its panel Seite(n) (or Unterhalb()) and names
//   each one as the notes and the status help know it, through Steuerelement()
//   or the helpers Kontrollkästchen(i) -> "Check1_i", Knopf(i) -> "Commask_i";
//   a control's own tool tip goes through Steuerelement() as well, never into
//   its note. Knopf(i) connects nothing: the page connects its own click.
// - laden(step): the frame runs the 21 load steps in order, each over all pages
//   in page order; a page fills its controls at the steps its settings belong to.
//   The notes are the frame's: it attaches them to the named controls at the
//   steps Hinweise, Mahnung, SpäteHinweise and Sicherung, before the pages run.
// - prüfen: before "OK" saves anything; false keeps the dialog open (the page
//   has told the user why and put the focus on the input).
// - speichern(step): "OK" runs the 20 save steps in order inside one database
//   transaction, then closes. A page writes its company settings with
//   EinstellungSchreiben (a row that fails is passed over) and sets the shared
//   variables; workstation options reach ZARFIN.INI only at program end.
// - Tools act at once and are not undone by "Abbruch".
// The frame keeps: Enter as Tab (on a button: the button), Esc "Abbruch", F1
// help; the status help of every focused control; the page shown last
// ("AllgemeineEinstellungenLetzteSeite", stored at every close); the size
// (1.4 x 1.35 of the design, centred on the owner); the page "Info".
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace zarfin {

class OptAllg;
// In admin/OptAllgSchritte.h (moc reads no identifiers with umlauts).
enum class Ladeschritt;
enum class Speicherschritt;

class OptAllgSeite {
public:
    virtual ~OptAllgSeite() = default;
    virtual void aufbauen(OptAllg&) {}
    virtual void laden(OptAllg&, Ladeschritt) {}
    virtual bool prüfen(OptAllg&) { return true; }
    virtual void speichern(OptAllg&, Speicherschritt) {}
};

using OptAllgSeiten = std::vector<std::unique_ptr<OptAllgSeite>>;

// The pages in page order, "Allgemeines" first and "Info" last.
OptAllgSeiten OptAllgSeitenAnlegen();

class OptAllg : public QDialog {
    Q_OBJECT
public:
    // Builds and loads the dialog; `zusätzlich` runs after the standard pages.
    explicit OptAllg(QWidget* parent = nullptr, OptAllgSeiten zusätzlich = {});
    ~OptAllg() override;

    // The panel of page `nummer` (0 to 9), and the strip below the pages.
    QWidget* Seite(int nummer) const;
    QWidget* Unterhalb() const { return unterhalb_; }
    QTabWidget* VSIndexTab1 = nullptr;
    int AktuelleSeite() const;

    // Names a control as the notes and the status help know it: "Check1(22)" or
    // "Check1_22" both give the objectName "Check1_22". The tool tip is the
    // control's own; a note, when its slot names the control, shows instead.
    void Steuerelement(QWidget* steuerelement, const QString& name, const QString& tooltip = {});
    QCheckBox* Kontrollkästchen(QWidget* eltern, int index, const QString& beschriftung, const QString& tooltip = {});
    QPushButton* Knopf(QWidget* eltern, int index, const QString& beschriftung, const QString& tooltip = {});
    // Commask(i) of any page, or null.
    QPushButton* Commask(int index) const;

    // "OK": checks, saves in the order of the steps, closes.
    void Speichern();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int ergebnis) override;

private:
    void aufbauen();
    void laden();
    void hinweiseAnhängen(Ladeschritt schritt);
    void statushilfe(QWidget* fokus);
    void ersteAktivierung();
    void imBildschirmHalten();

    OptAllgSeiten seiten_;
    QList<QWidget*> panels_;
    QWidget* unterhalb_ = nullptr;
    bool aktiviert_ = false;
    bool entladen_ = false;
};

} // namespace zarfin
