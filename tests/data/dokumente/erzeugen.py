#!/usr/bin/env python3
"""Writes the office documents beside this script, one of each kind a record may name:
the binary ones as OLE2 compound files (Word, Excel BIFF8, PowerPoint streams), the
others as the zip packages their programs write.
    python3 erzeugen.py"""
import os
import struct
import zipfile

SEKTOR, MINI, GRENZE = 512, 64, 4096
FREI, ENDE, FAT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def verbunddatei(ströme):
    """An OLE2 compound file (version 3) holding the streams [(name, bytes)] in its root."""
    mini, minifat, groß, einträge = bytearray(), [], [], []
    for name, daten in ströme:
        if len(daten) < GRENZE:
            anfang, n = len(mini) // MINI, -(-len(daten) // MINI)
            minifat += [anfang + i + 1 for i in range(n - 1)] + [ENDE]
            mini += daten.ljust(n * MINI, b"\0")
            einträge.append((name, daten, anfang, None))
        else:
            einträge.append((name, daten, None, len(groß)))
            groß.append(daten)
    n_verz = -(-(len(einträge) + 1) // 4)
    n_minifat = -(-len(minifat) * 4 // SEKTOR)
    n_mini = -(-len(mini) // SEKTOR)
    n_groß = [-(-len(d) // SEKTOR) for d in groß]
    daten_sektoren = n_verz + n_minifat + n_mini + sum(n_groß)
    n_fat = 1
    while n_fat * SEKTOR // 4 < daten_sektoren + n_fat:
        n_fat += 1
    fat, ketten = [], []

    def kette(n):
        anfang = len(fat)
        fat.extend([anfang + i + 1 for i in range(n - 1)] + [ENDE] if n else [])
        return anfang if n else ENDE

    verz_anfang = kette(n_verz)
    minifat_anfang = kette(n_minifat)
    mini_anfang = kette(n_mini)
    groß_anfang = [kette(n) for n in n_groß]
    fat_anfang = len(fat)
    fat += [FAT] * n_fat
    fat += [FREI] * (n_fat * SEKTOR // 4 - len(fat))

    # The siblings form a balanced tree in the container's order: shorter names first,
    # then by the upper-case names; the deepest level red where it is not full.
    ordnung = sorted(range(len(einträge)),
                     key=lambda i: (len(einträge[i][0]), einträge[i][0].upper()))
    links, rechts, tiefe = {}, {}, {}  # by entry, the siblings' directory numbers (the root is 0)

    def baum(teil, t):
        if not teil:
            return FREI
        m = len(teil) // 2
        knoten = teil[m]
        tiefe[knoten] = t
        links[knoten], rechts[knoten] = baum(teil[:m], t + 1), baum(teil[m + 1:], t + 1)
        return knoten + 1
    wurzel_kind = baum(ordnung, 0)
    unterste = max(tiefe.values(), default=0)
    voll = sum(1 for t in tiefe.values() if t == unterste) == 2 ** unterste

    def eintrag(name, art, farbe, l, r, kind, anfang, größe):
        n = name.encode("utf-16-le") + b"\0\0"
        return (n.ljust(64, b"\0") + struct.pack("<HBBIII", len(n), art, farbe, l, r, kind) + b"\0" * 36 +
                struct.pack("<IQ", anfang, größe))

    verz = eintrag("Root Entry", 5, 1, FREI, FREI, wurzel_kind, mini_anfang if n_mini else ENDE, len(mini))
    for i, (name, daten, mini_an, groß_nr) in enumerate(einträge):
        anfang = mini_an if groß_nr is None else groß_anfang[groß_nr]
        farbe = 0 if tiefe[i] == unterste and not voll else 1
        verz += eintrag(name, 2, farbe, links[i], rechts[i], FREI, anfang, len(daten))
    verz = bytearray(verz.ljust(n_verz * SEKTOR, b"\0"))
    # Unused entries have no siblings or children.
    for k in range(len(einträge) + 1, n_verz * 4):
        verz[k * 128 + 68:k * 128 + 80] = struct.pack("<III", FREI, FREI, FREI)

    kopf = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 +
            struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6 +
            struct.pack("<IIIIIIIII", 0, n_fat, verz_anfang, 0, GRENZE, minifat_anfang if n_minifat else ENDE,
                        n_minifat, ENDE, 0))
    difat = [fat_anfang + i for i in range(n_fat)] + [FREI] * (109 - n_fat)
    kopf += struct.pack("<109I", *difat)
    körper = bytes(verz)
    körper += struct.pack("<%dI" % len(minifat), *minifat).ljust(n_minifat * SEKTOR, b"\xFF")
    körper += bytes(mini).ljust(n_mini * SEKTOR, b"\0")
    for d, n in zip(groß, n_groß):
        körper += d.ljust(n * SEKTOR, b"\0")
    körper += struct.pack("<%dI" % len(fat), *fat)
    return kopf + körper


def biff(art, daten=b""):
    return struct.pack("<HH", art, len(daten)) + daten


def excel():
    """A BIFF8 workbook with one sheet "Preise" holding 4711 in A1."""
    bof = lambda dt: biff(0x0809, struct.pack("<HHHHII", 0x0600, dt, 0x0DBB, 0x07CC, 0, 6))
    blatt = (bof(0x0010) + biff(0x0200, struct.pack("<IIHHH", 0, 1, 0, 1, 0)) +
             biff(0x0203, struct.pack("<HHHd", 0, 0, 0, 4711.0)) + biff(0x000A))
    name = b"Preise"

    def global_teil(lage):
        return (bof(0x0005) + biff(0x0042, struct.pack("<H", 1200)) +
                biff(0x0085, struct.pack("<IBBBB", lage, 0, 0, len(name), 0) + name) + biff(0x000A))
    lage = len(global_teil(0))
    return verbunddatei([("Workbook", global_teil(lage) + blatt)])


def word():
    """A Word 97 document: its file information block in "WordDocument", the table stream beside it."""
    fib = struct.pack("<HHHHHHHHH", 0xA5EC, 0x00C1, 0, 0x0409, 0, 0x0200, 0x00BF, 0, 0)
    return verbunddatei([("WordDocument", fib.ljust(1536, b"\0")), ("1Table", b"\0" * 512)])


def powerpoint():
    """A PowerPoint 97 presentation: its document container and the current-user atom."""
    dokument = struct.pack("<HHI", 0x000F, 0x03E8, 8) + struct.pack("<HHI", 0x0000, 0x03F2, 0)
    benutzer = struct.pack("<HHI", 0, 0x0FF6, 24) + struct.pack("<IIIHHBBH", 20, 0xE391C05F, 0, 0, 0x03F4, 3, 0, 0)
    return verbunddatei([("PowerPoint Document", dokument), ("Current User", benutzer)])


def paket(pfad, teile, erster=None):
    with zipfile.ZipFile(pfad, "w", zipfile.ZIP_DEFLATED) as z:
        if erster:
            z.writestr(zipfile.ZipInfo(erster[0]), erster[1], compress_type=zipfile.ZIP_STORED)
        for name, text in teile:
            z.writestr(zipfile.ZipInfo(name, (2026, 12, 18, 0, 0, 0)), text)


def ooxml(pfad, haupt, art, inhalt):
    typen = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns="http://schemas.openxmlformats.org/'
             'package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-'
             'package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override '
             'PartName="/%s" ContentType="%s"/></Types>' % (haupt, art))
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://schemas.openxmlformats'
            '.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
            'officeDocument/2006/relationships/officeDocument" Target="%s"/></Relationships>' % haupt)
    paket(pfad, [("[Content_Types].xml", typen), ("_rels/.rels", rels), (haupt, inhalt)])


def odf(pfad, art, körper):
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest xmlns:manifest="urn:oasis:names:tc:'
                'opendocument:xmlns:manifest:1.0" manifest:version="1.2"><manifest:file-entry manifest:full-path="/" '
                'manifest:media-type="%s"/><manifest:file-entry manifest:full-path="content.xml" '
                'manifest:media-type="text/xml"/></manifest:manifest>' % art)
    inhalt = ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content xmlns:office="urn:oasis:names:tc:'
              'opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
              'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.2"><office:body>%s'
              '</office:body></office:document-content>' % körper)
    paket(pfad, [("META-INF/manifest.xml", manifest), ("content.xml", inhalt)], erster=("mimetype", art))


def main():
    ordner = os.path.dirname(os.path.abspath(__file__))
    ziel = lambda name: os.path.join(ordner, name)
    for name, daten in (("Brief.doc", word()), ("Preisliste.xls", excel()), ("Vortrag.ppt", powerpoint())):
        with open(ziel(name), "wb") as f:
            f.write(daten)
    w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    ooxml(ziel("Brief.docx"), "word/document.xml",
          "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
          '<w:document xmlns:w="%s"><w:body><w:p><w:r><w:t>Angebot</w:t></w:r></w:p></w:body></w:document>' % w)
    ooxml(ziel("Preisliste.xlsx"), "xl/workbook.xml",
          "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
          '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets/></workbook>')
    ooxml(ziel("Vortrag.pptx"), "ppt/presentation.xml",
          "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
          '<p:presentation xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"/>')
    odf(ziel("Brief.odt"), "application/vnd.oasis.opendocument.text",
        "<office:text><text:p>Angebot</text:p></office:text>")
    odf(ziel("Preisliste.ods"), "application/vnd.oasis.opendocument.spreadsheet",
        '<office:spreadsheet><table:table table:name="Preise"/></office:spreadsheet>')


if __name__ == "__main__":
    main()
