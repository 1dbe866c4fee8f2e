/*
 * Edits one report project in memory and shows it as a page that can be changed with the mouse.
 * Selecting an object goes through select(), which rebuilds the object list and loads the object's
 * values into the input fields; typing there runs storeSelected(), which writes them back. Changes
 * to objects end in changed(), which marks the project as modified, checks the expressions and
 * requests a repaint. The canvas holds no objects of its own: it reads and changes the designer's
 * project and paints the first sample page with a frame around each object. The file is written
 * only by save().
 */
#include "platform/report/windows/Designer.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/report/Layout.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace zarfin::report {

namespace {

// Indexed by LayoutObject::Type, so the order must match the values of that enum. The constructor
// also casts the index back to a type for the buttons that add objects.
const char* const typBezeichnung[] = {"Text", "Linie", "Rechteck", "Bild", "Tabelle"};

// A list starts with one table that has a bold heading, labels start with their grid values, and
// other kinds start with an empty page.
Project neuesProjekt(int kind) {
    Project p;
    p.kind = kind;
    if (kind == Etikett) p.labels = {8, 3, 70, 37, 0, 0, 0, 0};
    if (kind == Liste) {
        LayoutObject tabelle;
        tabelle.type = LayoutObject::Table;
        tabelle.name = "Tabelle";
        tabelle.rect = {20, 40, 170, 230};
        tabelle.headFont.bold = true;
        p.objects << tabelle;
    }
    return p;
}

// The index counts from 0 but is shown from 1, so an unnamed text at index 2 appears as "Text 3".
// Unnamed objects are therefore renumbered when one before them is removed.
QString objektText(const LayoutObject& o, int i) {
    return QString("%1 %2").arg(typBezeichnung[o.type]).arg(o.name.isEmpty() ? QString::number(i + 1) : o.name);
}

QString spaltenText(const QList<Column>& spalten) {
    QStringList zeilen;
    for (const Column& c : spalten) {
        const QString a = c.align == Align::Right ? "rechts" : c.align == Align::Center ? "mitte" : "links";
        zeilen << c.title + "|" + QString::number(c.width) + "|" + a + "|" + c.expression + "|" + c.footer;
    }
    return zeilen.join('\n');
}

// Reads the text while it is still being typed, so incomplete lines must give a usable column.
// Missing parts become empty, blank lines are skipped, and an alignment other than "rechts" or
// "mitte" counts as left. "Name|3" gives a left-aligned column of width 5 with an empty expression
// and footer.
QList<Column> spaltenLesen(const QString& text) {
    QList<Column> spalten;
    for (const QString& zeile : text.split('\n')) {
        if (zeile.trimmed().isEmpty()) continue;
        const QStringList t = zeile.split('|');
        Column c;
        c.title = t.value(0);
        // Text that is no number converts to 0 and is raised to 5 as well. The editor keeps what
        // was typed, so entering "15" stores 5 after the first digit and 15 after the second.
        c.width = qMax(5.0, t.value(1).toDouble());
        const QString a = t.value(2).trimmed().toLower();
        c.align = a == "rechts" ? Align::Right : a == "mitte" ? Align::Center : Align::Left;
        c.expression = t.value(3);
        c.footer = t.value(4);
        spalten << c;
    }
    return spalten;
}

} // namespace

Designer::Designer(int kind, QString file, const QList<Definition>& definitions, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), definitions_(definitions) {
    setObjectName("Designer");
    setWindowTitle("Designer - " + QFileInfo(file_).fileName());
    QString fehler;
    if (auto p = QFileInfo::exists(file_) ? readProject(file_, &fehler) : std::nullopt) project_ = *p;
    else project_ = neuesProjekt(kind);
    // A project without a file counts as modified from the start, so closing the designer asks
    // about saving even if nothing was edited.
    modified_ = !QFileInfo::exists(file_);

    auto* leiste = new QHBoxLayout;
    auto knopf = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Without this, Enter in one of the dialog's line edits could press a button of the
        // toolbar.
        b->setAutoDefault(false);
        leiste->addWidget(b);
        return b;
    };
    for (int t = 0; t < 5; ++t) {
        QPushButton* b = knopf(QString("Neu") + typBezeichnung[t], QString("+ ") + typBezeichnung[t]);
        // The type number is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, t] { addObject(LayoutObject::Type(t)); });
    }
    connect(knopf("Löschen", "Objekt &löschen"), &QPushButton::clicked, this, &Designer::removeSelected);
    connect(knopf("Schrift", "&Schrift..."), &QPushButton::clicked, this, &Designer::chooseFont);
    leiste->addStretch();
    connect(knopf("Speichern", "&Speichern"), &QPushButton::clicked, this, &Designer::save);
    connect(knopf("Schließen", "S&chließen"), &QPushButton::clicked, this, &Designer::reject);

    // The canvas takes its size from the project's page, so the project has to be loaded before
    // this line. The scroll area becomes its owner below.
    canvas_ = new DesignCanvas(*this);
    auto* fläche = new QScrollArea(this);
    fläche->setWidget(canvas_);
    fläche->setBackgroundRole(QPalette::Dark);

    auto* rechts = new QWidget(this);
    auto* form = new QFormLayout(rechts);
    beschreibung_ = new QLineEdit(project_.description, rechts);
    beschreibung_->setObjectName("Beschreibung");
    form->addRow("Beschreibung:", beschreibung_);
    if (project_.kind == Liste) {
        auto* gruppenwechsel = new QLineEdit(project_.groupBreak, rechts);
        gruppenwechsel->setObjectName("Gruppenwechsel");
        gruppenwechsel->setAccessibleName("Neuer Brief bei Wechsel von");
        gruppenwechsel->setToolTip("Ausdruck, z. B. ein Feld mit der Kundennummer: ändert sich sein Wert von einer "
                                   "Zeile zur nächsten, beginnt ein neuer Brief auf einer neuen Seite, mit eigenen "
                                   "Seitenzahlen und Summen. Leer: alle Zeilen in einem Druck.");
        form->addRow("Neuer Brief bei Wechsel von:", gruppenwechsel);
        // The text is trimmed, so an entry of blanks alone counts as empty, which means no group
        // break.
        connect(gruppenwechsel, &QLineEdit::textChanged, this, [this](const QString& t) {
            project_.groupBreak = t.trimmed();
            changed();
        });
    }
    objekte_ = new QListWidget(rechts);
    objekte_->setObjectName("Objekte");
    form->addRow("Objekte:", objekte_);
    zeilen_ = new QPlainTextEdit(rechts);
    zeilen_->setObjectName("Ausdrücke");
    zeilen_->setTabChangesFocus(true);
    zeilen_->setToolTip("Text: ein Ausdruck je Zeile. Tabelle: je Spalte Titel|Breite|Ausrichtung|Ausdruck|Fuß");
    form->addRow("Inhalt:", zeilen_);
    bedingung_ = new QLineEdit(rechts);
    bedingung_->setObjectName("Bedingung");
    form->addRow("Bedingung:", bedingung_);
    folgeOben_ = new QDoubleSpinBox(rechts);
    folgeOben_->setObjectName("ObenFolgeseiten");
    folgeOben_->setAccessibleName("Tabelle ab Seite 2 oben");
    folgeOben_->setRange(0, project_.page.height());
    folgeOben_->setDecimals(1);
    folgeOben_->setSuffix(" mm");
    // Shown in place of the number at the minimum of the range, so a stored 0 reads as "same as on
    // page 1".
    folgeOben_->setSpecialValueText("wie auf Seite 1");
    folgeOben_->setToolTip("Wo die Tabelle auf den Folgeseiten eines Drucks beginnt, auf denen der Kopf der ersten "
                           "Seite fehlt; sie endet unten wie auf Seite 1.");
    form->addRow("Tabelle ab Seite 2 oben:", folgeOben_);
    fehler_ = new QLabel(rechts);
    fehler_->setObjectName("Fehler");
    fehler_->setStyleSheet("color: #a00000");
    fehler_->setWordWrap(true);
    form->addRow(fehler_);
    namen_ = new QListWidget(rechts);
    namen_->setObjectName("Variablen");
    for (const Definition& d : definitions_) namen_->addItem(d.name);
    for (const QString& f : functionNames()) namen_->addItem(f + "()");
    form->addRow("Variablen, Felder und Funktionen (Doppelklick fügt ein):", namen_);

    auto* teiler = new QSplitter(this);
    teiler->addWidget(fläche);
    teiler->addWidget(rechts);
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(leiste);
    layout->addWidget(teiler, 1);

    connect(objekte_, &QListWidget::currentRowChanged, this, [this](int row) { select(row); });
    connect(namen_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Inserts at the cursor and replaces selected text. The textChanged signal that follows
        // stores the result in the object as if it had been typed.
        zeilen_->insertPlainText(item->text());
        zeilen_->setFocus();
    });
    connect(zeilen_, &QPlainTextEdit::textChanged, this, &Designer::storeSelected);
    connect(bedingung_, &QLineEdit::textChanged, this, &Designer::storeSelected);
    connect(folgeOben_, &QDoubleSpinBox::valueChanged, this, &Designer::storeSelected);
    // The description bypasses changed(): it only marks the project as modified, without a check
    // of the expressions or a repaint.
    connect(beschreibung_, &QLineEdit::textChanged, this, [this](const QString& t) {
        project_.description = t;
        modified_ = true;
    });
    // Fills the object list and disables the input fields until an object is picked. It needs the
    // canvas and all the input widgets to exist already.
    select(-1);
    resize(1200, 850);
}

Designer::~Designer() = default;

// An index outside the list clears the selection. The list is rebuilt on each call, so its rows
// always match the indexes in project_.objects.
void Designer::select(int index) {
    selected_ = index >= 0 && index < project_.objects.size() ? index : -1;
    // Filling the input fields emits the same signals as typing. While this flag is set,
    // storeSelected() ignores them; otherwise the first field set would store the previous
    // object's text in the newly selected one.
    loading_ = true;
    // Clearing the list and setting its row would emit currentRowChanged, which calls select()
    // again in the middle of the rebuild.
    const QSignalBlocker still(objekte_);
    objekte_->clear();
    for (int i = 0; i < project_.objects.size(); ++i) objekte_->addItem(objektText(project_.objects[i], i));
    objekte_->setCurrentRow(selected_);
    loadSelected();
    loading_ = false;
    canvas_->update();
}

// Expects loading_ to be set by the caller. The text field has two meanings: column lines for a
// table, one expression per line for other objects. The start position on following pages is
// enabled for tables only and shows 0 for the rest.
void Designer::loadSelected() {
    const bool da = selected_ >= 0;
    zeilen_->setEnabled(da);
    bedingung_->setEnabled(da);
    const bool tabelle = da && project_.objects[selected_].type == LayoutObject::Table;
    folgeOben_->setEnabled(tabelle);
    folgeOben_->setValue(tabelle ? project_.objects[selected_].followTop : 0);
    if (!da) {
        zeilen_->clear();
        bedingung_->clear();
        return;
    }
    const LayoutObject& o = project_.objects[selected_];
    zeilen_->setPlainText(o.type == LayoutObject::Table ? spaltenText(o.columns) : o.lines.join('\n'));
    bedingung_->setText(o.condition);
}

// Reads all fields back at once, whichever of them changed. An emptied text field leaves a table
// without columns, but gives other objects a single empty line, because splitting an empty string
// yields one element.
void Designer::storeSelected() {
    if (loading_ || selected_ < 0) return;
    LayoutObject& o = project_.objects[selected_];
    if (o.type == LayoutObject::Table) {
        o.columns = spaltenLesen(zeilen_->toPlainText());
        o.followTop = folgeOben_->value();
    } else {
        o.lines = zeilen_->toPlainText().split('\n');
    }
    o.condition = bedingung_->text();
    changed();
}

void Designer::changed() {
    modified_ = true;
    // The expressions are checked as the print would read them.
    Project probe;
    // The check runs on a copy with just the kind, the objects and the group break, and without
    // any definitions. The other project settings keep their defaults there.
    probe.kind = project_.kind;
    probe.objects = project_.objects;
    probe.groupBreak = project_.groupBreak;
    const QList<Definition> keine;
    DefinitionScope scope(keine);
    const QStringList fehler = PageBuilder(probe, scope).errors();
    fehler_->setText(fehler.join('\n'));
    canvas_->update();
}

// The new object goes to the end of the list, which puts it on top for mouse picking, and is
// selected at once. A line starts 80 mm wide with height 0, a picture at 60 by 30 mm.
void Designer::addObject(LayoutObject::Type type) {
    LayoutObject o;
    o.type = type;
    o.rect = {20, 20, type == LayoutObject::Line ? 80.0 : 60.0, type == LayoutObject::Line ? 0.0 : 10.0};
    // The inner quotes belong to the content: lines are expressions, so a fixed text has to be
    // written as a quoted string.
    if (type == LayoutObject::Text) o.lines = {"\"Text\""};
    if (type == LayoutObject::Table) {
        o.rect = {20, 40, 170, 200};
        o.headFont.bold = true;
    }
    if (type == LayoutObject::Picture) o.rect.setHeight(30);
    project_.objects << o;
    select(int(project_.objects.size()) - 1);
    changed();
}

// The selection is cleared after the removal, since the old index would now point to the next
// object or past the end.
void Designer::removeSelected() {
    if (selected_ < 0) return;
    project_.objects.removeAt(selected_);
    select(-1);
    changed();
}

// Applies to the object's own font, not to a table's heading font. Cancelling the font dialog
// leaves everything as it was, including the modified state.
void Designer::chooseFont() {
    if (selected_ < 0) return;
    FontSpec& f = project_.objects[selected_].font;
    const auto gewählt = dialogs::current().font("Schrift", {f.family, f.size, f.bold, f.italic});
    if (!gewählt) return;
    f = {gewählt->family, gewählt->pointSize, gewählt->bold, gewählt->italic};
    changed();
}

// On failure the user gets a message and the project stays modified, so reject() keeps the window
// open and the edits are not lost.
bool Designer::save() {
    if (!writeProject(project_, file_)) {
        dialogs::message("Die Reportdatei " + file_ + " konnte nicht gespeichert werden.", dialogs::Icon::Warning);
        return false;
    }
    modified_ = false;
    return true;
}

// Escape and the window's close button end up here too, as QDialog routes both through reject().
// "No" closes and drops the changes; "Cancel" or a failed save returns to the designer.
void Designer::reject() {
    if (modified_) {
        const dialogs::Answer a = dialogs::askYesNoCancel("Sollen die Änderungen am Report gespeichert werden?");
        if (a == dialogs::Answer::Cancel) return;
        if (a == dialogs::Answer::Yes && !save()) return;
    }
    QDialog::reject();
}

// Labels are printed rows times columns times. Other kinds print once; if the project has a table,
// three rows of fields and the table's end follow, in that order. The canvas calls this on each
// repaint, so the cost of rendering is felt while dragging.
RenderedPages Designer::samplePages() const {
    DefinitionScope scope(definitions_);
    PageBuilder builder(project_, scope);
    if (project_.kind == Etikett) {
        for (int i = 0; i < project_.labels.rows * project_.labels.columns; ++i) builder.print();
    } else {
        builder.print();
        if (project_.table()) {
            for (int i = 0; i < 3; ++i) builder.printFields();
            builder.printFieldsEnd();
        }
    }
    return builder.finish();
}

DesignCanvas::DesignCanvas(Designer& designer) : QWidget(&designer), designer_(designer) {
    setObjectName("Seite");
    // Without tracking, move events arrive only while a mouse button is held, which is all that
    // dragging needs.
    setMouseTracking(false);
    resize(sizeHint());
}

// A page of 210 by 297 mm gives 632 by 893 pixels at 3 pixels per mm. The two extra pixels leave
// room for the frame of an object that ends at the page edge.
QSize DesignCanvas::sizeHint() const {
    const QSizeF s = designer_.project().page * pixelsPerMm;
    return s.toSize() + QSize(2, 2);
}

QPoint DesignCanvas::toPixels(QPointF mm) const { return (mm * pixelsPerMm).toPoint(); }

// The sample page is painted first and the frames over it. Frames come from the project itself, so
// an object that prints nothing can still be seen and picked.
void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const RenderedPages seiten = designer_.samplePages();
    if (!seiten.pages.isEmpty()) paintPage(p, seiten.pages.front(), pixelsPerMm);
    const Project& projekt = designer_.project();
    for (int i = 0; i < projekt.objects.size(); ++i) {
        const QRectF r(projekt.objects[i].rect.topLeft() * pixelsPerMm, projekt.objects[i].rect.size() * pixelsPerMm);
        p.setPen(QPen(i == designer_.selected() ? QColor(0, 90, 200) : QColor(170, 170, 170), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // A square of 8 pixels centred on the lower right corner marks where the selected object
        // can be resized.
        if (i == designer_.selected()) p.fillRect(QRectF(r.bottomRight() - QPointF(4, 4), QSizeF(8, 8)), QColor(0, 90, 200));
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* e) {
    const QPointF mm = e->position() / pixelsPerMm;
    const Project& projekt = designer_.project();
    // Objects drawn later lie on top, so they are found first.
    int gefunden = -1;
    for (int i = int(projekt.objects.size()) - 1; i >= 0 && gefunden < 0; --i) {
        // The margin of 1.5 mm makes thin objects pickable: a line of height 0 still offers a
        // strip 3 mm high.
        const QRectF r = projekt.objects[i].rect.normalized().adjusted(-1.5, -1.5, 1.5, 1.5);
        if (r.contains(mm)) gefunden = i;
    }
    designer_.select(gefunden);
    drag_ = Drag::None;
    if (gefunden < 0) return;
    startRect_ = projekt.objects[gefunden].rect;
    start_ = mm;
    // Within 2.5 mm of the lower right corner the drag resizes. For a corner at (80, 30), a press
    // at (78, 29) is about 2.2 mm away and resizes, one at (77, 29) is about 3.2 mm away and
    // moves.
    drag_ = QLineF(mm, startRect_.bottomRight()).length() < 2.5 ? Drag::Resize : Drag::Move;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (drag_ == Drag::None || designer_.selected() < 0) return;
    // Measured from the press, not from the last event, and applied to the rectangle saved at the
    // press. Rounding therefore does not add up over a long drag.
    const QPointF d = e->position() / pixelsPerMm - start_;
    QRectF& r = designer_.project().objects[designer_.selected()].rect;
    // Positions snap to half millimetres.
    auto raster = [](double v) { return std::round(v * 2) / 2; };
    // A left edge at 20 mm dragged by 0.3 mm lands on 20.5, since 40.6 rounds to 41 half
    // millimetres.
    if (drag_ == Drag::Move) r.moveTopLeft(QPointF(raster(startRect_.x() + d.x()), raster(startRect_.y() + d.y())));
    else r.setSize(QSizeF(qMax(0.0, raster(startRect_.width() + d.x())), qMax(0.0, raster(startRect_.height() + d.y()))));
    designer_.changed();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) { drag_ = Drag::None; }

} // namespace zarfin::report
