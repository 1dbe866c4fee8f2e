#!/usr/bin/env bash
# The start script (scripts/starten) before a program that only tells what it was
# started with: the program folder's ZARFIN.INI keeps what the user put there and
# gets the one key that points to the data folder, a relative ZARFIN_DATEN counts
# from the caller's working folder, and a second start changes nothing. A data folder
# it makes is the user's alone; one that exists (a team's) keeps its access, started
# by root or by a member of the team (as root only: the team's users are made).
#   bash starten_test.sh SCRIPTS/starten
set -uo pipefail
starten=$(realpath -- "$1")
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler=0
prüfen() { # what, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FEHLER: %s\n  erwartet: %q\n  erhalten: %q\n' "$1" "$2" "$3"
    fehler=1
  fi
}
programmordner() {
  mkdir -p "$1"
  printf 'vorlage' >"$1/ZARF.MDB"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"$(dirname "$0")/aufruf"\n' >"$1/zarfin"
  chmod +x "$1/zarfin"
}
crlf() { printf '%s\r\n' "$@"; }
starte() { # working folder, program folder, data folder as ZARFIN_DATEN names it
  (cd "$1" && DISPLAY=:99 ZARFIN_DATEN=$3 "$starten" "$2" /X) || { echo "FEHLER: scripts/starten endet mit $?"; fehler=1; }
}

# The README's installation setting, written before the first start, with a note in 1252.
p="$arbeit/programm"
programmordner "$p"
crlf '; Für alle Arbeitsplätze' '[Installation]' 'DpdExportFreigabe=1' | iconv -f UTF-8 -t CP1252 >"$p/ZARFIN.INI"
mkdir "$arbeit/aufruf"
starte "$arbeit/aufruf" "$p" "Daten Müller"
daten="$arbeit/aufruf/Daten Müller"
prüfen "Programmordner-INI" \
  "$(crlf '; Für alle Arbeitsplätze' '[Installation]' 'DpdExportFreigabe=1' '[Window State]' \
    "VerzeichnisZusatzdateienLokal=$daten")" "$(iconv -f CP1252 -t UTF-8 "$p/ZARFIN.INI")"
prüfen "Aufruf" "$(printf '%s\n' "/MDB:$daten/ZARFIN.MDB" /X)" "$(cat "$p/aufruf")"
prüfen "Firmendatei" vorlage "$(cat "$daten/ZARFIN.MDB" 2>&1)"
prüfen "INI des Datenordners" \
  "$(crlf '[Window State]' "VerzeichnisZusatzdateienReport=$daten" "VerzeichnisZusatzdateienDrucker=$daten" \
    "VerzeichnisZusatzdateienGlobal=$daten")" \
  "$(iconv -f CP1252 -t UTF-8 "$daten/ZARFIN.INI")"
# Started again, from elsewhere, with the data folder named absolutely: nothing changes.
vorher=$(cat "$p/ZARFIN.INI" "$daten/ZARFIN.INI" | od -c)
starte / "$p" "$daten"
prüfen "zweiter Start" "$vorher" "$(cat "$p/ZARFIN.INI" "$daten/ZARFIN.INI" | od -c)"

# A workstation's INI the program kept in its folder before: copied to the data folder,
# kept where it was; an old pointer replaced in place, whatever its case.
p="$arbeit/alt"
programmordner "$p"
crlf '[Window State]' 'Spaltenbreite=12' '' '[Installation]' 'ZeilenSpaltenVorgabeSonder=1' >"$p/ZARFIN.INI"
alt=$(cat "$p/ZARFIN.INI")
starte "$arbeit" "$p" alt-daten
prüfen "alte INI im Datenordner" "$alt" "$(cat "$arbeit/alt-daten/ZARFIN.INI")"
prüfen "alte INI im Programmordner" \
  "$(crlf '[Window State]' 'Spaltenbreite=12' "VerzeichnisZusatzdateienLokal=$arbeit/alt-daten" '' '[Installation]' \
    'ZeilenSpaltenVorgabeSonder=1')" "$(cat "$p/ZARFIN.INI")"
crlf '[window state]' 'Spaltenbreite=12' 'verzeichniszusatzdateienlokal = /anderswo' '[Installation]' \
  'DpdExportFreigabe=1' >"$p/ZARFIN.INI"
starte "$arbeit" "$p" neu
prüfen "alter Verweis" \
  "$(crlf '[window state]' 'Spaltenbreite=12' "VerzeichnisZusatzdateienLokal=$arbeit/neu" '[Installation]' \
    'DpdExportFreigabe=1')" "$(cat "$p/ZARFIN.INI")"

prüfen "neuer Datenordner" 700 "$(stat -c %a "$arbeit/aufruf/Daten Müller")"

if [ "$(id -u)" = 0 ]; then
  getent group zarfin_team >/dev/null || groupadd zarfin_team
  id zarfin_b >/dev/null 2>&1 ||
    useradd --no-create-home --user-group --shell /usr/sbin/nologin --groups zarfin_team zarfin_b
  id -nG zarfin_b | grep -qw zarfin_team || usermod --append --groups zarfin_team zarfin_b
  chmod 755 "$arbeit"
  cp "$starten" "$arbeit/starten"
  p="$arbeit/team-programm"
  programmordner "$p"
  chown -R zarfin_b "$p"
  team="$arbeit/team"
  mkdir "$team"
  chgrp zarfin_team "$team"
  chmod 2770 "$team"
  (cd / && runuser -u zarfin_b -- env DISPLAY=:99 ZARFIN_DATEN="$team" "$arbeit/starten" "$p" /X) ||
    { echo "FEHLER: scripts/starten als Mitglied des Teams endet mit $?"; fehler=1; }
  prüfen "Aufruf des Mitglieds" "$(printf '%s\n' "/MDB:$team/ZARFIN.MDB" /X)" "$(cat "$p/aufruf" 2>&1)"
  prüfen "Teamordner nach dem Mitglied" "2770 root zarfin_team" "$(stat -c '%a %U %G' "$team")"
  rm -f "$p/aufruf"
  starte / "$p" "$team"
  prüfen "Teamordner nach root" "2770 root zarfin_team" "$(stat -c '%a %U %G' "$team")"
fi

exit $fehler
