// The toolbar wrapper of a work window: builds the band "mitb" from a definition
// text ("name;caption;icon;tip;keys|..."), loads the layout saved for the window,
// applies the workstation's toolbar options and runs the customise popup's commands.
// The window handles its own tool clicks and saves the layout when it unloads.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace zarfin::bars {
class Bar;
class Band;
struct Tool;
} // namespace zarfin::bars

namespace zarfin {

class clsMenuBar : public QObject {
    Q_OBJECT
public:
    explicit clsMenuBar(QObject* parent = nullptr);

    void theBar(const QString& mMenudatei, const QString& mMenutext, bars::Bar* mToolbar);
    // Tool names separated by ";", kept hidden after the all-tools list closes and after a reset.
    void AusblendenTools(const QString& toolIDs);
    // While locked, no popup of the control opens.
    void ÄndernSperre(bool SperrFlag);

    // Saves the layout for the window's next opening, unless the workstation fixes it.
    void LayoutSpeichern() const;

    // The texts dialog for a band; the windows target installs it.
    static void TexteDialogSetzen(std::function<void(bars::Bar&, const QString&)> dialog);

private:
    void pToolbar_BandClose(const QString& Band);
    void pToolbar_BandOpen(const QString& Band, bool& Cancel);
    void pToolbar_Reset(const QString& BandName);
    void pToolbar_ToolClick(const bars::Tool& Tool);

    void Symbolanzeige(bars::Tool& tool, const QString& endung) const;

    bars::Bar* pToolbar = nullptr;
    QString mMenudatei;
    QString mIconEndung;
    QStringList mAusgeblendeteTools;
    bool mAusblendenAktiv = false;
    bool mSperre = false;
};

} // namespace zarfin
