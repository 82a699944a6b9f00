#!/usr/bin/env python3
"""Katman denetimleri: derleyicinin görmediği iki delik.

  python3 scripts/katmanlar.py icerme <kaynak kökü>
      Ürün kaynaklarında (uygulama/, cekirdek/, motor/, eklentiler/, runner/; testler, ölçümler,
      fuzz hedefleri ve galeri dışında) ".." bileşenli #include'ları listeler. Katman
      kitaplıkları başlıkları kendi ağaçlarındaki klasör bağlantılarından görür; bağlantılı
      klasörde ".." gerçek klasörün üstüne çıkar ve üst katmanı açar.

  python3 scripts/katmanlar.py semboller <yapı klasörü>/katmanlar.json
      Durağan arşivler simgeleri denetlemez: bir kitaplığın tanımsız simgesini izin verilen
      kitaplıklardan (kendisi ve altları) hiçbiri değil de başka bir katman kitaplığı
      tanımlıyorsa (bildirimle yapılmış bir üst ya da yan katman çağrısı) listeler.

Bulgu varsa çıkış kodu 1'dir.
"""
import json
import pathlib
import re
import subprocess
import sys

URUN_KLASORLERI = ("uygulama", "cekirdek", "motor", "eklentiler", "runner")
URUN_DISI = {"tests", "bench", "fuzz", "galeri"}
_ICERME = re.compile(r'^\s*#\s*include\s*([<"])([^">]*)[">]', re.MULTILINE)


def icerme(kok):
    kok = pathlib.Path(kok)
    bulgular = []
    for ust in URUN_KLASORLERI:
        for yol in sorted((kok / ust).rglob("*")):
            if yol.suffix not in (".h", ".cpp") or not yol.is_file():
                continue
            if URUN_DISI.intersection(yol.relative_to(kok).parts):
                continue
            metin = yol.read_text(encoding="utf-8", errors="replace")
            for m in _ICERME.finditer(metin):
                if ".." in pathlib.PurePosixPath(m.group(2)).parts:
                    satir = metin.count("\n", 0, m.start()) + 1
                    kapanis = '"' if m.group(1) == '"' else ">"
                    bulgular.append(f"{yol.relative_to(kok)}:{satir}: #include {m.group(1)}"
                                    f"{m.group(2)}{kapanis}")
    for b in bulgular:
        print(b)
    if bulgular:
        print(f"{len(bulgular)} #include katman ağacının dışına çıkıyor (\"..\"); klasör adıyla "
              "ekleyin.", file=sys.stderr)
    return 1 if bulgular else 0


# nm -P: güçlü tanımlar (metin, veri, bss, salt okunur); zayıflar (W, V, u) satır içi işlevlerin
# ve şablonların her kullananda yeniden üretilen kopyalarıdır.
_GUCLU = set("TDBRG")


def _simgeler(arsiv):
    """(tanımlananlar, güçlü tanımlananlar, tanımsızlar)"""
    cikti = subprocess.run(["nm", "-g", "-P", arsiv], check=True, capture_output=True,
                           text=True).stdout
    tanimli, guclu, tanimsiz = set(), set(), set()
    for satir in cikti.splitlines():
        parca = satir.split()
        if len(parca) < 2 or satir.endswith(":"):
            continue
        ad, tur = parca[0], parca[1]
        if tur == "U":
            tanimsiz.add(ad)
        elif tur not in ("w", "v"):
            tanimli.add(ad)
            if tur in _GUCLU:
                guclu.add(ad)
    return tanimli, guclu, tanimsiz - tanimli


def _coz(adlar):
    if not adlar:
        return []
    return subprocess.run(["c++filt"], input="\n".join(adlar), check=True, capture_output=True,
                          text=True).stdout.splitlines()


def semboller(liste):
    kitapliklar = json.loads(pathlib.Path(liste).read_text(encoding="utf-8"))
    simge = {ad: _simgeler(k["arsiv"]) for ad, k in kitapliklar.items()}
    bulgu = 0
    for ad, k in sorted(kitapliklar.items()):
        izinli = {ad, *k["altlar"]}
        karsilanan = set().union(*(simge[i][0] for i in izinli if i in simge))
        eksik = sorted(simge[ad][2] - karsilanan)
        satirlar = []
        for s in eksik:
            tanimlayan = sorted(d for d in simge if d not in izinli and s in simge[d][1])
            if tanimlayan:
                satirlar.append((s, tanimlayan))
        for (s, tanimlayan), cozulmus in zip(satirlar, _coz([s for s, _ in satirlar])):
            print(f"{ad}: {cozulmus} ({', '.join(tanimlayan)} tanımlıyor)")
        bulgu += len(satirlar)
    if bulgu:
        print(f"{bulgu} simge izinli olmayan bir katman kitaplığından geliyor: üst ya da yan "
              "katmanın işlevi bildirimle çağrılmış.", file=sys.stderr)
    return 1 if bulgu else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "icerme":
        return icerme(sys.argv[2])
    if len(sys.argv) == 3 and sys.argv[1] == "semboller":
        return semboller(sys.argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
