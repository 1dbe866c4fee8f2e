/*
 * Lets the user edit the bands of a Bar directly: every action writes to the Band or Tool at once
 * and there is no way to cancel, only to reset a band. The selected band drives the tool list, and
 * the selected tool drives the caption field. Widgets refer to bands by name and to tools by row,
 * and look them up in the bar again for each action. changed() follows an edit to note it in
 * modified_ and have the view lay out again. filling_ keeps the lists' own rebuilding from
 * counting as edits.
 */
#include "platform/bars/windows/BarCustomizeDialog.h"

#include "platform/bars/Bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarfin::bars {

namespace {
// The label for a list: "&Datei" shows as "Datei", and a tool without a caption shows its name.
QString shown(const Tool& t) {
    if (t.kind == ToolKind::Separator) return "----------";
    QString caption = QString(t.caption).remove('&');
    return caption.isEmpty() ? t.name : caption;
}
} // namespace

// Keeps a reference, so the bar must outlive the dialog. Of the text numbers used here only 0, 10
// and 22 have built-in texts; the other labels stay blank until the window has set theirs.
BarCustomizeDialog::BarCustomizeDialog(Bar& bar, QWidget* parent) : QDialog(parent), bar_(bar) {
    setObjectName("BarCustomizeDialog");
    setWindowTitle(bar_.text(0));
    auto* tabs = new QTabWidget(this);

    // Bands: 1 "Symbolleiste" ... 10 "Zurücksetzen".
    auto* bandPage = new QWidget;
    auto* bandLayout = new QGridLayout(bandPage);
    bands_ = new QListWidget;
    bands_->setObjectName("bands");
    bandLayout->addWidget(new QLabel(bar_.text(1)), 0, 0);
    bandLayout->addWidget(bands_, 1, 0, 4, 1);
    auto* resetBand = new QPushButton(bar_.text(10));
    resetBand->setObjectName("resetBand");
    bandLayout->addWidget(resetBand, 1, 1);
    tabs->addTab(bandPage, bar_.text(1));

    // Commands: 11 "Befehle", 25 "Kategorien", 26 "Befehle", 30 "Entfernen", 5 "Umbenennen".
    auto* toolPage = new QWidget;
    auto* toolLayout = new QGridLayout(toolPage);
    tools_ = new QListWidget;
    tools_->setObjectName("tools");
    categories_ = new QComboBox;
    categories_->setObjectName("categories");
    library_ = new QListWidget;
    library_->setObjectName("library");
    caption_ = new QLineEdit;
    caption_->setObjectName("caption");
    auto* up = new QPushButton("▲");
    up->setObjectName("up");
    auto* down = new QPushButton("▼");
    down->setObjectName("down");
    auto* add = new QPushButton("<<");
    add->setObjectName("add");
    auto* remove = new QPushButton(bar_.text(30));
    remove->setObjectName("remove");
    toolLayout->addWidget(new QLabel(bar_.text(26)), 0, 0);
    // Spans rows 1 to 4, next to the four buttons in column 1.
    toolLayout->addWidget(tools_, 1, 0, 4, 1);
    toolLayout->addWidget(up, 1, 1);
    toolLayout->addWidget(down, 2, 1);
    toolLayout->addWidget(add, 3, 1);
    toolLayout->addWidget(remove, 4, 1);
    toolLayout->addWidget(new QLabel(bar_.text(25)), 0, 2);
    toolLayout->addWidget(categories_, 1, 2);
    toolLayout->addWidget(library_, 2, 2, 3, 1);
    toolLayout->addWidget(new QLabel(bar_.text(6)), 5, 0);
    toolLayout->addWidget(caption_, 6, 0, 1, 3);
    tabs->addTab(toolPage, bar_.text(11));

    // Options: 12 "Optionen", 13 "Symbole vergrößern".
    auto* optionPage = new QWidget;
    auto* optionLayout = new QVBoxLayout(optionPage);
    largeIcons_ = new QCheckBox(bar_.text(13));
    largeIcons_->setObjectName("largeIcons");
    captionPosition_ = new QComboBox;
    captionPosition_->setObjectName("captionPosition");
    // The index of an entry is stored as the tools' captionPosition, so the order here must follow
    // the Caption constants, with "Aus" as CaptionNone.
    captionPosition_->addItems({"Aus", "Links", "Rechts", "Oben", "Unten"});
    optionLayout->addWidget(largeIcons_);
    optionLayout->addWidget(new QLabel("Textanzeige"));
    optionLayout->addWidget(captionPosition_);
    optionLayout->addStretch();
    tabs->addTab(optionPage, bar_.text(12));

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(bar_.text(22), QDialogButtonBox::AcceptRole);
    close->setObjectName("close");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The refilled tool list has no current row, so showTool is called here to empty the caption
    // field instead of waiting for a signal from tools_.
    connect(bands_, &QListWidget::currentRowChanged, this, [this] {
        fillTools();
        showTool();
    });
    connect(bands_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged also fires when fillBands sets an item's data, flags and check state;
        // without this test, opening the dialog would count as a change.
        if (filling_) return;
        if (Band* b = bar_.band(item->data(Qt::UserRole).toString()))
            b->visible = item->checkState() == Qt::Checked;
        changed();
    });
    connect(resetBand, &QPushButton::clicked, this, [this] {
        // resetBand already emits layoutChanged, so setting modified_ below is enough and
        // changed() is not needed.
        bar_.resetBand(currentBand());
        fillTools();
        modified_ = true;
    });
    connect(tools_, &QListWidget::currentRowChanged, this, &BarCustomizeDialog::showTool);
    connect(tools_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_) return;
        Band* b = bar_.band(currentBand());
        if (Tool* t = b ? b->toolAt(tools_->row(item)) : nullptr)
            t->visible = item->checkState() == Qt::Checked;
        changed();
    });
    connect(up, &QPushButton::clicked, this, [this] { moveTool(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveTool(1); });
    connect(add, &QPushButton::clicked, this, &BarCustomizeDialog::addTool);
    connect(remove, &QPushButton::clicked, this, &BarCustomizeDialog::removeTool);
    connect(categories_, &QComboBox::currentTextChanged, this, &BarCustomizeDialog::fillLibrary);
    // textEdited reports typing only. With textChanged, the setText in showTool would mark the bar
    // as modified whenever a tool is selected.
    connect(caption_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Band* b = bar_.band(currentBand());
        if (Tool* t = b ? b->toolAt(tools_->currentRow()) : nullptr) {
            t->caption = text;
            // A new label raises itemChanged, whose handler writes the same visibility again and
            // calls changed(). The call below is still needed: typing an "&" alters the caption
            // but not the label, so no signal comes.
            if (QListWidgetItem* item = tools_->currentItem()) item->setText(shown(*t));
            changed();
        }
    });
    // activated comes only from the user, not from setCurrentIndex in fillTools. The choice
    // applies to every tool of the toolbar.
    connect(captionPosition_, &QComboBox::activated, this, [this](int position) {
        Band* b = bar_.band(currentBand());
        if (!b || b->kind != BandKind::Toolbar) return;
        for (Tool& t : b->tools) {
            t.captionPosition = position;
            t.style = position == CaptionNone ? StyleIcon : StyleIconAndCaption;
        }
        changed();
    });
    // clicked, unlike toggled, is not raised by setChecked in fillTools, so selecting another band
    // does not swap its pictures.
    connect(largeIcons_, &QCheckBox::clicked, this, [this](bool large) {
        Band* b = bar_.band(currentBand());
        if (!b || b->kind != BandKind::Toolbar) return;
        // Pictures follow the icon files' size suffix: "...16.ICO" or "...32.ICO".
        for (Tool& t : b->tools) {
            QString from = large ? "16." : "32.", to = large ? "32." : "16.";
            // The last match is taken, so digits in a folder name do not get in the way.
            // "icons/Drucken16.ICO" matches at 13, and the three characters "16." give way to
            // "32.", making "icons/Drucken32.ICO".
            qsizetype at = t.picture.lastIndexOf(from, -1, Qt::CaseInsensitive);
            if (at < 0) continue;
            QString other = t.picture.left(at) + to + t.picture.mid(at + 3);
            // A tool without a file in the other size keeps its present picture.
            if (QFileInfo::exists(other)) t.picture = other;
        }
        changed();
    });

    // Must come after the connections: selecting the first band inside fillBands fills the tool
    // list through currentRowChanged.
    fillBands();
    QStringList categories;
    // Each category once, in the order in which the library first uses it.
    for (const Tool& t : bar_.library().tools)
        if (!t.category.isEmpty() && !categories.contains(t.category)) categories << t.category;
    categories_->addItems(categories);
    // Needed when there are no categories: addItems then changes no text and fillLibrary would not
    // run. In that case the list shows the tools without a category.
    fillLibrary();
}

// The name comes from the item's data, since its label may be the caption. Empty when no band is
// selected.
QString BarCustomizeDialog::currentBand() const {
    QListWidgetItem* item = bands_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Call it after the bar has been altered, since the view may lay out during this call.
void BarCustomizeDialog::changed() {
    modified_ = true;
    bar_.recalcLayout();
}

void BarCustomizeDialog::fillBands() {
    filling_ = true;
    bands_->clear();
    for (Band* b : bar_.bands()) {
        if (b->name == SysCustomize || b->name == AllToolsPopup || b->name == MoreToolsPopup) continue;
        auto* item =
            new QListWidgetItem(b->caption.isEmpty() ? b->name : QString(b->caption).remove('&'), bands_);
        item->setData(Qt::UserRole, b->name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(b->visible ? Qt::Checked : Qt::Unchecked);
    }
    // Cleared before a row is selected, because that selection runs fillTools, which sets and
    // clears the same flag.
    filling_ = false;
    bands_->setCurrentRow(0);
}

// Adds one item per tool, separators included, so a row number is also the index in the band's
// tools. The selection is lost; callers that want to keep it set the row afterwards.
void BarCustomizeDialog::fillTools() {
    filling_ = true;
    tools_->clear();
    Band* b = bar_.band(currentBand());
    if (b) {
        for (const Tool& t : b->tools) {
            auto* item = new QListWidgetItem(shown(t), tools_);
            if (!t.picture.isEmpty()) item->setIcon(QIcon(t.picture));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(t.visible ? Qt::Checked : Qt::Unchecked);
        }
        if (b->kind == BandKind::Toolbar && b->count() > 0) {
            // The first tool stands for the whole toolbar. Large icons count as on unless its
            // picture contains "16.", so a first tool without a picture shows them as on.
            captionPosition_->setCurrentIndex(b->tools.front().captionPosition);
            largeIcons_->setChecked(!b->tools.front().picture.contains("16.", Qt::CaseInsensitive));
        }
    }
    captionPosition_->setEnabled(b && b->kind == BandKind::Toolbar);
    largeIcons_->setEnabled(b && b->kind == BandKind::Toolbar);
    filling_ = false;
}

// Rows count only the tools of the chosen category, so a row is not an index into the library;
// addTool works out the tool from it.
void BarCustomizeDialog::fillLibrary() {
    library_->clear();
    for (const Tool& t : bar_.library().tools)
        if (t.category == categories_->currentText()) {
            auto* item =
                new QListWidgetItem(t.kind == ToolKind::Separator ? t.description : shown(t), library_);
            if (!t.picture.isEmpty()) item->setIcon(QIcon(t.picture));
        }
}

void BarCustomizeDialog::showTool() {
    Band* b = bar_.band(currentBand());
    Tool* t = b ? b->toolAt(tools_->currentRow()) : nullptr;
    caption_->setText(t ? t->caption : QString());
    caption_->setEnabled(t && t->kind != ToolKind::Separator);
}

// Moves by swapping with the neighbour: row 2 with step -1 trades places with row 1. At either
// end, or with nothing selected, it does nothing.
void BarCustomizeDialog::moveTool(int step) {
    Band* b = bar_.band(currentBand());
    int row = tools_->currentRow(), to = row + step;
    if (!b || row < 0 || to < 0 || to >= b->count()) return;
    std::swap(b->tools[size_t(row)], b->tools[size_t(to)]);
    fillTools();
    // Selects the moved tool again, so that repeated clicks carry the same tool further.
    tools_->setCurrentRow(to);
    changed();
}

void BarCustomizeDialog::addTool() {
    Band* b = bar_.band(currentBand());
    int chosen = library_->currentRow();
    if (!b || chosen < 0) return;
    for (const Tool& t : bar_.library().tools) {
        // chosen is lowered only at tools of the shown category. With row 1 chosen and library
        // categories A, B, A under A, the first A lowers it to 0, B is passed over, and the second
        // A is taken.
        if (t.category != categories_->currentText() || chosen-- != 0) continue;
        // The new tool goes below the selected one; -1 stands for the end when none is selected.
        int at = tools_->currentRow() < 0 ? -1 : tools_->currentRow() + 1;
        b->insert(t, at);
        fillTools();
        tools_->setCurrentRow(at < 0 ? b->count() - 1 : at);
        changed();
        return;
    }
}

void BarCustomizeDialog::removeTool() {
    Band* b = bar_.band(currentBand());
    int row = tools_->currentRow();
    if (!b || row < 0 || row >= b->count()) return;
    b->tools.erase(b->tools.begin() + row);
    fillTools();
    // Selects the tool that moved up, or the new last one: removing row 3 of 4 selects row 2.
    // Removing the only tool gives -1, no selection.
    tools_->setCurrentRow(std::min(row, b->count() - 1));
    changed();
}

} // namespace zarfin::bars
